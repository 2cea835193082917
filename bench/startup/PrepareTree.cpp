// Readies a portable tree for the start-up benchmark: the settings file of
// PROGRAM_DIR written as a first run writes it, with the sample database's
// once-only note turned off, so no box stands between the start and the
// open database; and, when FILE is given, a filing database with one
// location of COUNT containers (100,000 when not given).
//
//   ovbenchprep PROGRAM_DIR [FILE [COUNT]]

#include "common/Messages.h"
#include "common/Prompter.h"
#include "platform/ProgramDir.h"
#include "common/Settings.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/DatabasePassword.h"
#include "engine/Dao.h"
#include "filing/Locations.h"
#include "tools/sample/SilentPrompter.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

class PrepPrompter : public ovsample::SilentPrompter {
public:
    bool warnOnce(const ov::WarnOncePrompt&) override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ovbenchprep PROGRAM_DIR [FILE [COUNT]]\n");
        return 2;
    }
    PrepPrompter prompter; // answers every box, turns off once-only notes
    ov::installPrompter(&prompter);
    ov::setProgramDir(QString::fromLocal8Bit(argv[1]));
    ov::WriteDefaultSettings();
    ov::WarnOnce(10023);
    ov::WriteIni(QStringLiteral("AppOptions"), QStringLiteral("ShowStartupTips"), QStringLiteral("0"));
    ov::WriteIni(QStringLiteral("AppOptions"), QStringLiteral("ShowTips"), QStringLiteral("0"));
    if (argc < 3)
        return 0;
    const QString file = QString::fromLocal8Bit(argv[2]);
    const int count = argc > 3 ? std::atoi(argv[3]) : 100000;
    QFile::remove(file);
    if (!ov::CreateDatabaseSchema(file) || !ov::InitializeNewDatabase(file)) {
        std::fprintf(stderr, "ovmakebig: %s\n", qPrintable(dao::Err().Description));
        return 1;
    }
    auto db = dao::Workspaces(0)->OpenDatabase(file, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    if (!db)
        return 1;
    ov::currentDatabase() = db;
    ov::CurrentDatabasePath() = file;
    const int id = ov::SaveLocation(0, QStringLiteral("Archive"), QString(), count, true, QString());
    const bool ok = id > 0 && ov::SetLocationCapacity(id, count);
    db->Close();
    ov::currentDatabase().reset();
    dao::Workspaces(0)->Close();
    ov::installPrompter(nullptr);
    return ok ? 0 : 1;
}
