/*
 * Declares a fixed palette and a set of drawing functions that work on a shared QPainter, so a
 * picture is built by calling several in turn and a later call paints over an earlier one. The
 * functions take their position from the caller, mostly as a rectangle, and return nothing apart
 * from the pen helper. Some default arguments name palette colours, which is why the palette has
 * to come before the declarations.
 */
#pragma once
// Drawing motifs shared by every picture the generator makes. Each motif
// draws itself into the rectangle it is given, so the same cabinet serves a
// 16-pixel icon and a wizard picture.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace art {

namespace colors {
// Being inline, each colour is one object shared by the sources that include this header, so
// changing it here recolours whatever uses it.
inline const QColor ink{0x27, 0x34, 0x44};
inline const QColor steel{0x8d, 0xa0, 0xb6};
inline const QColor steelLight{0xc4, 0xd1, 0xdf};
inline const QColor manila{0xf4, 0xc4, 0x52};
inline const QColor manilaDark{0xd3, 0x9c, 0x1c};
inline const QColor paper{0xff, 0xff, 0xff};
inline const QColor green{0x2e, 0x9e, 0x44};
inline const QColor red{0xd6, 0x3a, 0x2f};
inline const QColor blue{0x2f, 0x6f, 0xd6};
inline const QColor orange{0xf0, 0x8c, 0x1a};
inline const QColor purple{0x7b, 0x4f, 0xc2};
inline const QColor teal{0x1f, 0x9e, 0x9a};
inline const QColor grey{0x9a, 0xa3, 0xad};
} // namespace colors

QPen inkPen(qreal width = 2.0, const QColor& color = colors::ink);

void cabinet(QPainter& p, const QRectF& r, int drawers = 3, bool openTop = false);
void folder(QPainter& p, const QRectF& r, const QColor& color = colors::manila);
void openFolder(QPainter& p, const QRectF& r);
void page(QPainter& p, const QRectF& r, bool lines = true);
void magnifier(QPainter& p, const QRectF& r);
// Placed by two points instead of a rectangle, so the caller works them out from its own
// rectangle. The glyphs pass widths from 5 to 10 on their 32-unit square.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width);
void check(QPainter& p, const QRectF& r, const QColor& color = colors::green);
void cross(QPainter& p, const QRectF& r, const QColor& color = colors::red);
void plus(QPainter& p, const QRectF& r, const QColor& color = colors::green);
void question(QPainter& p, const QRectF& r);
void printer(QPainter& p, const QRectF& r);
void pencil(QPainter& p, const QRectF& r);
void calendar(QPainter& p, const QRectF& r, bool markDay = false);
void trash(QPainter& p, const QRectF& r);
void door(QPainter& p, const QRectF& r);
void flag(QPainter& p, const QRectF& r);
void gridWindow(QPainter& p, const QRectF& r);
void tag(QPainter& p, const QRectF& r, const QColor& color);
void bulb(QPainter& p, const QRectF& r, bool lit);
void bell(QPainter& p, const QRectF& r);
void playScreen(QPainter& p, const QRectF& r);
void checkBox(QPainter& p, const QRectF& r, bool ticked);
void tabStrip(QPainter& p, const QRectF& r);
void labelSheet(QPainter& p, const QRectF& r);
void label(QPainter& p, const QRectF& r, int lines);
void text(QPainter& p, const QRectF& r, const QString& s, qreal pixelSize, const QColor& color = colors::ink,
          bool bold = true, int flags = Qt::AlignCenter);

} // namespace art
