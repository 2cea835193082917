/*
 * Loads pictures by resource name and puts them on buttons. The two setters change an existing
 * button and ignore a null one; the two New functions create push buttons and send them through
 * SetButtonPicture(). New buttons are children of the widget passed in and are not positioned
 * here, so the caller has to lay them out.
 */
#include "ui/ButtonPictures.h"

#include "ui/resources/ImageResources.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>

namespace ov {
namespace {

QPixmap buttonPicture(const QString& name)
{
    return LoadImageResource(name).pixmap(); // a missing picture reports itself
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
    // A null picture has no size to take, so the icon size stays as it was. The pixmap's size is
    // in device pixels: 64 wide at a ratio of 2 gives an icon 32 wide.
    if (!picture.isNull())
        button->setIconSize(picture.size() / picture.devicePixelRatio());
    if (!caption.isEmpty())
        button->setText(caption);
    button->update();
}

DialogButtons NewOkCancelHelpButtons(QWidget* dialog)
{
    const auto make = [dialog](const QString& caption, const QString& bitmapName, const QString& name) {
        auto* button = new QPushButton(caption, dialog);
        button->setObjectName(name);
        SetButtonPicture(button, bitmapName);
        button->setMinimumWidth(88);
        return button;
    };
    const DialogButtons buttons{
        make(QStringLiteral("&OK"), QStringLiteral("ok.bmp"), QStringLiteral("btnOK")),
        make(QStringLiteral("&Cancel"), QStringLiteral("cancel.bmp"), QStringLiteral("btnCancel")),
        make(QStringLiteral("&Help"), QStringLiteral("help.bmp"), QStringLiteral("btnHelp"))};
    buttons.ok->setDefault(true);
    // Push buttons in a QDialog are auto-default from the start, so without this Enter would press
    // whichever has the focus.
    buttons.cancel->setAutoDefault(false);
    buttons.help->setAutoDefault(false);
    return buttons;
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
