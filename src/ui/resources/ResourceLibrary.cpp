/*
 * Loads the ovres library at run time and wraps its C functions in Qt types. load resolves the
 * functions into an Api table, and the lookups go through that table; without it they return empty
 * results. Picture bytes are copied out, so what callers receive outlives the library.
 */
#include "ui/resources/ResourceLibrary.h"

#include "platform/ProgramDir.h"
#include "ui/resources/OvresAbi.h"

#include <QDir>
#include <QLibrary>

namespace ov {

// These pointers lead into the loaded library and are valid only while it stays loaded.
struct ResourceLibrary::Api {
    int (*count)() = nullptr;
    const char* (*name)(int) = nullptr;
    int (*find)(const char*, const unsigned char**, int*) = nullptr;
    int (*findId)(int, const unsigned char**, int*) = nullptr;
};

ResourceLibrary::ResourceLibrary() = default;

// Defined here because the unique_ptr to Api needs the complete type. The explicit unload matters
// too: destroying a QLibrary does not unload it.
ResourceLibrary::~ResourceLibrary()
{
    unload();
}

QString ResourceLibrary::defaultPath()
{
    return QDir(privateLibraryDir(programDir())).filePath(QStringLiteral("ovres"));
}

bool ResourceLibrary::load(const QString& path)
{
    // The old library goes first, so after a failed load nothing is loaded, not even the previous
    // one.
    unload();
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        m_error = library->errorString();
        return false;
    }
    using VersionFn = int (*)();
    auto version = reinterpret_cast<VersionFn>(library->resolve(OVRES_SYM_ABI_VERSION));
    auto api = std::make_unique<Api>();
    api->count = reinterpret_cast<int (*)()>(library->resolve(OVRES_SYM_COUNT));
    api->name = reinterpret_cast<const char* (*)(int)>(library->resolve(OVRES_SYM_NAME));
    api->find = reinterpret_cast<int (*)(const char*, const unsigned char**, int*)>(library->resolve(OVRES_SYM_FIND));
    api->findId = reinterpret_cast<int (*)(int, const unsigned char**, int*)>(library->resolve(OVRES_SYM_FIND_ID));
    // resolve gives null for a missing function. All are tested before the first call through any
    // of them.
    if (!version || !api->count || !api->name || !api->find || !api->findId) {
        m_error = QStringLiteral("%1 is not a resource library").arg(path);
        library->unload();
        return false;
    }
    if (version() != OVRES_ABI_VERSION) {
        m_error =
            QStringLiteral("%1 has interface version %2, expected %3").arg(path).arg(version()).arg(OVRES_ABI_VERSION);
        library->unload();
        return false;
    }
    // The members are set only once every check has passed, so isLoaded never reports a
    // half-loaded library.
    m_library = std::move(library);
    m_api = std::move(api);
    m_error.clear();
    return true;
}

void ResourceLibrary::unload()
{
    // The function pointers go before the code they point to.
    m_api.reset();
    if (m_library) {
        m_library->unload();
        m_library.reset();
    }
}

bool ResourceLibrary::isLoaded() const
{
    return m_api != nullptr;
}

QString ResourceLibrary::errorString() const
{
    return m_error;
}

QByteArray ResourceLibrary::data(const QString& name) const
{
    const unsigned char* bytes = nullptr;
    int size = 0;
    // The temporary Latin-1 bytes live until the end of this condition, long enough for the call
    // to find.
    if (!m_api || name.isEmpty() || !m_api->find(name.toLatin1().constData(), &bytes, &size) || size <= 0)
        return {};
    // A copy: the library's memory goes away when it is unloaded.
    return QByteArray(reinterpret_cast<const char*>(bytes), size);
}

QByteArray ResourceLibrary::data(int id) const
{
    const unsigned char* bytes = nullptr;
    int size = 0;
    if (!m_api || !m_api->findId(id, &bytes, &size) || size <= 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(bytes), size);
}

QPixmap ResourceLibrary::bitmap(const QString& name) const
{
    QPixmap pm;
    const QByteArray bytes = data(name);
    // No format is given, so Qt recognises it from the bytes; the entry's name may end in ".bmp"
    // although the data is PNG.
    if (!bytes.isEmpty())
        pm.loadFromData(bytes);
    return pm;
}

QPixmap ResourceLibrary::bitmap(int id) const
{
    QPixmap pm;
    const QByteArray bytes = data(id);
    if (!bytes.isEmpty())
        pm.loadFromData(bytes);
    return pm;
}

QStringList ResourceLibrary::names() const
{
    QStringList list;
    if (!m_api)
        return list;
    for (int i = 0, n = m_api->count(); i < n; ++i)
        if (const char* s = m_api->name(i))
            list.push_back(QString::fromLatin1(s));
    return list;
}

} // namespace ov
