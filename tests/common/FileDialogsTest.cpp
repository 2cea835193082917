// The file dialogs by kind: filters, start folders, and the folders they
// remember.

#include "common/FileDialogs.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace ov;

// The input alternates description and pattern, split by pipes. Patterns end up in parentheses
// behind the description, with semicolons turned into spaces, so Pictures|*.bmp;*.ico gives
// Pictures (*.bmp *.ico). The pattern *.* becomes *, because in Qt the former would miss names
// without a dot.
TEST(FileDialogs, PipeFiltersBecomeQtFilters)
{
    EXPECT_EQ(
        QtFilters(QStringLiteral("Text (*.txt)|*.txt|Data (*.dat)|*.dat|CSV Files(*.csv)|*.csv|All Files (*.*)|*.*")),
        QStringList({QStringLiteral("Text (*.txt)"), QStringLiteral("Data (*.dat)"),
                     QStringLiteral("CSV Files (*.csv)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(QtFilters(QStringLiteral("Pictures|*.bmp;*.ico")),
              QStringList({QStringLiteral("Pictures (*.bmp *.ico)")}));
}

TEST(FileDialogs, OpenKindsChooseFilterAndStartFolderAndTheChoiceBecomesDataDir)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    const QString data = dir.path() + QStringLiteral("/Database/");
    const QString sounds = dir.path() + QStringLiteral("/Sounds/");
    directories().DataDir = data;
    // Sounds start in the SoundDir of the INI file, whereas both database kinds start in the
    // DataDir held in memory.
    WriteIni(QStringLiteral("Files"), QStringLiteral("SoundDir"), sounds);

    struct Case {
        const char* kind;
        QStringList filters;
        QString start;
        bool mustExist;
    };
    const QString all = QStringLiteral("All Files (*)");
    const Case cases[] = {
        {"Database", {QStringLiteral("Database (*.ovd)"), all}, data, true},
        {"Database16", {QStringLiteral("Database (*.mdb)"), all}, data, true},
        {"Sound", {QStringLiteral("Sound (*.wav)"), all}, sounds, true},
    };
    for (const Case& c : cases) {
        // The previous case moved DataDir to /picked/, so it is put back; otherwise Database16
        // would not start in the expected folder.
        directories().DataDir = data;
        // The picked file is never created. The prompter hands back the queued answer, and
        // fileMustExist is only checked as a flag passed to the dialog.
        const QString chosen =
            dir.path() + QStringLiteral("/picked/") + QString::fromLatin1(c.kind) + QStringLiteral(".x");
        p->expectFile(chosen);
        EXPECT_EQ(AskOpenFileName(QStringLiteral("Open"), QString::fromLatin1(c.kind)), chosen);
        const FilePrompt f = p->last().file;
        EXPECT_EQ(f.mode, FilePrompt::Mode::Open) << c.kind;
        EXPECT_EQ(f.filters, c.filters) << c.kind;
        EXPECT_EQ(f.selectedFilter, 0);
        EXPECT_EQ(f.startDirectory, c.start) << c.kind;
        EXPECT_EQ(f.fileMustExist, c.mustExist) << c.kind;
        EXPECT_TRUE(f.defaultSuffix.isEmpty());
        // Whatever the kind, the chosen folder becomes DataDir.
        EXPECT_EQ(directories().DataDir, dir.path() + QStringLiteral("/picked/")) << c.kind;
        // The folder has to reach the INI file as well as the copy in memory.
        EXPECT_EQ(ReadIni(QStringLiteral("Files"), QStringLiteral("DataDir")), dir.path() + QStringLiteral("/picked/"));
    }

    // A text file starts where the dialog left off; cancelling changes nothing.
    p->expectFile(QString());
    // An empty answer plays the part of a cancelled dialog. This call gives the title as a text
    // number, which must arrive as the text LoadText returns for it.
    EXPECT_EQ(AskOpenFileName(10047, QStringLiteral("Text")), QString());
    EXPECT_EQ(p->last().title, LoadText(10047));
    EXPECT_EQ(p->last().file.filters.size(), 4);
    EXPECT_EQ(p->last().file.startDirectory, dir.path() + QStringLiteral("/picked/"));
    EXPECT_FALSE(p->last().file.fileMustExist);
    EXPECT_EQ(directories().DataDir, dir.path() + QStringLiteral("/picked/"));
}

TEST(FileDialogs, SaveAddsOvdToANameWithoutADotAndRemembersBackupDir)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    const QString backups = dir.path() + QStringLiteral("/Backups/");
    ASSERT_TRUE(QDir().mkpath(backups));
    // Starts at a folder that none of the cases picks, so the first save must visibly change it.
    directories().BackupDir = dir.path() + QLatin1Char('/');

    struct Case {
        const char* kind;
        QString typed;
        QString result;
        const char* firstFilter;
    };
    const QString dotted = dir.path() + QStringLiteral("/v1.2/export"); // a dot in a folder is no extension
    // Only the name behind the last slash decides on the suffix: Monday becomes Monday.ovd,
    // copy.bak stays, and v1.2/export becomes v1.2/export.ovd.
    const Case cases[] = {
        {"Database", backups + QStringLiteral("Monday"), backups + QStringLiteral("Monday.ovd"), "Database (*.ovd)"},
        {"Database", backups + QStringLiteral("copy.bak"), backups + QStringLiteral("copy.bak"), "Database (*.ovd)"},
        {"Export", dotted, dotted + QStringLiteral(".ovd"), "Text (*.txt)"},
    };
    for (const Case& c : cases) {
        p->expectFile(c.typed);
        EXPECT_EQ(AskSaveFileName(10047, QString::fromLatin1(c.kind), QStringLiteral("Orvdesk.ovd")), c.result);
        const FilePrompt f = p->last().file;
        EXPECT_EQ(f.mode, FilePrompt::Mode::Save);
        EXPECT_EQ(f.filters.value(0), QString::fromLatin1(c.firstFilter));
        // The suffix is ovd for each kind here, even for Export, whose first filter is *.txt.
        EXPECT_EQ(f.defaultSuffix, QStringLiteral("ovd"));
        EXPECT_EQ(f.defaultName, QStringLiteral("Orvdesk.ovd"));
        EXPECT_TRUE(f.confirmOverwrite);
        EXPECT_TRUE(f.pathMustExist);
        // The + 1 keeps the slash, so .../Backups/Monday.ovd gives .../Backups/, the form in which
        // BackupDir is stored.
        const QString folder = c.result.left(c.result.lastIndexOf(QLatin1Char('/')) + 1);
        EXPECT_EQ(directories().BackupDir, folder);
        EXPECT_EQ(ReadIni(QStringLiteral("Files"), QStringLiteral("BackupDir")), folder);
    }
    // The next dialog starts in the remembered folder; cancel keeps it.
    p->expectFile(QString());
    // The last case left BackupDir at v1.2, a folder this test never creates, so remembering it
    // does not depend on its being there.
    EXPECT_EQ(AskSaveFileName(QStringLiteral("Save"), QStringLiteral("Database")), QString());
    EXPECT_EQ(p->last().file.startDirectory, dir.path() + QStringLiteral("/v1.2/"));
    EXPECT_EQ(directories().BackupDir, dir.path() + QStringLiteral("/v1.2/"));
}
