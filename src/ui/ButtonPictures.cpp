/*
 * Loads a picture by resource name and sets it as a button's icon; a null button is skipped before
 * anything is loaded.
 */
#include "ui/ButtonPictures.h"

#include "ui/resources/ImageResources.h"

#include <QAbstractButton>
#include <QPixmap>

namespace ov {
namespace {

QPixmap buttonPicture(const QString& name)
{
    return LoadImageResource(name).pixmap();   // a missing picture reports itself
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
    // The pixmap's size is in device pixels: 64 wide at ratio 2 gives an icon 32 wide. A null
    // picture leaves the icon size alone.
    if (!picture.isNull())
        button->setIconSize(picture.size() / picture.devicePixelRatio());
    if (!caption.isEmpty())
        button->setText(caption);
    button->update();
}

} // namespace ov
