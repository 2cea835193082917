// Changing the database password: the open file re-keyed in one step, every
// failure leaving the file and the setting as they were, the files made
// before a change still opening, and the offer to re-key a file that opened
// only with the shipped password.

#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "support/FilingFixture.h"
#include "data/lifecycle/ChangePassword.h"
#include "data/lifecycle/ConnectText.h"
#include "engine/Dao.h"
#include "common/Hourglass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

using ov::ChangePasswordResult;

const QString kShipped = QStringLiteral("vomqa51k");
const QString kMine = QStringLiteral("Paper-Trail-77");

qint64 inodeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

unsigned modeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

class ChangePasswordTest : public ovtest::FilingTest {
protected:
    // A filing file with one marked location, open as the program's database.
    void openMarkedFile(const QString& key = kShipped)
    {
        file = makeFilingFile();
        {
            auto db = openShared(file, key);
            ASSERT_TRUE(db) << dao::Err().Number;
            exec(*db, QStringLiteral("INSERT INTO Locations (LocID, LocName, MaxCapacity) VALUES (7, 'Cabinet', 3)"));
            db->Close();
        }
        ov::currentDatabase() = openShared(file, key);
        ov::CurrentDatabasePath() = file;
        ASSERT_TRUE(ov::currentDatabase());
    }
    // The error number of a shared open with the password (0: it opened),
    // and the marked location read back when it did.
    int openWith(const QString& password, QString* location = nullptr)
    {
        dao::Err().Clear();
        auto db = openShared(file, password);
        const int number = db ? 0 : dao::Err().Number;
        if (db && location)
            *location = value(*db, QStringLiteral("SELECT LocName FROM Locations WHERE LocID = 7")).toString();
        if (db)
            db->Close();
        dao::Err().Clear();
        return number;
    }
    std::string entriesBesideTheFile() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(QLatin1Char(' '))
            .toStdString();
    }

    QString file;
};

TEST_F(ChangePasswordTest, ReKeysTheOpenFileAndKeepsItsModeAndRows)
{
    openMarkedFile();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const std::string before = entriesBesideTheFile();

    EXPECT_EQ(ov::ChangeDatabasePassword(kShipped, kMine), ChangePasswordResult::Changed);

    // The program's database is open again, on the new key.
    ASSERT_TRUE(ov::isDatabaseOpen());
    EXPECT_EQ(value(*ov::currentDatabase(), QStringLiteral("SELECT LocName FROM Locations WHERE LocID = 7")).toString(),
              QStringLiteral("Cabinet"));
    EXPECT_EQ(ov::CurrentDatabasePath(), file);
    // No work folder, copy or journal is left beside it.
    EXPECT_EQ(entriesBesideTheFile(), before);
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();

    QString location;
    EXPECT_EQ(openWith(kMine, &location), 0);
    EXPECT_EQ(location, QStringLiteral("Cabinet"));
    EXPECT_EQ(openWith(kShipped), dao::errNotValidPassword);
    EXPECT_EQ(modeOf(file), 0640u);
    // The setting is the new value; the files made with the old one still open.
    EXPECT_EQ(ov::DatabasePassword(), kMine);
    EXPECT_TRUE(ov::DatabasePasswordCandidates().contains(kShipped));
    ov::forgetDatabasePassword();
    EXPECT_EQ(ov::DatabasePassword(), kMine);
}

