/*
 * Turns a password and a file's salt into the raw key text SQLCipher accepts, and remembers the
 * results for the whole process. The exported functions take the mutex and then call the helpers,
 * which rely on it being held; as it is not recursive, a helper must not call an exported
 * function. Entries find a key through a weak pointer, while the kept list is what holds it alive
 * between connections. A null result means that the caller has to use the password itself.
 */
#include "engine/detail/KeyCache.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/HostProcess.h"

namespace dao::detail {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kSaltBytes = 16;
constexpr int kIterations = 64000; // the version 3 format's, as Connection sets it

// PKCS5_PBKDF2_HMAC_SHA1 of the crypto library SQLCipher itself loaded (the
// one it derives with); looked up at run time so that the build needs no
// headers of it.
using Pbkdf2 = int (*)(const char* pass, int passlen, const unsigned char* salt, int saltlen, int iter, int keylen,
                       unsigned char* out);

// The lookup and its check run once, on first use, and the outcome stays for the run, including
// nullptr when the function is absent or gives a wrong answer.
Pbkdf2 pbkdf2()
{
    static const Pbkdf2 fn = []() -> Pbkdf2 {
        auto f = reinterpret_cast<Pbkdf2>(ov::LoadedFunction("PKCS5_PBKDF2_HMAC_SHA1"));
        if (!f)
            return nullptr;
        // RFC 6070, the two-round case: the function is what its name says.
        static const unsigned char expected[20] = {0xea, 0x6c, 0x01, 0x4d, 0xc7, 0x2d, 0x6f, 0x8c, 0xcd, 0x1e,
                                                   0xd9, 0x2a, 0xce, 0x1d, 0x41, 0xf0, 0xd8, 0xde, 0x89, 0x57};
        unsigned char out[20] = {};
        const unsigned char salt[] = {'s', 'a', 'l', 't'};
        if (f("password", 8, salt, 4, 2, 20, out) != 1 || std::memcmp(out, expected, 20) != 0)
            return nullptr;
        return f;
    }();
    return fn;
}

// The weak pointer lets an entry find a key without prolonging its life.
struct Entry {
    QByteArray lookup; // SHA-256 of salt and password, never the password
    std::weak_ptr<const Secret> key;
};

// refused is not cleared again here, so once it is set no further raw keys are handed out.
struct Cache {
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<const Secret>> kept; // let go by forgetDerivedKeys
    int derivations = 0;
    bool confirmed = false;
    bool refused = false;
};

Cache& cache()
{
    static Cache c;
    return c;
}

// The start-up derives the key of the file it will open on a worker thread
// while the main window is built; every use of the cache holds this.
std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

// The salt has a fixed length, checked by derive, so salt and password joined without a separator
// cannot be confused with another pair.
QByteArray lookupOf(const QByteArray& salt, const Secret& password)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(QByteArrayView(password.data(), password.size()));
    return h.result();
}

// Returns the remembered key for this salt and password, or derives and stores a new one. The
// caller holds cacheMutex.
std::shared_ptr<const Secret> derive(const QByteArray& salt, const Secret& password)
{
    Cache& c = cache();
    if (c.refused || password.isEmpty() || salt.size() != kSaltBytes)
        return nullptr;
    const QByteArray lookup = lookupOf(salt, password);
    std::erase_if(c.entries, [](const Entry& e) { return e.key.expired(); });
    for (const Entry& e : c.entries) {
        if (e.lookup == lookup) {
            if (auto k = e.key.lock())
                return k;
        }
    }
    const Pbkdf2 fn = pbkdf2();
    if (!fn)
        return nullptr;
    unsigned char key[kKeyBytes];
    const bool ok = fn(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                       kSaltBytes, kIterations, kKeyBytes, key)
                    == 1;
    // Counts attempts, failed ones included; a key found among the entries does not get this far.
    ++c.derivations;
    if (!ok) {
        secureZero(key, sizeof key);
        return nullptr;
    }
    // "x'" + key + salt in hex + "'", built in one buffer that is wiped.
    static const char digits[] = "0123456789abcdef";
    // 99 characters: the x, two quotes, 64 hex digits of key and 32 of salt. There is no closing
    // zero, so the length n goes along with the buffer.
    char text[3 + 2 * (kKeyBytes + kSaltBytes)];
    int n = 0;
    text[n++] = 'x';
    text[n++] = '\'';
    for (int i = 0; i < kKeyBytes; ++i) {
        // High half first: the byte 0xa7 becomes "a7".
        text[n++] = digits[key[i] >> 4];
        text[n++] = digits[key[i] & 15];
    }
    for (int i = 0; i < kSaltBytes; ++i) {
        const auto b = static_cast<unsigned char>(salt[i]);
        text[n++] = digits[b >> 4];
        text[n++] = digits[b & 15];
    }
    text[n++] = '\'';
    auto raw = std::make_shared<const Secret>(Secret::fromBytes(text, n));
    secureZero(key, sizeof key);
    secureZero(text, sizeof text);
    c.entries.push_back(Entry{lookup, raw});
    // Without this reference the key would be gone as soon as the caller dropped it, and the next
    // open would derive again.
    c.kept.push_back(raw);
    return raw;
}

} // namespace

std::shared_ptr<const Secret> derivedKey(const QString& path, const Secret& password)
{
    // Held through the derivation, so a second thread asking for the same key waits and then finds
    // it instead of deriving it too.
    const std::lock_guard<std::mutex> lock(cacheMutex());
    if (password.isEmpty() || cache().refused)
        return nullptr;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    // The salt is read from the file on each call, so a file replaced at the same path gets the
    // key that fits its new salt.
    const QByteArray salt = f.read(kSaltBytes);
    if (salt.size() != kSaltBytes)
        return nullptr;
    return derive(salt, password);
}

std::shared_ptr<const Secret> derivedKeyForNewFile(const Secret& password)
{
    const std::lock_guard<std::mutex> lock(cacheMutex());
    if (password.isEmpty() || cache().refused)
        return nullptr;
    // Four 32-bit words make the 16 salt bytes.
    quint32 words[kSaltBytes / 4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray salt(reinterpret_cast<const char*>(words), kSaltBytes);
    return derive(salt, password);
}

namespace {

// kept has to be emptied first, as a key it still holds would not count as expired in the sweep.
// Keys in use elsewhere keep their entries. The caller holds cacheMutex.
void forgetUnheldKeys()
{
    Cache& c = cache();
    c.kept.clear();
    std::erase_if(c.entries, [](const Entry& e) { return e.key.expired(); });
}

} // namespace

void forgetDerivedKeys()
{
    const std::lock_guard<std::mutex> lock(cacheMutex());
    forgetUnheldKeys();
}

// Drops just the kept reference: the key lives on while someone else holds it, and its entry goes
// at a later sweep. A null key matches nothing.
void forgetDerivedKey(const std::shared_ptr<const Secret>& key)
{
    const std::lock_guard<std::mutex> lock(cacheMutex());
    std::erase(cache().kept, key);
}

bool rawKeysConfirmed()
{
    const std::lock_guard<std::mutex> lock(cacheMutex());
    return cache().confirmed;
}

void confirmRawKeys()
{
    const std::lock_guard<std::mutex> lock(cacheMutex());
    cache().confirmed = true;
}

// Keys already handed out stay valid for their holders; later requests get nullptr.
void refuseRawKeys()
{
    const std::lock_guard<std::mutex> lock(cacheMutex());
    cache().refused = true;
    forgetUnheldKeys();
}

int keyDerivations()
{
    const std::lock_guard<std::mutex> lock(cacheMutex());
    return cache().derivations;
}

} // namespace dao::detail
