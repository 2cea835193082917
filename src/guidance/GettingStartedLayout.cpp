#include "guidance/GettingStartedLayout.h"

#include <algorithm>

namespace ov {

GettingStartedGeometry LayOutGettingStarted(const GettingStartedMetrics& k)
{
    GettingStartedGeometry g;
    const int m = k.m;
    // The row must fit whatever the buttons' widths: with three buttons as
    // wide as Help this is the check box, three Help widths and five gaps.
    g.minimum =
        QSize(k.checkBox.width() + k.help.width() + k.print.width() + k.close.width() + 5 * m, 4 * k.print.height());
    g.window = k.window.expandedTo(g.minimum);
    const int w = g.window.width();
    const int h = g.window.height();
    // The row keeps one gap below it inside the window.
    const int rowTop = h - k.print.height() - m;
    g.close = QRect(QPoint(w - k.close.width() - m, rowTop), k.close);
    g.print = QRect(QPoint(g.close.left() - k.print.width() - m, rowTop), k.print);
    g.help = QRect(QPoint(g.print.left() - k.help.width() - m, rowTop), k.help);
    g.checkBox = QRect(QPoint(m, rowTop + (k.print.height() - k.checkBox.height()) / 2), k.checkBox);
    // The page ends one gap above the row and leaves room for a scroll bar's
    // width on its right.
    const int pageHeight = std::max(0, rowTop - m - k.pageTop);
    const int pageWidth = std::max(0, w - k.pageLeft - k.scrollBar);
    g.page = QRect(k.pageLeft, k.pageTop, pageWidth, pageHeight);
    g.pageRightMargin = int(0.85 * w);
    return g;
}

} // namespace ov
