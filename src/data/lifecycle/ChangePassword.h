#pragma once
// Changing the database password: the open file is re-keyed in one safe step
// and the new value becomes the password setting (kept in the system's secret
// store). A file that opened only with the shipped password, or with an
// earlier one, is offered the same re-keying when it is opened.

#include <QString>

namespace ov {

enum class ChangePasswordResult {
    Changed, // the file is keyed with the new password, the setting holds it
    NoDatabase, // no database open
    WrongPassword, // the old password does not open the file
    Unusable, // the new password is empty or holds ';' or a control character
    SameAsOld, // the new password is the old one
    Busy, // a transaction is pending
    InUse, // another program has the file open
    NoSecretStore, // no secret store to keep the new value in
    StoreFailed, // the secret store refused the new value
    CopyFailed, // the keyed copy could not be made
    ReplaceFailed, // the keyed copy could not take the file's place
    ReopenFailed, // re-keyed, but the file did not open again
};

// Re-keys the open database from oldPassword to newPassword.
//
// A copy keyed with the new password is made in a private folder (0700)
// beside the file, given the file's mode and group and synced; the new value
// is stored; then, while the file is held exclusively, the copy is renamed
// over it and the folder synced. Any failure before that rename leaves the
// file as it was, keyed as it was, with the setting unchanged, and opens it
// again as the program's database. The database is closed and opened again
// on the way: windows that hold record sets on it must be closed first.
ChangePasswordResult ChangeDatabasePassword(const QString& oldPassword, const QString& newPassword);

// The text shown for a result that is not Changed (and the path it names).
QString ChangePasswordFailureText(ChangePasswordResult result, const QString& path);

// The password among the candidates that opens the file at path, or an
// empty text when none does (or the file cannot be opened now).
QString PasswordOfDatabaseFile(const QString& path);

// True when the password opens the file at path now.
bool DatabaseFileOpensWith(const QString& path, const QString& password);

// After a successful open: when the user has a password of their own and the
// open database is keyed with another one (the shipped value or an earlier
// setting), asks whether to re-key it to the user's password and does so on
// Yes. Asks at most once per open; does nothing in every other case.
void OfferDatabaseRekey();

} // namespace ov
