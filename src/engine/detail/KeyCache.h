#pragma once
// Keys derived from passwords, so that a file costs one key derivation per
// run however often it is opened, checked, copied and compacted.
//
// SQLCipher derives a file's key from its password and the 16-byte salt at
// the start of the file (PBKDF2-HMAC-SHA1, 64,000 rounds, in the version 3
// format the engine writes). The engine does that derivation here, once per
// password and salt, and keys connections with the result in the raw form
// SQLCipher accepts: "x'<64 hex digits of key><32 of salt>'". A copy written
// from a file with the same raw key (compaction, repair) gets the same salt,
// so the password alone still opens it with any SQLCipher tool: the file
// format does not change.
//
// A derived key is kept while a connection keyed with it is open, and after
// that until the keys are let go: when a database opened for shared use is
// closed (the program's own database; the upkeep before an open works on
// closed files and exclusive opens), when the workspace closes, and at exit.
// A key let go and no longer used is wiped.

#include "engine/detail/Secret.h"

#include <QString>
#include <memory>

namespace dao::detail {

// The raw key of the password for the file at path, derived now or earlier
// in this run; nullptr when the file has no salt to read yet, or when no
// derivation can be made here (the password is then given to SQLCipher).
std::shared_ptr<const Secret> derivedKey(const QString& path, const Secret& password);
// A raw key with a salt of its own, for a new file (a copy with another
// password); kept like the others, so the new file opens without deriving.
std::shared_ptr<const Secret> derivedKeyForNewFile(const Secret& password);

// Lets go of the keys no open connection holds (they are wiped).
void forgetDerivedKeys();
// Lets go of one key at once: one that did not open its file (a wrong
// password's) is not kept.
void forgetDerivedKey(const std::shared_ptr<const Secret>& key);

// Raw keys are used once the first of them opened a file; should the first
// fail where the password itself opens the file, this SQLCipher derives
// otherwise and the passwords are used from then on.
bool rawKeysConfirmed();
void confirmRawKeys();
void refuseRawKeys();

// Derivations made in this run (for tests).
int keyDerivations();

} // namespace dao::detail
