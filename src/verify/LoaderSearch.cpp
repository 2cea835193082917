#include "verify/LoaderSearch.h"

#include "verify/ElfDynamic.h"
#include "verify/SearchEnvironment.h"

#include <QFileInfo>
#include <QSet>

#ifdef Q_OS_LINUX
#include <sys/auxv.h>
#endif

namespace ov::verify {

LoaderTokens systemLoaderTokens()
{
    LoaderTokens t;
    // The loader's $LIB is fixed when the C library is built; ours is built
    // on the same system (see CMakeLists.txt).
    t.lib = QStringLiteral(OV_LOADER_LIB);
#ifdef Q_OS_LINUX
    // $PLATFORM is what the kernel hands the loader.
    if (const auto* p = reinterpret_cast<const char*>(getauxval(AT_PLATFORM)))
        t.platform = QString::fromLatin1(p);
#endif
    return t;
}

namespace {

bool isNameChar(QChar c)
{
    return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('_');
}

} // namespace

QString expandSearchFolder(const QString& folder, const QString& origin, const LoaderTokens& tokens)
{
    const struct {
        QLatin1String name;
        const QString* value;
    } known[] = {
        {QLatin1String("ORIGIN"), &origin},
        {QLatin1String("PLATFORM"), &tokens.platform},
        {QLatin1String("LIB"), &tokens.lib},
    };
    QString out;
    for (qsizetype i = 0; i < folder.size(); ++i) {
        if (folder[i] != QLatin1Char('$')) {
            out.append(folder[i]);
            continue;
        }
        const bool braced = i + 1 < folder.size() && folder[i + 1] == QLatin1Char('{');
        const qsizetype start = i + (braced ? 2 : 1);
        bool matched = false;
        for (const auto& k : known) {
            if (QStringView(folder).mid(start, k.name.size()) != k.name)
                continue;
            const qsizetype after = start + k.name.size();
            // $ORIGINAL is no token; ${ORIGIN} must close its brace.
            if (braced ? (after >= folder.size() || folder[after] != QLatin1Char('}'))
                       : (after < folder.size() && isNameChar(folder[after])))
                continue;
            if (k.value->isEmpty())
                return {};
            out.append(*k.value);
            i = after + (braced ? 1 : 0) - 1;
            matched = true;
            break;
        }
        if (!matched)
            out.append(folder[i]); // anything else keeps its dollar sign
    }
    while (out.size() > 1 && out.endsWith(QLatin1Char('/')))
        out.chop(1);
    if (!out.startsWith(QLatin1Char('/')))
        return {};
    return out;
}

QStringList expandSearchPath(const QString& path, const QString& origin, const LoaderTokens& tokens)
{
    QStringList out;
    for (const QString& folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString dir = expandSearchFolder(folder, origin, tokens);
        if (!dir.isEmpty() && !out.contains(dir))
            out.append(dir);
    }
    return out;
}

namespace {

struct LoadedObject {
    QString path;
    QString origin;
    ElfDynamic elf;
    qsizetype loader = -1; // the object whose need loaded this one
};

QString inFolder(const QString& dir, const QString& name)
{
    // Joined as the loader joins them: ".." and links stay as written, and
    // they make the $ORIGIN of what is found there.
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

void appendNew(QStringList* to, const QStringList& from)
{
    for (const QString& d : from)
        if (!to->contains(d))
            to->append(d);
}

// The folders searched for a library needed by objects[i], ahead of the cache.
QStringList searchFolders(const QList<LoadedObject>& objects, qsizetype i, const SearchEnvironment& env)
{
    QStringList dirs;
    const LoadedObject& needer = objects[i];
    if (!needer.elf.runpath) {
        // A DT_RUNPATH turns its object's DT_RPATH off, but the chain goes on
        // to the object that loaded it.
        for (qsizetype j = i; j >= 0; j = objects[j].loader) {
            const ElfDynamic& e = objects[j].elf;
            if (e.rpath && !e.runpath)
                appendNew(&dirs, expandSearchPath(*e.rpath, objects[j].origin, env.tokens));
        }
    }
    appendNew(&dirs, env.libraryPath);
    if (needer.elf.runpath)
        appendNew(&dirs, expandSearchPath(*needer.elf.runpath, needer.origin, env.tokens));
    return dirs;
}

// Where the loader finds `name`, or nothing. Files for another machine are
// passed over, as the loader passes over them.
QString locate(const QString& name, const QStringList& dirs, const SearchEnvironment& env, quint32 arch)
{
    const auto fits = [&](const QString& path) { return QFileInfo(path).isFile() && elfArch(path) == arch; };
    for (const QString& dir : dirs) {
        const QString path = inFolder(dir, name);
        if (fits(path))
            return path;
    }
    for (const QString& path : env.cache.value(name))
        if (fits(path))
            return path;
    for (const QString& dir : env.defaultDirs) {
        const QString path = inFolder(dir, name);
        if (fits(path))
            return path;
    }
    return {};
}

} // namespace

QHash<QString, QStringList> loaderFolders(const QStringList& roots, const SearchEnvironment& env)
{
    QHash<QString, QStringList> folders;
    for (const QString& root : roots) {
        const auto top = readElfDynamic(root);
        if (!top)
            continue;
        QList<LoadedObject> objects;
        // The program's $ORIGIN is its real folder; a library's is the folder
        // it was found in, links left as they are.
        const QString real = QFileInfo(root).canonicalFilePath();
        objects.append({root, QFileInfo(real.isEmpty() ? root : real).absolutePath(), *top, -1});
        QSet<QString> known{QFileInfo(root).fileName()};
        if (!top->soname.isEmpty())
            known.insert(top->soname);
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const QStringList needed = objects[i].elf.needed;
            for (const QString& name : needed) {
                // A name with a slash is opened as it stands, with no search.
                if (name.contains(QLatin1Char('/')) || known.contains(name))
                    continue;
                known.insert(name);
                const QStringList dirs = searchFolders(objects, i, env);
                appendNew(&folders[name], dirs);
                const QString path = locate(name, dirs, env, top->arch);
                if (path.isEmpty())
                    continue;
                const auto elf = readElfDynamic(path);
                if (!elf)
                    continue;
                if (!elf->soname.isEmpty())
                    known.insert(elf->soname);
                objects.append({path, folderOf(path), *elf, i});
            }
        }
    }
    return folders;
}

} // namespace ov::verify
