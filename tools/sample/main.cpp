// mksample <path>: makes the sample filing database at path. Run by the
// install step; asks nothing.

#include "SampleDatabase.h"
#include "SilentPrompter.h"

#include "common/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mksample <path of the new database>\n");
        return 2;
    }
    ovsample::SilentPrompter prompter;
    ov::installPrompter(&prompter);
    // A settings file and log of its own: the user's settings (sounds, the
    // toss question) must not change what the sample holds.
    QTemporaryDir scratch;
    ov::setIniFilePath(QDir(scratch.path()).filePath(QStringLiteral("orvdesk.ini")));
    ov::directories().LogFile = QDir(scratch.path()).filePath(QStringLiteral("audit.txt"));

    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(args.at(1)));
    QDir().mkpath(QFileInfo(path).absolutePath());
    ovsample::SampleSummary s;
    QString error;
    if (!ovsample::BuildSampleDatabase(path, &s, &error) || prompter.shown() > 0) {
        std::fprintf(stderr, "mksample: %s\n",
                     error.isEmpty() ? "a message was shown" : error.toLocal8Bit().constData());
        QFile::remove(path);
        return 1;
    }
    std::printf("%s: %d locations, %d categories, %d items (%d due), %d tossed\n", path.toLocal8Bit().constData(),
                s.locations, s.categories, s.items, s.due, s.tossed);
    return 0;
}
