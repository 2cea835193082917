// The database password setting: shipped value, a changed value kept only in
// the secret store, and the fallbacks when no store can be reached. Every test
// works on a store of its own; none touches the user's keyring.

#include "data/DatabasePassword.h"
#include "data/KeychainSecretStore.h"
#include "data/SecretStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class DatabasePasswordTest : public ::testing::Test {
protected:
    void SetUp() override { ov::installSecretStore(&store); }
    void TearDown() override { ov::installSecretStore(nullptr); }
    ov::MemorySecretStore store;
};

TEST_F(DatabasePasswordTest, ShippedValueUntilChanged)
{
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("vomqa51k"));
    EXPECT_EQ(ov::DatabasePasswordCandidates(), QStringList{QStringLiteral("vomqa51k")});
}

TEST_F(DatabasePasswordTest, ChangedValueIsKeptInTheStoreAndReadBack)
{
    ov::PasswordChange why{};
    ASSERT_TRUE(ov::SetDatabasePassword(QStringLiteral("n3w secret"), &why));
    EXPECT_EQ(why, ov::PasswordChange::Saved);
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("n3w secret"));

    // A new process reads it from the store, not from memory.
    ov::forgetDatabasePassword();
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("n3w secret"));
    EXPECT_EQ(ov::DatabasePasswordCandidates(),
              (QStringList{QStringLiteral("n3w secret"), QStringLiteral("vomqa51k")}));

    // Going back to the shipped value removes the kept one.
    ASSERT_TRUE(ov::SetDatabasePassword(QStringLiteral("vomqa51k")));
    EXPECT_FALSE(store.contains(QStringLiteral("DatabasePassword")));
    ov::forgetDatabasePassword();
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("vomqa51k"));
}

// Files and backups made before a change are keyed with the value it
// replaced: every earlier value stays worth trying, newest first.
TEST_F(DatabasePasswordTest, EarlierValuesAreKeptNewestFirst)
{
    for (const char* value : {"one-1111", "two-2222", "one-1111", "three-333"})
        ASSERT_TRUE(ov::SetDatabasePassword(QString::fromLatin1(value))) << value;
    ov::forgetDatabasePassword();
    EXPECT_EQ(ov::DatabasePasswordCandidates(), (QStringList{"three-333", "one-1111", "two-2222", "vomqa51k"}));
    EXPECT_EQ(ov::EarlierDatabasePasswords(), (QStringList{"one-1111", "two-2222"}));

    // Back to the shipped value: the user's values stay in the list.
    ASSERT_TRUE(ov::SetDatabasePassword(QStringLiteral("vomqa51k")));
    ov::forgetDatabasePassword();
    EXPECT_FALSE(ov::HasOwnDatabasePassword());
    EXPECT_EQ(ov::DatabasePasswordCandidates(), (QStringList{"vomqa51k", "three-333", "one-1111", "two-2222"}));
}

TEST_F(DatabasePasswordTest, ReadIsRememberedForTheProcess)
{
    ov::DatabasePassword();
    const int afterFirst = store.calls();
    ov::DatabasePassword();
    ov::DatabasePassword();
    EXPECT_EQ(store.calls(), afterFirst);
}

TEST_F(DatabasePasswordTest, WithoutAStoreReadsTheShippedValueAndRefusesAChange)
{
    store.setAvailable(false);
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("vomqa51k"));

    ov::PasswordChange why{};
    EXPECT_FALSE(ov::SetDatabasePassword(QStringLiteral("other"), &why));
    EXPECT_EQ(why, ov::PasswordChange::NoSecretStore);
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("vomqa51k"));
}

TEST_F(DatabasePasswordTest, UnusableValuesAreRefused)
{
    for (const QString& bad :
         {QString(), QStringLiteral("a;pwd=b"), QStringLiteral("tab\there"), QStringLiteral("line\nbreak")}) {
        ov::PasswordChange why{};
        EXPECT_FALSE(ov::SetDatabasePassword(bad, &why)) << qPrintable(bad);
        EXPECT_EQ(why, ov::PasswordChange::Unusable);
    }
    EXPECT_EQ(store.calls(), 0);
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("vomqa51k"));
}

TEST_F(DatabasePasswordTest, AnUnusableKeptValueFallsBackToTheShippedOne)
{
    // Written by something else into our entry: never hand out "" as a key.
    store.write(QStringLiteral("DatabasePassword"), QString());
    ov::forgetDatabasePassword();
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("vomqa51k"));
}

// The system store: switched off, without an event loop, or with no keyring
// service on the bus, it answers Unavailable at once instead of waiting.
TEST(KeychainSecretStoreTest, UnreachableServiceAnswersQuickly)
{
    int argc = 1;
    char name[] = "db_tests";
    char* argv[] = {name, nullptr};

    ov::KeychainSecretStore keychain(QStringLiteral("OrvaneTestOnly"));
    QString value;
    EXPECT_EQ(keychain.read(QStringLiteral("k"), value), ov::SecretStore::Result::Unavailable);

    QCoreApplication app(argc, argv);
    qputenv("OV_SECRET_STORE", "none");
    EXPECT_EQ(keychain.write(QStringLiteral("k"), QStringLiteral("v")), ov::SecretStore::Result::Unavailable);
    qunsetenv("OV_SECRET_STORE");

    // A bus address where nothing listens.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvane-test-bus");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(keychain.read(QStringLiteral("k"), value), ov::SecretStore::Result::Unavailable);
    EXPECT_EQ(keychain.write(QStringLiteral("k"), QStringLiteral("v")), ov::SecretStore::Result::Unavailable);
    EXPECT_LT(timer.elapsed(), ov::KeychainSecretStore::kWaitMs);
}

} // namespace
