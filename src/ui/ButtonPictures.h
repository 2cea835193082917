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

// A dialog's command button (OK, Cancel, Help): the caption beside the
// picture, at least 88 pixels wide so that a row of them lines up.
QPushButton* NewCommandButton(const QString& caption, const QString& bitmapName, QWidget* parent);
// A button that shows only its picture; the tip is its tool tip and what a
// screen reader calls it.
QPushButton* NewPictureButton(const QString& bitmapName, const QString& tip, QWidget* parent);

} // namespace ov
