#include "common/ScreenUnits.h"

#include "platform/SystemMetrics.h"

#include <cmath>
#include <utility>

namespace ov {

// The screen's logical DPI comes from the platform layer, like every other metric.
double twipsPerPixelX()
{
    return screen::twipsPerPixelX();
}
double twipsPerPixelY()
{
    return screen::twipsPerPixelY();
}
double pixelsToTwipsX(int px)
{
    return px * twipsPerPixelX();
}
double pixelsToTwipsY(int px)
{
    return px * twipsPerPixelY();
}

int twipsToPixelsX(double twips)
{
    // At 12 twips per pixel, 5.5 first becomes 6, and 6 / 12 = 0.5 rounds up to 1 pixel; dividing
    // 5.5 directly would give 0.
    return int(std::lround(std::round(twips) / twipsPerPixelX()));
}

int twipsToPixelsY(double twips)
{
    return int(std::lround(std::round(twips) / twipsPerPixelY()));
}

QSize screenSizePixels()
{
    return QSize(screen::screenWidthPixels(), screen::screenHeightPixels());
}

namespace {
std::function<int()>& captionHeightSource()
{
    static std::function<int()> source;
    return source;
}
} // namespace

void setCaptionHeightSource(std::function<int()> source)
{
    captionHeightSource() = std::move(source);
}

int captionHeightPixels()
{
    if (const auto& source = captionHeightSource()) {
        const int h = source();
        // A source reporting zero or less also ends in the fallback.
        if (h > 0)
            return h;
    }
    return 18;
}

QString formatSingle(double value)
{
    return QString::number(double(float(value)), 'g', 7);
}

} // namespace ov
