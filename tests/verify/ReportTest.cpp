// Whole runs through the window: the list, the message boxes and
// OVVERIFY.TXT, compared byte for byte with the expected reports.

#include "ScriptedPrompter.h"
#include "VerifyFixture.h"

#include "verify/ConflictFlags.h"
#include "verify/Form1.h"
#include "verify/VersionStamp.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTimeZone>

using namespace ov::verify;
using ovtest::VerifyFixture;

namespace {

class ReportTest : public VerifyFixture {
protected:
    void SetUp() override
    {
        VerifyFixture::SetUp();
        m_lib1 = libDir(QStringLiteral("lib1"));
        m_lib2 = libDir(QStringLiteral("lib2"));
        // libovfix.so.1 in three places: older, newer and equal versions of
        // a build marked debug and prerelease, as shipped.
        writeNoteFile(programDir() + QStringLiteral("/libovfix.so.1"), 0, 9, 0, 0x03, 512);
        writeNoteFile(m_lib1 + QStringLiteral("/libovfix.so.1"), 2, 0, 0, 0x03, 512);
        writeNoteFile(m_lib2 + QStringLiteral("/libovfix.so.1"), 1, 0, 1, 0x03, 512);
        // ovfind: the shipped version, but a debug prerelease build.
        writeNoteFile(programDir() + QStringLiteral("/ovfind"), 1, 0, 1, 0x03, 300);
        // orvdesk as shipped.
        writeNoteFile(programDir() + QStringLiteral("/orvdesk"), 1, 0, 1, 0, 400);

        const QString date = QStringLiteral("2026-03-14 09:26:53");
        m_list = {
            {QStringLiteral("orvdesk"), QStringLiteral("1.0.1"), date, 400, 0, 0},
            {QStringLiteral("libovfix.so.1"), QStringLiteral("1.0.1"), date, 512, 0x03, 0},
            {QStringLiteral("ovfind"), QStringLiteral("1.0.1"), date, 300, 0, 0},
            {QStringLiteral("libovgone.so.2"), QStringLiteral("2.1"), date, 2048, 0, RefRegistered},
        };

        m_form.setPrompter(&m_prompter);
        m_form.setReportDirectory(root());
        m_form.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        m_form.setClock([] { return QDateTime(QDate(2026, 12, 21), QTime(8, 5, 9), QTimeZone::utc()); });
        m_form.VersionStamp1->setReferenceList(m_list);
        const SearchEnvironment env = isolatedEnvironment({m_lib1, m_lib2});
        m_form.VersionStamp1->setEnvironmentProvider([env] { return env; });
    }

    QByteArray report() const
    {
        QFile f(root() + QStringLiteral("/OVVERIFY.TXT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no report)");
    }

    // The expected files are kept with plain line ends and a placeholder
    // for the scratch folder; the report itself ends every line in CRLF.
    QByteArray expected(const char* name) const
    {
        QFile f(QStringLiteral(OV_EXPECTED_DIR "/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        QByteArray text = f.readAll();
        text.replace("@ROOT@", QDir(root()).absolutePath().toUtf8());
        text.replace("\n", "\r\n");
        return text;
    }

    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < m_form.List1->count(); ++i)
            out.append(m_form.List1->item(i)->text());
        return out;
    }

    QString m_lib1, m_lib2;
    ReferenceList m_list;
    ovtest::ScriptedPrompter m_prompter;
    Form1 m_form;
};

TEST_F(ReportTest, ConflictsAreListedShownAndWritten)
{
    m_form.Command1_Click();

    EXPECT_EQ(listed(), (QStringList{"libovfix.so.1", "ovfind", "libovgone.so.2"}));
    const QByteArray want = expected("three_copies.txt");
    EXPECT_EQ(report(), want);

    // One box per conflict with its description, then the closing note.
    ASSERT_EQ(m_prompter.shown.size(), 4);
    const ConflictLog& log = m_form.log();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(m_prompter.shown[i - 1], log.describe(i));
        EXPECT_TRUE(want.contains(log.describe(i).toUtf8()));
    }
    EXPECT_EQ(m_prompter.shown[3], QStringLiteral("View OVVERIFY.TXT for a record of the conflicts detected."));

