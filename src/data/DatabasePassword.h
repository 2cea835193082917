#pragma once
// The database password: one setting of the program, the same for every
// filing database, read by orvdesk, ovfind and the report code alike.
//
// Its shipped value opens every file made with it. A changed value lives only
// in the system's secret store (see SecretStore.h), never in a settings file
// or a log. When no secret store is reachable the shipped value is used, so a
// headless run still opens the files it makes.
//
// The values the setting had before are kept in the store as well: files
// and backups made before a change are still keyed with them and must go on
// opening (the open offers to re-key them, see lifecycle/ChangePassword.h).

#include <QString>
#include <QStringList>

namespace ov {

inline constexpr const char* kDefaultDatabasePassword = "vomqa51k";
QString DefaultDatabasePassword();

// The current setting: the value kept in the secret store, or the shipped
// value when none is kept or the store cannot be reached. Read from the store
// once per process and then remembered.
QString DatabasePassword();
// True when the setting is the user's own, not the shipped value.
bool HasOwnDatabasePassword();

// Earlier values of the setting, newest first, without the current one and
// without the shipped value.
QStringList EarlierDatabasePasswords();

// The passwords worth trying on a file, best first: the setting, its earlier
// values newest first, then the shipped value (files made before any change).
// Every program that opens a filing database tries them in this order.
QStringList DatabasePasswordCandidates();

enum class PasswordChange {
    Saved, // the new value is in effect
    NoSecretStore, // no secret store reachable: nothing changed
    StoreFailed, // the store refused (locked, access denied): nothing changed
    Unusable, // empty, or holds ';' or a control character: nothing changed
};

// Changes the setting; the value it replaces joins the earlier ones. The
// shipped value is "changed to" by removing the kept one. False (with the
// reason in *why) when the setting did not change.
bool SetDatabasePassword(const QString& password, PasswordChange* why = nullptr);

// True for a value SetDatabasePassword accepts: not empty, no ';' (it ends
// the value in a connect text) and no control characters.
bool isUsableDatabasePassword(const QString& password);

// For this process only: the one password tried on every file, in place of
// the setting, its earlier values and the shipped one (a script gives it on
// standard input). Nothing is written to the secret store. Empty ends it.
void useOnlyDatabasePassword(const QString& password);

// Forgets the remembered values, so that the next read asks the store again.
void forgetDatabasePassword();

} // namespace ov
