#pragma once
// Pictures on command buttons, from the program's image resources.

#include <QString>

class QAbstractButton;

namespace ov {

// Gives the button the image resource as its picture and repaints it.
void SetButtonPicture(QAbstractButton* button, const QString& bitmapName);
// As SetButtonPicture, with the picture shown at its own size, and the
// caption set when it is not empty.
void SetButtonPictureAndCaption(QAbstractButton* button, const QString& caption, const QString& bitmapName);

} // namespace ov
