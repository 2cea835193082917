#pragma once
// Reading icon (.ico) and cursor (.cur) files: every image, and a cursor's
// hot spot. Entries may hold a 32-bit DIB with alpha, a DIB of fewer bits
// (read through Qt's image readers) or PNG data.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>

namespace ov {

struct CursorImage {
    QImage image; // null when the data is no cursor
    QPoint hotSpot;
};

QList<QImage> readIconImages(const QByteArray& data); // smallest first
CursorImage readCursorImage(const QByteArray& data);

} // namespace ov
