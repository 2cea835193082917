#include "ui/ButtonPictures.h"

#include "ui/resources/ImageResources.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>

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
    if (!picture.isNull())
        button->setIconSize(picture.size() / picture.devicePixelRatio());
    if (!caption.isEmpty())
        button->setText(caption);
    button->update();
}

QPushButton* NewCommandButton(const QString& caption, const QString& bitmapName, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    SetButtonPicture(button, bitmapName);
    button->setMinimumWidth(88);
    return button;
}

QPushButton* NewPictureButton(const QString& bitmapName, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    SetButtonPicture(button, bitmapName);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setMinimumSize(40, 34);
    return button;
}

} // namespace ov
