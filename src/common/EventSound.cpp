// Event sounds.

#include "common/EventSound.h"

#include "common/Settings.h"

#include <QFileInfo>

namespace ov {
namespace {

// The static inside the function is built on first use, so a setter can be called at any point of
// start-up.
std::function<void(const QString&)>& customPlayer()
{
    static std::function<void(const QString&)> player;
    return player;
}

std::function<void(const QString&)>& defaultPlayer()
{
    static std::function<void(const QString&)> player;
    return player;
}

} // namespace

void setEventSoundPlayer(std::function<void(const QString& path)> player)
{
    customPlayer() = std::move(player);
}

void setDefaultEventSoundPlayer(std::function<void(const QString& path)> player)
{
    defaultPlayer() = std::move(player);
}

void PlayEventSound(const QString& event)
{
    double flag = 0;
    // Only the number -1 turns sounds on; a missing entry, other text or a 1 keeps them off.
    if (!IsNumericText(ReadIni(QStringLiteral("AppOptions"), QStringLiteral("PlaySounds")), &flag) || flag != -1)
        return;
    const QString path = ReadIni(QStringLiteral("Sounds"), event);
    if (path.isEmpty())
        return;
    // A path that names a folder is turned away here as well.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return; // a missing sound is silent
    // An empty std::function tests as false, which lets the default player take over.
    if (customPlayer())
        customPlayer()(info.absoluteFilePath());
    else if (defaultPlayer())
        defaultPlayer()(info.absoluteFilePath());
}

} // namespace ov
