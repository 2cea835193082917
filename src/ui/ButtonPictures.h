#pragma once
// Pictures on command buttons, from the program's image resources.

#include <QString>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace ov {

// Gives the button the image resource as its picture and repaints it.
void SetButtonPicture(QAbstractButton* button, const QString& bitmapName);
// As SetButtonPicture, with the picture shown at its own size, and the
// caption set when it is not empty.
void SetButtonPictureAndCaption(QAbstractButton* button, const QString& caption, const QString& bitmapName);

// The OK, Cancel and Help buttons of a dialog (named btnOK, btnCancel and
// btnHelp): each caption beside its picture, at least 88 pixels wide so that
// the row lines up. OK is the default button; Cancel and Help do not take
// that over when they have the focus.
struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
};
DialogButtons NewOkCancelHelpButtons(QWidget* dialog);
// A button that shows only its picture; the tip is its tool tip and what a
// screen reader calls it.
QPushButton* NewPictureButton(const QString& bitmapName, const QString& tip, QWidget* parent);

} // namespace ov
