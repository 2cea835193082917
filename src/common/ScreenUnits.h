#pragma once
// Twips (1/1440 inch) are the unit of every size and position in the
// settings file; these convert them with the screen's logical DPI.

#include <QSize>
#include <QString>

#include <functional>

namespace ov {

double twipsPerPixelX();
double twipsPerPixelY();
double pixelsToTwipsX(int px);
double pixelsToTwipsY(int px);
int twipsToPixelsX(double twips); // the twips rounded to whole twips first
int twipsToPixelsY(double twips);

// Size of the primary screen in pixels (1024 x 768 when there is none).
QSize screenSizePixels();
// Height of a window caption bar in pixels: what the source installed by the
// windows reports (the widget style), 18 without one.
int captionHeightPixels();
void setCaptionHeightSource(std::function<int()> source);

// A twips value as the file keeps it: a single-precision number.
QString formatSingle(double value);

} // namespace ov
