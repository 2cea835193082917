// The other program on a shared file, in a process of its own: opens the
// file as orvdesk opens it (OpenDatabaseFile), files one item in the first
// empty container of the first location, prints "filed" and keeps the file open
// until its standard input closes.
//   find_filing_peer <file> <item name>

#include "common/Prompter.h"
#include "data/access/CurrentDatabase.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "engine/Dao.h"
#include "filing/Containers.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

class QuietPrompter : public ov::Prompter {
public:
    ov::PromptAnswer message(const ov::MessagePrompt& p) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(p.text));
        return ov::PromptAnswer::No;
    }
    QString fileName(const ov::FilePrompt&) override { return QString(); }
    QString directory(const QString&, const QString&) override { return QString(); }
    bool warnOnce(const ov::WarnOncePrompt&) override { return false; }
    QVariant date(const QVariant&) override { return QVariant(); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QuietPrompter prompter;
    ov::installPrompter(&prompter);
    const QString file = QString::fromLocal8Bit(argv[1]);
    if (!ov::OpenDatabaseFile(file)) {
        std::printf("not opened\n");
        return 1;
    }
    auto rs = ov::currentDatabase()->OpenRecordset(
        QStringLiteral("SELECT * FROM Items WHERE LocID > 0 AND Status = 0 ORDER BY NumItemID"), dao::dbOpenDynaset);
    if (!rs || rs->EOF_()) {
        std::printf("no empty container\n");
        return 1;
    }
    rs->Edit();
    rs->setValue(QStringLiteral("Status"), 1);
    rs->setValue(QStringLiteral("ItemName"), QString::fromLocal8Bit(argv[2]));
    if (!rs->Update()) {
        std::printf("not filed: %s\n", qPrintable(dao::Err().Description));
        return 1;
    }
    rs->Close();
    std::printf("filed\n");
    std::fflush(stdout);
    // Held open until the test lets go.
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    in.readAll();
    ov::currentDatabase()->Close();
    return 0;
}
