#pragma once
// Drawing a picture of the resource library into a window, a pixmap or an
// image.

#include <QString>

class QPaintDevice;

namespace ov {

class ResourceLibrary;

// Draws the library's bitmap (by name or by number) at the target's top
// left corner, stretched to width x height twips (1440 to the inch, turned
// into pixels with the target's logical DPI); with a width or height of 0
// or less, at its own size. False when the library is not loaded, the
// bitmap is not there or the target cannot be painted now (a widget only
// inside its paint event).
bool DrawLibraryBitmap(const ResourceLibrary& library, const QString& bitmap, QPaintDevice* target, int width,
                       int height);
bool DrawLibraryBitmap(const ResourceLibrary& library, int bitmap, QPaintDevice* target, int width, int height);

// Twips to whole pixels at the given dots per inch.
int twipsToPixels(int twips, int dpi);

} // namespace ov
