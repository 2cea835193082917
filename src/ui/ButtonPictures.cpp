#include "shell/dialogs/ButtonPictures.h"

#ifdef OV_DIALOGS_WITH_RESOURCES
#include "shell/resources/ImageResources.h"
#endif

#include <QAbstractButton>
#include <QPixmap>

namespace ov {
namespace {

QPixmap buttonPicture(const QString& name)
{
#ifdef OV_DIALOGS_WITH_RESOURCES
    return LoadImageResource(name).pixmap();   // a missing picture reports itself
#else
    Q_UNUSED(name);
    return QPixmap();
#endif
}

} // namespace

void SetButtonPicture(QAbstractButton* button, const QString& bitmapName)
{
    if (!button)
        return;
    const QPixmap picture = buttonPicture(bitmapName);
    button->setIcon(QIcon(picture));
    button->update();
}

void SetButtonPictureAndCaption(QAbstractButton* button, const QString& caption, const QString& bitmapName)
{
    if (!button)
        return;
    const QPixmap picture = buttonPicture(bitmapName);
    button->setIcon(QIcon(picture));
    if (!picture.isNull())
        button->setIconSize(picture.size() / picture.devicePixelRatio());
    if (!caption.isEmpty())
        button->setText(caption);
    button->update();
}

} // namespace ov
