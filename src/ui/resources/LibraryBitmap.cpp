/*
 * Paints one picture of the resource library onto a paint device. Both public overloads fetch the
 * pixmap by name or number and hand it to draw, where a missing picture arrives as a null pixmap.
 */
#include "ui/resources/LibraryBitmap.h"

#include "ui/resources/ResourceLibrary.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace ov {

namespace {

bool draw(const QPixmap& pm, QPaintDevice* target, int width, int height)
{
    if (pm.isNull() || !target)
        return false;
    QPainter p(target);
    // The painter may fail to start on a target, so this is tested before drawing.
    if (!p.isActive())
        return false;
    if (width > 0 && height > 0) {
        const QRect rect(0, 0, twipsToPixels(width, target->logicalDpiX()),
                         twipsToPixels(height, target->logicalDpiY()));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect, pm);
    } else {
        p.drawPixmap(0, 0, pm);
    }
    return true;
}

} // namespace

int twipsToPixels(int twips, int dpi)
{
    // 720 twips at 96 dpi give 48 pixels. Multiplying as double keeps large values from
    // overflowing int.
    return int(std::lround(double(twips) * dpi / 1440.0));
}

bool DrawLibraryBitmap(const ResourceLibrary& library, const QString& bitmap, QPaintDevice* target, int width,
                       int height)
{
    return draw(library.bitmap(bitmap), target, width, height);
}

bool DrawLibraryBitmap(const ResourceLibrary& library, int bitmap, QPaintDevice* target, int width, int height)
{
    return draw(library.bitmap(bitmap), target, width, height);
}

} // namespace ov
