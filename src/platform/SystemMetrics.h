#pragma once
// Screen size, resolution and the few system sizes that window layouts and
// default settings are worked out from. Window positions and sizes are kept
// in twips (1/1440 inch); a screen pixel is 1440 / logical DPI twips.

namespace ov {

// Sizes the layouts ask the system for, in screen pixels.
enum class SystemMetric {
    CaptionHeight, // height of a window caption bar
    DialogFrameWidth, // width of a dialog window's frame
    VerticalScrollBarWidth, // width of a vertical scroll bar
    MenuBarHeight, // height of a single-line menu bar
};

// The classic desktop sizes, scaled to the screen's logical DPI, unless the
// window layer has put in its style's own value with setSystemMetric.
int systemMetric(SystemMetric metric);
void setSystemMetric(SystemMetric metric, int pixels);
void resetSystemMetrics();

// 0 on any machine of today. OV_SLOW_MACHINE (an integer) stands in for the
// host's answer, so that the warnings for 1, 2 and 4 can be tried out.
int slowMachineIndicator();

// The primary screen. Without a GUI application (or a screen) a plain
// 1024 x 768 screen at 96 DPI is assumed, so callers never divide by zero.
namespace screen {

double logicalDpiX();
double logicalDpiY();
double twipsPerPixelX();
double twipsPerPixelY();
int screenWidthPixels();
int screenHeightPixels();
double screenWidthTwips();
double screenHeightTwips();
int screenColorDepth(); // bits per pixel

// Conversions, rounded to whole units.
int pixelsToTwipsX(double pixels);
int pixelsToTwipsY(double pixels);
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);

} // namespace screen

} // namespace ov
