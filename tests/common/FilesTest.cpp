// Temporary names, file names and free names.

#include "common/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ov;

TEST(Files, TempFileNamesAreNewEmptyAndNeverTheSame)
{
    QSet<QString> names;
    for (int i = 0; i < 200; ++i) {
        // Each call leaves an empty file behind, which keeps the name taken; the files stay until
        // all 200 names have been collected.
        const QString name = TempFileName();
        ASSERT_FALSE(name.isEmpty());
        EXPECT_TRUE(FileNamePart(name).startsWith(QLatin1String("~ov"))) << qPrintable(name);
        // Both sides go through QFileInfo, so that they are compared as absolute paths in the same
        // form.
        EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(name).isFile());
        EXPECT_EQ(QFileInfo(name).size(), 0);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 200);
    // Removing one does not give its name back while others remain taken.
    for (const QString& n : names)
        QFile::remove(n);
}

// Slash and backslash both separate, whatever the platform, and the last of either kind counts:
// D:/mixed\style/file.txt gives file.txt. A path that ends in a separator has an empty name.
TEST(Files, FileNamePartTakesTheTextBehindTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/home/ann/Database/Orvdesk.ovd", "Orvdesk.ovd"},
        {"C:\\Orvane\\Database\\Sample.ovd", "Sample.ovd"},
        {"D:/mixed\\style/file.txt", "file.txt"},
        {"plain.ovd", "plain.ovd"},
        {"/ends/with/", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNamePart(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

TEST(Files, FileExistsNeedsAReadableFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(FileExists(QString()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(FileExists(file)); // open elsewhere still counts
    f.close();
    // A folder exists but is not a file, so it must not count.
    EXPECT_FALSE(FileExists(dir.path()));
    DeleteFileIfExists(file);
    EXPECT_FALSE(QFileInfo::exists(file));
    DeleteFileIfExists(file); // nothing there: nothing happens
}

TEST(Files, NextFreeFileNameTakesTheSmallestFreeNumber)
{
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    EXPECT_EQ(NextFreeFileName(d, QStringLiteral("backup"), QStringLiteral(".ovd")), d + QStringLiteral("backup1.ovd"));
    for (const char* n : {"backup1.ovd", "backup2.ovd", "backup4.ovd"}) {
        // QFile closes itself at the end of each pass and leaves an empty file that occupies the
        // number.
        QFile f(d + QString::fromLatin1(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // With 1, 2 and 4 taken, the gap at 3 is used rather than 5.
    EXPECT_EQ(NextFreeFileName(d, QStringLiteral("backup"), QStringLiteral(".ovd")), d + QStringLiteral("backup3.ovd"));
    // A folder given without its final slash leads to the same path. The answer is still 3, which
    // shows that the call above only proposed the name and created nothing.
    EXPECT_EQ(NextFreeFileName(dir.path(), QStringLiteral("backup"), QStringLiteral(".ovd")),
              d + QStringLiteral("backup3.ovd"));
}
