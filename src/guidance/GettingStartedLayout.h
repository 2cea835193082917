#pragma once
// Where the getting-started window puts its controls for a window size:
// a row of the check box and three buttons along the bottom, the buttons
// from the right edge, the page above them. All sizes in pixels; m is the
// height of a window caption, the gap the layout keeps.

#include <QRect>
#include <QSize>

namespace ov {

struct GettingStartedMetrics {
    QSize window; // the window's client size
    QSize checkBox;
    QSize help, print, close;
    int pageLeft = 0;
    int pageTop = 0;
    int m = 0; // caption height
    int scrollBar = 0; // width of a vertical scroll bar
};

struct GettingStartedGeometry {
    QSize minimum; // the window never gets smaller than this
    QSize window; // the size after the minimums were applied
    QRect checkBox, help, print, close, page;
    int pageRightMargin = 0; // where the page's lines wrap
};

GettingStartedGeometry LayOutGettingStarted(const GettingStartedMetrics& metrics);

} // namespace ov
