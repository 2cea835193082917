#include "platform/SystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <cmath>

namespace ov {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kFallbackDpi = 96.0;
constexpr int kFallbackWidth = 1024;
constexpr int kFallbackHeight = 768;
constexpr int kFallbackDepth = 24;

// Must match the number of SystemMetric values, since the enum value is the index into both
// tables.
constexpr std::size_t kMetricCount = 4;

// Sizes of the classic desktop at 96 DPI, in the order of SystemMetric.
constexpr std::array<int, kMetricCount> kClassicSizes{18, 3, 16, 19};

std::array<int, kMetricCount>& overrides()
{
    // -1 means "not set". A new metric needs its own -1 here, because a left-out element would be
    // 0 and count as an override of zero pixels.
    static std::array<int, kMetricCount> values{-1, -1, -1, -1};
    return values;
}

std::size_t indexOf(SystemMetric metric)
{
    return static_cast<std::size_t>(metric);
}

QScreen* primaryScreen()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}

double positiveOr(double value, double fallback)
{
    return value > 0.0 ? value : fallback;
}

} // namespace

int systemMetric(SystemMetric metric)
{
    const std::size_t i = indexOf(metric);
    if (i >= kMetricCount)
        return 0;
    if (overrides()[i] >= 0)
        return overrides()[i];
    const bool across = metric == SystemMetric::DialogFrameWidth || metric == SystemMetric::VerticalScrollBarWidth;
    const double dpi = across ? screen::logicalDpiX() : screen::logicalDpiY();
    return static_cast<int>(std::lround(kClassicSizes[i] * dpi / kFallbackDpi));
}

void setSystemMetric(SystemMetric metric, int pixels)
{
    const std::size_t i = indexOf(metric);
    // Any negative value takes the override away again; 0 is kept as a real size.
    if (i < kMetricCount)
        overrides()[i] = pixels < 0 ? -1 : pixels;
}

void resetSystemMetrics()
{
    overrides().fill(-1);
}

int slowMachineIndicator()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("OV_SLOW_MACHINE", &ok);
    return ok ? value : 0;
}

namespace screen {

double logicalDpiX()
{
    const QScreen* screen = primaryScreen();
    return screen ? positiveOr(screen->logicalDotsPerInchX(), kFallbackDpi) : kFallbackDpi;
}

double logicalDpiY()
{
    const QScreen* screen = primaryScreen();
    return screen ? positiveOr(screen->logicalDotsPerInchY(), kFallbackDpi) : kFallbackDpi;
}

double twipsPerPixelX()
{
    // 1440 / 96 gives 15 twips per pixel, and 144 DPI gives 10.
    return kTwipsPerInch / logicalDpiX();
}

double twipsPerPixelY()
{
    return kTwipsPerInch / logicalDpiY();
}

int screenWidthPixels()
{
    const QScreen* screen = primaryScreen();
    const int width = screen ? screen->geometry().width() : 0;
    return width > 0 ? width : kFallbackWidth;
}

int screenHeightPixels()
{
    const QScreen* screen = primaryScreen();
    const int height = screen ? screen->geometry().height() : 0;
    return height > 0 ? height : kFallbackHeight;
}

double screenWidthTwips()
{
    return screenWidthPixels() * twipsPerPixelX();
}

double screenHeightTwips()
{
    return screenHeightPixels() * twipsPerPixelY();
}

int screenColorDepth()
{
    const QScreen* screen = primaryScreen();
    const int depth = screen ? screen->depth() : 0;
    return depth > 0 ? depth : kFallbackDepth;
}

int pixelsToTwipsX(double pixels)
{
    return static_cast<int>(std::lround(pixels * twipsPerPixelX()));
}

int pixelsToTwipsY(double pixels)
{
    return static_cast<int>(std::lround(pixels * twipsPerPixelY()));
}

int twipsToPixelsX(double twips)
{
    // Rounding makes the way back inexact: at 96 DPI, 100 twips become 7 pixels, which convert to
    // 105 twips.
    return static_cast<int>(std::lround(twips / twipsPerPixelX()));
}

int twipsToPixelsY(double twips)
{
    return static_cast<int>(std::lround(twips / twipsPerPixelY()));
}

} // namespace screen

} // namespace ov
