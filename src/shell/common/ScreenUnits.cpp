/*
 * Converts between pixels and twips, 1440 to the inch, using the primary screen's logical dpi for
 * each axis, and supplies screen measures with fixed fallbacks where no GUI application or screen
 * exists. At 96 dpi a pixel is 1440 / 96 = 15 twips.
 */
#include "shell/common/ScreenUnits.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <cmath>

namespace ov {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kFallbackDpi = 96.0;

QScreen* primaryScreen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                         : nullptr;
}

double dpiX()
{
    QScreen* s = primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 0.0;
    return dpi > 0 ? dpi : kFallbackDpi;
}

double dpiY()
{
    QScreen* s = primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 0.0;
    return dpi > 0 ? dpi : kFallbackDpi;
}

} // namespace

double twipsPerPixelX() { return kTwipsPerInch / dpiX(); }
double twipsPerPixelY() { return kTwipsPerInch / dpiY(); }
double pixelsToTwipsX(int px) { return px * twipsPerPixelX(); }
double pixelsToTwipsY(int px) { return px * twipsPerPixelY(); }

// Rounds to whole twips before dividing: at 96 dpi 7.4 becomes 7, and 7 / 15 = 0.47 gives 0
// pixels, while 7.5 becomes 8 and gives 1.
int twipsToPixelsX(double twips)
{
    return int(std::lround(std::round(twips) / twipsPerPixelX()));
}

int twipsToPixelsY(double twips)
{
    return int(std::lround(std::round(twips) / twipsPerPixelY()));
}

QSize screenSizePixels()
{
    QScreen* s = primaryScreen();
    return s ? s->size() : QSize(800, 600);
}

int captionHeightPixels()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const int h = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        if (h > 0)
            return h;
    }
    return 18;
}

// Goes through float to drop digits beyond single precision; 12345678 comes out as "1.234568e+07".
QString formatSingle(double value)
{
    return QString::number(double(float(value)), 'g', 7);
}

} // namespace ov
