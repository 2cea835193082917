#pragma once
// Writers for the Windows picture formats the program ships: bitmaps with an
// alpha channel (Qt writes only 24-bit BMP), icons and cursors.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>

namespace art {

// 32-bit BMP with a BITMAPV5 header and an alpha mask.
QByteArray bmp32(const QImage& image);
// 24-bit BMP.
QByteArray bmp24(const QImage& image);
// ICO with one 32-bit entry per image.
QByteArray ico(const QList<QImage>& images);
// CUR with one 32-bit entry.
QByteArray cur(const QImage& image, QPoint hotSpot);
QByteArray png(const QImage& image);

} // namespace art
