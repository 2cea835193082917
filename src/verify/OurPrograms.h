#pragma once
// The programs of the system, as their files are named in the Program folder.

#include <QFileInfo>
#include <QString>

namespace ov::verify {

inline constexpr const char* kOurPrograms[] = {"orvdesk", "ovfind", "ovverify"};

// Whether a program file is one of ours, by its file name: plain or with
// ".exe". A program file replaced while it runs is named with " (deleted)"
// after it, and is still ours.
inline bool isOurProgram(const QString& path)
{
    QString bare = path;
    if (bare.endsWith(QLatin1String(" (deleted)")))
        bare.chop(10);
    const QString name = QFileInfo(bare).fileName();
    for (const char* program : kOurPrograms) {
        const QLatin1String plain(program);
        if (name == plain || name == plain + QLatin1String(".exe"))
            return true;
    }
    return false;
}

} // namespace ov::verify
