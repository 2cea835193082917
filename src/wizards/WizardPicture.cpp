/*
 * Paints the picture pane: the base colour first, then the named library bitmap over it.
 * setBitmapName only stores the name and asks for a repaint; m_drew keeps the outcome of the last
 * paint.
 */
#include "wizards/WizardPicture.h"

#include "ui/resources/LibraryBitmap.h"
#include "wizards/WizardResources.h"

#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace ov {

WizardPicture::WizardPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picWizBitmap"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void WizardPicture::setBitmapName(const QString& name)
{
    m_bitmap = name;
    update();
}

void WizardPicture::paintEvent(QPaintEvent*)
{
    {
        // This painter must end before DrawLibraryBitmap gets the widget, since Qt allows one
        // active painter per device.
        QPainter frame(this);
        frame.fillRect(rect(), palette().color(QPalette::Base));
    }
    m_drew = false;
    if (m_bitmap.isEmpty())
        return;
    // The library works in twips, whole numbers.
    const int widthTwips = int(std::lround(width() * 1440.0 / logicalDpiX()));
    // A height of 200 pixels at 96 dpi gives 200 * 1440 / 96 = 3000 twips.
    const int heightTwips = int(std::lround(height() * 1440.0 / logicalDpiY()));
    m_drew = DrawLibraryBitmap(wizardLibrary(), m_bitmap, this, widthTwips, heightTwips);
}

} // namespace ov
