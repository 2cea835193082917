#pragma once
// The folders the dynamic loader searches for each library our programs
// need, worked out from the ELF files themselves: a library is looked for in
// the DT_RPATH of the object that needs it (and of the objects that loaded
// that one, up to the program) when that object has no DT_RUNPATH, then in
// LD_LIBRARY_PATH, then in the object's DT_RUNPATH, then in the cache and the
// loader's own folders. The search path of one object does not apply to the
// libraries of another, so these folders are kept per library name.

#include <QHash>
#include <QString>
#include <QStringList>

namespace ov::verify {

struct SearchEnvironment;

// What $LIB and $PLATFORM stand for on this machine; an empty value makes
// the loader drop a folder that uses it.
struct LoaderTokens {
    QString lib;
    QString platform;
};
LoaderTokens systemLoaderTokens();

// One folder of a search path with $ORIGIN, $LIB and $PLATFORM (also
// written ${ORIGIN} ...) put in and trailing slashes dropped. Empty when it
// uses a token without a value, or when it is relative: that folder depends
// on where the program was started, which the verifier cannot know.
QString expandSearchFolder(const QString& folder, const QString& origin, const LoaderTokens& tokens);
// A whole path (folders separated by ':'), expanded, empty and duplicate
// folders left out.
QStringList expandSearchPath(const QString& path, const QString& origin, const LoaderTokens& tokens);

// Library name -> the folders the loader looks in for it ahead of its cache,
// for every library that `roots` (programs or libraries) load directly or
// through others, walked breadth first as the loader does. Where several
// objects need one library, the first one's folders come first. Uses the
// environment's LD_LIBRARY_PATH, cache, default folders, tokens and machine.
QHash<QString, QStringList> loaderFolders(const QStringList& roots, const SearchEnvironment& env);

} // namespace ov::verify