    // The arrays: indexed from 1, the three copies chained, the missing file
    // without a found-file record.
    EXPECT_EQ(log.count(), 3);
    EXPECT_EQ(log.conflictUBound(), 3);
    EXPECT_EQ(log.foundUBound(), 4);
    EXPECT_TRUE(log.conflict(0).szRefFileName.isEmpty());
    EXPECT_TRUE(log.found(0).szPath.isEmpty());
    EXPECT_EQ(log.conflict(1).iFirstFound, 1);
    EXPECT_EQ(log.found(1).iNext, 2);
    EXPECT_EQ(log.found(2).iNext, 3);
    EXPECT_EQ(log.found(3).iNext, -1);
    EXPECT_EQ(log.found(3).lConflictFlags, qint32(OlderVersion | NewerVersion));
    EXPECT_EQ(log.found(3).lBuildFlags, 0x03);
    EXPECT_EQ(log.conflict(2).iFirstFound, 4);
    EXPECT_EQ(log.found(4).iNext, -1);
    EXPECT_EQ(log.conflict(3).iFirstFound, -1);
    EXPECT_EQ(log.conflict(3).lRefFlags, qint32(RefRegistered));
}

TEST_F(ReportTest, RunsInARowStartFromEmptyArrays)
{
    m_form.Command1_Click();
    ASSERT_EQ(m_form.log().count(), 3);

    // Mend two of the three files: the second run reports only the third
    // and its report replaces the first.
    QFile::remove(m_lib1 + QStringLiteral("/libovfix.so.1"));
    QFile::remove(m_lib2 + QStringLiteral("/libovfix.so.1"));
    writeNoteFile(programDir() + QStringLiteral("/libovfix.so.1"), 1, 0, 1, 0x03, 512);
    writeNoteFile(programDir() + QStringLiteral("/ovfind"), 1, 0, 1, 0, 300);
    m_prompter.shown.clear();
    m_form.Command1_Click();

    EXPECT_EQ(m_form.log().count(), 1);
    EXPECT_EQ(m_form.log().conflictUBound(), 1);
    EXPECT_EQ(m_form.log().foundUBound(), 0);
    EXPECT_EQ(listed(), QStringList{"libovgone.so.2"});
    EXPECT_EQ(m_prompter.shown.size(), 2);
    EXPECT_EQ(report(), expected("one_missing.txt"));

    // Nothing left: the list says so and the report is not touched.
    writeNoteFile(programDir() + QStringLiteral("/libovgone.so.2"), 2, 1, 0, 0, 2048);
    m_list[3].flags = 0;
    m_form.VersionStamp1->setReferenceList(m_list);
    const QByteArray before = report();
    const QDateTime stamp = QFileInfo(root() + QStringLiteral("/OVVERIFY.TXT")).lastModified();
    m_prompter.shown.clear();
    m_form.Command1_Click();
    EXPECT_EQ(m_form.log().count(), 0);
    EXPECT_EQ(m_form.log().conflictUBound(), 0);
    EXPECT_EQ(m_form.log().foundUBound(), 0);
    EXPECT_EQ(listed(), QStringList{"No conflicts found"});
    EXPECT_TRUE(m_prompter.shown.isEmpty());
    EXPECT_EQ(report(), before);
    EXPECT_EQ(QFileInfo(root() + QStringLiteral("/OVVERIFY.TXT")).lastModified(), stamp);
}

TEST(ConflictTexts, FlagAndBuildFlagLists)
{
    EXPECT_EQ(conflictFlagTexts(0x0C, 0), QStringLiteral("Older Version was found.\r\nNewer Version was found.\r\n"));
    EXPECT_EQ(buildFlagList(0x03), QStringLiteral("Debug, Prerelease"));
    EXPECT_EQ(buildFlagList(0x3f),
              QStringLiteral("Debug, Infoinferred, Patched, Prerelease, PrivateBuild, SpecialBuild"));
    EXPECT_EQ(buildFlagList(0), QString());
    EXPECT_EQ(conflictFlagTexts(0x10, 0), QStringLiteral("Special Version was found: \r\n"));
    // Every bit in order; bit 12 and above are ignored.
    const QString all = conflictFlagTexts(qint32(0xfffff), 0x20);
    EXPECT_EQ(all.count(QStringLiteral("\r\n")), 12);
    EXPECT_TRUE(all.startsWith(QStringLiteral("Older file was found (based on file date).\r\n")));
    EXPECT_TRUE(all.contains(QStringLiteral("Special Version was found: SpecialBuild\r\n")));
    EXPECT_TRUE(all.endsWith(QStringLiteral("File was not registered in registry.\r\n")));
}

TEST(ConflictTexts, ReportHeadingHasNoTimeZone)
{
    const QDateTime now(QDate(2026, 12, 21), QTime(18, 5, 9), QTimeZone::utc());
    EXPECT_EQ(ConflictLog::reportHeading(now, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Monday, December 21, 2026   6:05:09 PM"));

    // The zone field goes with its brackets and the blank beside it;
    // quoted text stays.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"h:mm:ss AP t", "h:mm:ss AP"},
        {"t HH:mm:ss", "HH:mm:ss"},
        {"H:mm:ss (t)", "H:mm:ss"},
        {"Bh:mm:ss [t]", "Bh:mm:ss"},
        {"HH:mm:ss tttt", "HH:mm:ss"},
        {"H時mm分ss秒 t", "H時mm分ss秒"},
        {"h 'at' mm 'o''clock' t", "h 'at' mm 'o''clock'"},
        {"HH:mm:ss", "HH:mm:ss"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutTimeZone(QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format;

    // No locale writes a zone.
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : all) {
        const QString heading = ConflictLog::reportHeading(now, locale);
        const QString time = heading.mid(heading.indexOf(QLatin1String("   ")) + 3);
        EXPECT_FALSE(time.contains(QLatin1String("UTC"))) << qPrintable(locale.name()) << " " << qPrintable(heading);
        EXPECT_EQ(time, time.trimmed()) << qPrintable(locale.name());
    }
}

} // namespace