// Every way the change can fail leaves the same file (same inode, old key,
// same rows), the old setting and the database open as before.
TEST_F(ChangePasswordTest, AFailureLeavesTheFileTheSettingAndTheOpenDatabase)
{
    struct Case {
        const char* what;
        QString oldPassword;
        QString newPassword;
        ChangePasswordResult expected;
        bool storeAvailable = true;
        bool heldByAnother = false;
    };
    const Case cases[] = {
        {"a wrong old password", QStringLiteral("guessed-it"), kMine, ChangePasswordResult::WrongPassword},
        {"the same password", kShipped, kShipped, ChangePasswordResult::SameAsOld},
        {"an unusable password", kShipped, QStringLiteral("a;pwd=b"), ChangePasswordResult::Unusable},
        {"no keyring", kShipped, kMine, ChangePasswordResult::NoSecretStore, false},
        {"another program has it open", kShipped, kMine, ChangePasswordResult::InUse, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openMarkedFile();
        secrets.setAvailable(c.storeAvailable);
        const qint64 inode = inodeOf(file);
        const std::string before = entriesBesideTheFile();
        std::shared_ptr<dao::Database> other;
        if (c.heldByAnother)
            other = openShared(file);

        EXPECT_EQ(ov::ChangeDatabasePassword(c.oldPassword, c.newPassword), c.expected);

        EXPECT_EQ(entriesBesideTheFile(), before);
        if (other)
            other->Close();
        secrets.setAvailable(true);
        ASSERT_TRUE(ov::isDatabaseOpen());
        EXPECT_EQ(
            value(*ov::currentDatabase(), QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID = 7")).toInt(),
            3);
        ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
        EXPECT_EQ(inodeOf(file), inode);
        QString location;
        EXPECT_EQ(openWith(kShipped, &location), 0);
        EXPECT_EQ(location, QStringLiteral("Cabinet"));
        EXPECT_EQ(ov::DatabasePassword(), kShipped);
        EXPECT_FALSE(secrets.contains(QStringLiteral("DatabasePassword")));
        QFile::remove(file);
    }
}

TEST_F(ChangePasswordTest, WithoutAnOpenDatabaseNothingHappens)
{
    EXPECT_EQ(ov::ChangeDatabasePassword(kShipped, kMine), ChangePasswordResult::NoDatabase);
    EXPECT_EQ(secrets.calls(), 0);
}

// Backups and other files keyed with an earlier setting open after the
// setting changed again, and the open tells which password fitted.
TEST_F(ChangePasswordTest, FilesKeyedWithAnEarlierSettingStillOpen)
{
    ASSERT_TRUE(ov::SetDatabasePassword(QStringLiteral("first-one-1")));
    const QString early = makeFilingFile(QStringLiteral("early.ovd"));
    ASSERT_TRUE(ov::SetDatabasePassword(QStringLiteral("second-one-2")));
    ASSERT_TRUE(ov::SetDatabasePassword(kMine));
    ov::forgetDatabasePassword(); // as in a later run
    EXPECT_EQ(ov::DatabasePasswordCandidates(),
              (QStringList{kMine, QStringLiteral("second-one-2"), QStringLiteral("first-one-1"), kShipped}));

    QString used;
    auto db = ov::OpenWithDatabasePassword(early, false, false, &used);
    ASSERT_TRUE(db) << dao::Err().Number;
    EXPECT_EQ(used, QStringLiteral("first-one-1"));
    db->Close();
    EXPECT_EQ(ov::PasswordOfDatabaseFile(early), QStringLiteral("first-one-1"));

    // A missing file is not worth a key derivation per candidate.
    EXPECT_FALSE(ov::OpenWithDatabasePassword(path(QStringLiteral("gone.ovd"))));
    EXPECT_EQ(dao::Err().Number, dao::errFileNotFound);
    dao::Err().Clear();
}

TEST_F(ChangePasswordTest, AFileOnTheShippedPasswordIsOfferedTheUsersOwn)
{
    struct Case {
        const char* what;
        QString setting; // the user's password when the file is opened
        ov::PromptAnswer answer;
        bool asked;
        QString keyAfter;
    };
    const Case cases[] = {
        {"the user agrees", kMine, ov::PromptAnswer::Yes, true, kMine},
        {"the user declines", kMine, ov::PromptAnswer::No, true, kShipped},
        {"no password of the user's own", kShipped, ov::PromptAnswer::Yes, false, kShipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ov::SetDatabasePassword(kShipped));
        openMarkedFile();
        ASSERT_TRUE(ov::SetDatabasePassword(c.setting));
        if (c.asked)
            prompts->expectMessage(c.answer);

        ov::OfferDatabaseRekey();
        ov::OfferDatabaseRekey(); // once per open

        ASSERT_EQ(prompts->count(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(prompts->last().text,
                      QStringLiteral("'%1' is still protected by the shipped password, which anyone can look up.\n\n"
                                     "Protect it with your own password now?")
                          .arg(file));
            EXPECT_EQ(prompts->last().buttons, ov::PromptButtons::YesNo);
        }
        ASSERT_TRUE(ov::isDatabaseOpen());
        ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
        EXPECT_EQ(openWith(c.keyAfter), 0);
        EXPECT_EQ(ov::DatabasePassword(), c.setting);
        prompts->clear();
        QFile::remove(file);
    }
}

TEST_F(ChangePasswordTest, AFileOnAnEarlierPasswordIsOfferedTheCurrentOne)
{
    ASSERT_TRUE(ov::SetDatabasePassword(QStringLiteral("first-one-1")));
    openMarkedFile(QStringLiteral("first-one-1"));
    ASSERT_TRUE(ov::SetDatabasePassword(kMine));
    prompts->expectMessage(ov::PromptAnswer::Yes);
    ov::OfferDatabaseRekey();
    EXPECT_TRUE(prompts->last().text.contains(QStringLiteral("one of your earlier passwords")));
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    EXPECT_EQ(openWith(kMine), 0);
    EXPECT_EQ(openWith(QStringLiteral("first-one-1")), dao::errNotValidPassword);
}

} // namespace
