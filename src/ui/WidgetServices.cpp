/*
 * Hands the layers below two callbacks: one plays a sound file, the other measures the title bar.
 */
#include "ui/WidgetServices.h"

#include "common/EventSound.h"
#include "common/ScreenUnits.h"

#include <QApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QStyle>
#include <QUrl>

namespace ov {

void PlayWithQtMultimedia(const QString& path)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Owned by the application, so it goes when the program ends.
    static QPointer<QSoundEffect> effect;
    // The pointer clears itself when the application deletes the effect.
    if (!effect)
        effect = new QSoundEffect(app);
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play(); // plays once loaded
}

void InstallWidgetServices()
{
    setDefaultEventSoundPlayer(PlayWithQtMultimedia);
    setCaptionHeightSource([] {
        // Checked at each call, since an application without widgets has no style to ask; the
        // height is then 0.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return 0;
        return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    });
}

} // namespace ov
