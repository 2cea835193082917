// Event sounds.

#include "shell/common/EventSound.h"

#include "shell/common/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace ov {
namespace {

std::function<void(const QString&)>& customPlayer()
{
    static std::function<void(const QString&)> player;
    return player;
}

void playWithQt(const QString& path)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // One effect for the program, owned by the application: a new sound
    // cuts off the one still playing.
    static QPointer<QSoundEffect> effect;
    if (!effect)
        effect = new QSoundEffect(app);
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();   // plays once loaded; never waits
}

} // namespace

void setEventSoundPlayer(std::function<void(const QString& path)> player)
{
    customPlayer() = std::move(player);
}

void PlayEventSound(const QString& event)
{
    double flag = 0;
    if (!IsNumericText(ReadIni(QStringLiteral("AppOptions"), QStringLiteral("PlaySounds")), &flag) || flag != -1)
        return;
    const QString path = ReadIni(QStringLiteral("Sounds"), event);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return;   // a missing sound is silent
    if (customPlayer())
        customPlayer()(info.absoluteFilePath());
    else
        playWithQt(info.absoluteFilePath());
}

} // namespace ov
