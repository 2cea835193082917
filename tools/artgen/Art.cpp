/*
 * Paints small pictures such as a cabinet, a folder or a bell from rectangles, polygons and paths.
 * A motif places its parts by fractions of the rectangle it is given, often cut to a centred
 * square first, and takes its line widths from that size, so the same code serves small and large
 * pictures. Parts are painted from back to front and later ones cover the edges of earlier ones,
 * so the order of the calls matters. Apart from pencil, the motifs leave their last pen and brush
 * set on the painter.
 */
#include "Art.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

// One "unit" is a sixteenth of the smaller side: strokes stay in proportion
// whatever the size of the picture.
qreal unit(const QRectF& r)
{
    // A picture of 160 by 320 has a unit of 10.
    return std::min(r.width(), r.height()) / 16.0;
}

// Strokes grow more slowly than the picture, so large drawings stay light.
qreal sw(qreal u)
{
    // Both branches give 2.5 at u = 2.5, so the width does not jump there. A unit of 10 gives 2.5
    // + 7.5 * 0.35 = 5.125.
    return u <= 2.5 ? u : 2.5 + (u - 2.5) * 0.35;
}

// Turns fractions of r into a point. Nothing is clamped: calendar passes -0.06 to reach above its
// sheet.
QPointF at(const QRectF& r, qreal fx, qreal fy)
{
    return {r.left() + fx * r.width(), r.top() + fy * r.height()};
}

// The last two fractions are a width and a height, not the right and bottom edges.
QRectF sub(const QRectF& r, qreal fx, qreal fy, qreal fw, qreal fh)
{
    return {r.left() + fx * r.width(), r.top() + fy * r.height(), fw * r.width(), fh * r.height()};
}

// The largest square centred in r: motifs that must not be squashed use it.
QRectF square(const QRectF& r)
{
    // An area of 200 by 100 gives a square of 100 that starts 50 from the left.
    const qreal s = std::min(r.width(), r.height());
    return {r.center().x() - s / 2, r.center().y() - s / 2, s, s};
}

} // namespace

// Round caps reach half the pen width beyond the end points, so thick strokes come out longer than
// their coordinates.
QPen inkPen(qreal width, const QColor& color)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Splits the body's height evenly among the drawers; openTop changes the first one only.
void cabinet(QPainter& p, const QRectF& area, int drawers, bool openTop)
{
    const QRectF r = sub(area, 0.16, 0.04, 0.68, 0.92);
    const qreal u = unit(area);
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::steel);
    p.drawRoundedRect(r, u, u);
    const qreal h = r.height() / drawers;
    for (int i = 0; i < drawers; ++i) {
        // The insets take 2.4 units from each drawer's share. On a square area the body is 14.72
        // units high, so six drawers still keep about 0.05 units each, while seven would give a
        // negative height.
        QRectF d(r.left() + 1.5 * u, r.top() + i * h + 1.2 * u, r.width() - 3 * u, h - 2.4 * u);
        if (i == 0 && openTop) {
            // The top drawer pulled out, showing folder tabs.
            QRectF out = d.adjusted(-1.2 * u, -0.4 * u, 1.2 * u, 0.8 * u);
            p.setBrush(colors::manila);
            p.setPen(inkPen(sw(u) * 0.8));
            // The tabs come before the drawer front, which then covers their lower 0.4 units, so
            // they seem to stand inside the drawer.
            for (int f = 0; f < 3; ++f) {
                const qreal x = out.left() + (0.15 + 0.28 * f) * out.width();
                p.drawRect(QRectF(x, out.top() - 2.2 * u, out.width() * 0.22, 2.6 * u));
            }
            p.setPen(inkPen(sw(u)));
            p.setBrush(colors::steelLight);
            p.drawRect(out);
            // Handle and label holder below are placed from d, so they follow the pulled-out
            // front.
            d = out;
        } else {
            p.setBrush(colors::steelLight);
            p.drawRect(d);
        }
        // Handle and label holder.
        p.setBrush(colors::ink);
        // The minimum of 0.9 units keeps the handle visible when many drawers make d very low.
        p.drawRoundedRect(QRectF(d.center().x() - d.width() * 0.18, d.center().y() + d.height() * 0.08,
                                 d.width() * 0.36, std::max(u * 0.9, d.height() * 0.14)),
                          u * 0.4, u * 0.4);
        p.setBrush(colors::paper);
        p.setPen(inkPen(sw(u) * 0.6));
        p.drawRect(QRectF(d.center().x() - d.width() * 0.12, d.top() + d.height() * 0.18, d.width() * 0.24,
                          d.height() * 0.22));
        // Undoes the thin pen of the label holder, or the next drawer would get a thin outline.
        p.setPen(inkPen(sw(u)));
    }
}

void folder(QPainter& p, const QRectF& area, const QColor& color)
{
    const QRectF r = sub(area, 0.06, 0.18, 0.88, 0.7);
    const qreal u = unit(area);
    QPainterPath path;
    path.moveTo(r.left(), r.top() + r.height() * 0.14);
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.right(), r.top() + r.height() * 0.14);
    // The tab's sloping right side runs from 0.45 of the width up to 0.38 at the top edge.
    path.lineTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.14);
    path.lineTo(r.left() + r.width() * 0.38, r.top());
    path.lineTo(r.left() + r.width() * 0.05, r.top());
    path.closeSubpath();
    p.setPen(inkPen(sw(u)));
    p.setBrush(color);
    p.drawPath(path);
    p.setPen(inkPen(sw(u) * 0.7, color.darker(140)));
    p.drawLine(at(r, 0.0, 0.3), at(r, 1.0, 0.3));
}

void openFolder(QPainter& p, const QRectF& area)
{
    const qreal u = unit(area);
    const QRectF r = sub(area, 0.06, 0.2, 0.88, 0.66);
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::manilaDark);
    // The back stops at 0.9 of the width, so the front drawn over it sticks out on the right.
    p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.9, r.height()));
    QPolygonF front;
    // A parallelogram: the upper edge is shifted right by 0.12 against the lower one, which makes
    // the front lean open.
    front << at(r, 0.12, 0.35) << at(r, 1.0, 0.35) << at(r, 0.88, 1.0) << at(r, 0.0, 1.0);
    p.setBrush(colors::manila);
    p.drawPolygon(front);
}

void page(QPainter& p, const QRectF& area, bool lines)
{
    const qreal u = unit(area);
    const QRectF r = sub(area, 0.18, 0.06, 0.64, 0.88);
    // Used both across and down, so the corner is cut at 45 degrees whatever the proportions of
    // the page.
    const qreal fold = r.width() * 0.3;
    QPolygonF poly;
    poly << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold) << r.bottomRight()
         << r.bottomLeft();
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::paper);
    p.drawPolygon(poly);
    QPolygonF ear;
    ear << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
        << QPointF(r.right(), r.top() + fold);
    p.setBrush(colors::steelLight);
    p.drawPolygon(ear);
    if (lines) {
        p.setPen(inkPen(sw(u) * 0.7, colors::grey));
        for (int i = 0; i < 4; ++i) {
            // Lines lie at 0.42, 0.56, 0.70 and 0.84 of the height; on a square area the fold ends
            // near 0.22, well above them.
            const qreal y = r.top() + r.height() * (0.42 + 0.14 * i);
            p.drawLine(QPointF(r.left() + r.width() * 0.18, y), QPointF(r.right() - r.width() * 0.18, y));
        }
    }
}

void magnifier(QPainter& p, const QRectF& area)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    const QRectF lens = sub(r, 0.08, 0.08, 0.56, 0.56);
    p.setPen(inkPen(sw(u) * 2.6, colors::ink));
    p.drawLine(at(r, 0.6, 0.6), at(r, 0.9, 0.9));
    p.setPen(inkPen(sw(u) * 1.4));
    p.setBrush(QColor(0xd8, 0xec, 0xff));
    p.drawEllipse(lens);
    p.setPen(inkPen(sw(u) * 0.9, colors::paper));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The glint
    // starts at 100 degrees and spans 70, which puts it at the upper left.
    p.drawArc(lens.adjusted(u * 2, u * 2, -u * 2, -u * 2), 100 * 16, 70 * 16);
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width)
{
    const QLineF line(from, to);
    const qreal len = line.length();
    // Without a length there is no direction, and the division below would be by zero.
    if (len <= 0)
        return;
    const QPointF dir = (to - from) / len;
    // The direction turned by a right angle, still of length 1, so it can be scaled by the width.
    const QPointF nrm(-dir.y(), dir.x());
    // The head is 2.4 widths long but at most 55 percent of the arrow, so a short one keeps some
    // shaft. With width 10, a length of 100 gives 24 and a length of 20 gives 11.
    const qreal head = std::min(len * 0.55, width * 2.4);
    const QPointF base = to - dir * head;
    QPolygonF poly;
    // Seven corners, out along one side of the shaft to the tip and back along the other; the head
    // is 2.4 widths across.
    poly << from + nrm * width / 2 << base + nrm * width / 2 << base + nrm * width * 1.2 << to
         << base - nrm * width * 1.2 << base - nrm * width / 2 << from - nrm * width / 2;
    p.setPen(inkPen(width * 0.25, color.darker(160)));
    p.setBrush(color);
    p.drawPolygon(poly);
}

void check(QPainter& p, const QRectF& area, const QColor& color)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    QPainterPath path;
    path.moveTo(at(r, 0.14, 0.52));
    path.lineTo(at(r, 0.4, 0.78));
    path.lineTo(at(r, 0.88, 0.2));
    // The path is open, but a brush left by an earlier motif would still fill the space between
    // its ends.
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(sw(u) * 3.6, color.darker(150)));
    p.drawPath(path);
    // The narrower bright stroke over the dark one leaves a rim of (3.6 - 2.4) / 2 = 0.6 stroke
    // widths on each side.
    p.setPen(inkPen(sw(u) * 2.4, color));
    p.drawPath(path);
}

void cross(QPainter& p, const QRectF& area, const QColor& color)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    // Both bars are drawn dark before either is drawn bright; going bar by bar would run the
    // second one's dark rim across the first.
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(inkPen(pass == 0 ? u * 3.6 : u * 2.4, pass == 0 ? color.darker(150) : color));
        p.drawLine(at(r, 0.2, 0.2), at(r, 0.8, 0.8));
        p.drawLine(at(r, 0.8, 0.2), at(r, 0.2, 0.8));
    }
}

void plus(QPainter& p, const QRectF& area, const QColor& color)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    // Two passes as in cross; the rim is (4 - 2.8) / 2 = 0.6 units wide.
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(inkPen(pass == 0 ? u * 4 : u * 2.8, pass == 0 ? color.darker(150) : color));
        p.drawLine(at(r, 0.5, 0.16), at(r, 0.5, 0.84));
        p.drawLine(at(r, 0.16, 0.5), at(r, 0.84, 0.5));
    }
}

void question(QPainter& p, const QRectF& area)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    p.setPen(inkPen(sw(u), colors::blue.darker(150)));
    p.setBrush(colors::blue);
    p.drawEllipse(sub(r, 0.06, 0.06, 0.88, 0.88));
    text(p, r, QStringLiteral("?"), r.height() * 0.72, colors::paper);
}

void printer(QPainter& p, const QRectF& area)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::paper);
    p.drawRect(sub(r, 0.28, 0.06, 0.44, 0.36));
    p.setBrush(colors::steel);
    // The body covers the lower end of the sheet going in, and the printed sheet drawn next lies
    // over the body.
    p.drawRoundedRect(sub(r, 0.06, 0.38, 0.88, 0.34), u, u);
    p.setBrush(colors::paper);
    p.drawRect(sub(r, 0.24, 0.62, 0.52, 0.3));
    p.setPen(inkPen(sw(u) * 0.6, colors::grey));
    p.drawLine(at(r, 0.32, 0.74), at(r, 0.68, 0.74));
    p.drawLine(at(r, 0.32, 0.83), at(r, 0.6, 0.83));
    p.setPen(Qt::NoPen);
    p.setBrush(colors::green);
    p.drawEllipse(QRectF(at(r, 0.76, 0.46), QSizeF(u * 1.6, u * 1.6)));
}

void pencil(QPainter& p, const QRectF& area)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    // Needed because of the translate and rotate below, which would otherwise move whatever is
    // painted afterwards.
    p.save();
    p.translate(r.center());
    // The pencil is laid out along the x axis around the origin with its point on the left;
    // turning by -45 degrees brings the point to the lower left.
    p.rotate(-45);
    const qreal L = r.width() * 0.92, W = r.width() * 0.22;
    p.setPen(inkPen(sw(u) * 0.8));
    p.setBrush(colors::orange);
    // Leaves 0.9 W free for the point and 0.7 W for the eraser, hence the length L - 1.6 W.
    p.drawRect(QRectF(-L / 2 + W * 0.9, -W / 2, L - W * 1.6, W));
    p.setBrush(QColor(0xf2, 0x9c, 0xb0));
    p.drawRect(QRectF(L / 2 - W * 0.7, -W / 2, W * 0.7, W));
    QPolygonF tip;
    tip << QPointF(-L / 2 + W * 0.9, -W / 2) << QPointF(-L / 2, 0) << QPointF(-L / 2 + W * 0.9, W / 2);
    p.setBrush(QColor(0xf3, 0xdc, 0xb0));
    p.drawPolygon(tip);
    p.setBrush(colors::ink);
    QPolygonF lead;
    // The wooden tip narrows from W / 2 to nothing over 0.9 W, so at 0.3 W its half width is W /
    // 6. The lead uses the same value and its edges lie on those of the tip.
    lead << QPointF(-L / 2 + W * 0.3, -W / 6) << QPointF(-L / 2, 0) << QPointF(-L / 2 + W * 0.3, W / 6);
    p.drawPolygon(lead);
    p.restore();
}

void calendar(QPainter& p, const QRectF& area, bool markDay)
{
    const QRectF r = sub(square(area), 0.08, 0.1, 0.84, 0.82);
    const qreal u = unit(area);
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::paper);
    p.drawRoundedRect(r, u, u);
    const QRectF head(r.left(), r.top(), r.width(), r.height() * 0.28);
    p.setBrush(colors::red);
    p.drawRoundedRect(head, u, u);
    p.setPen(inkPen(sw(u) * 1.2));
    p.drawLine(at(r, 0.28, -0.06), at(r, 0.28, 0.1));
    p.drawLine(at(r, 0.72, -0.06), at(r, 0.72, 0.1));
    p.setPen(Qt::NoPen);
    p.setBrush(colors::ink);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Column centres run from 0.17 to 0.83 and row centres from 0.44 to 0.82, below the
            // red head that ends at 0.28.
            const QPointF c = at(r, 0.17 + 0.22 * col, 0.44 + 0.19 * row);
            p.drawRect(QRectF(c.x() - u * 0.7, c.y() - u * 0.6, u * 1.4, u * 1.2));
        }
    if (markDay) {
        p.setPen(inkPen(sw(u) * 1.1, colors::red));
        p.setBrush(Qt::NoBrush);
        // This is the centre of column 2, row 1 in the grid above: 0.17 + 0.44 = 0.61 and 0.44 +
        // 0.19 = 0.63. It has to change along with the grid.
        const QPointF c = at(r, 0.61, 0.63);
        p.drawEllipse(c, r.width() * 0.16, r.height() * 0.14);
    }
}

void trash(QPainter& p, const QRectF& area)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::steelLight);
    QPolygonF body;
    body << at(r, 0.2, 0.3) << at(r, 0.8, 0.3) << at(r, 0.72, 0.94) << at(r, 0.28, 0.94);
    p.drawPolygon(body);
    p.setBrush(colors::steel);
    // The lid ends at 0.3, where the body begins, and is wider than the body on both sides.
    p.drawRoundedRect(sub(r, 0.12, 0.18, 0.76, 0.12), u * 0.5, u * 0.5);
    p.drawRect(sub(r, 0.4, 0.08, 0.2, 0.1));
    p.setPen(inkPen(sw(u) * 0.8));
    for (qreal fx : {0.38, 0.5, 0.62})
        p.drawLine(at(r, fx, 0.42), at(r, fx, 0.84));
}

void door(QPainter& p, const QRectF& area)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::steelLight);
    p.drawRect(sub(r, 0.12, 0.08, 0.5, 0.84));
    QPolygonF leaf;
    // The free edge sits lower than the hinge edge, 0.16 to 0.98 against 0.08 to 0.92, so the leaf
    // seems to swing towards the viewer.
    leaf << at(r, 0.12, 0.08) << at(r, 0.42, 0.16) << at(r, 0.42, 0.98) << at(r, 0.12, 0.92);
    p.setBrush(QColor(0xa0, 0x6a, 0x3c));
    p.drawPolygon(leaf);
    // The arrow is 0.46 long, so the 55 percent limit sets its head to 0.253 instead of 2.4 * 0.16
    // = 0.384.
    arrow(p, at(r, 0.5, 0.5), at(r, 0.96, 0.5), colors::green, r.width() * 0.16);
}

void flag(QPainter& p, const QRectF& area)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    p.setPen(inkPen(sw(u) * 1.2));
    p.drawLine(at(r, 0.18, 0.06), at(r, 0.18, 0.96));
    const QRectF f = sub(r, 0.2, 0.1, 0.66, 0.46);
    const int cols = 4, rows = 3;
    p.setPen(Qt::NoPen);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            p.setBrush(((x + y) % 2) ? colors::paper : colors::ink);
            // The extra 0.01 makes neighbouring cells overlap slightly, against hairline gaps from
            // rounding.
            p.drawRect(QRectF(f.left() + x * f.width() / cols, f.top() + y * f.height() / rows, f.width() / cols + 0.01,
                              f.height() / rows + 0.01));
        }
    p.setPen(inkPen(sw(u) * 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawRect(f);
}

void gridWindow(QPainter& p, const QRectF& area)
{
    const QRectF r = sub(square(area), 0.04, 0.1, 0.92, 0.8);
    const qreal u = unit(area);
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::paper);
    p.drawRect(r);
    p.setBrush(colors::blue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.2));
    p.setPen(inkPen(sw(u) * 0.6, colors::grey));
    for (int i = 1; i < 4; ++i) {
        // Lines at 0.4, 0.6 and 0.8 divide the space under the title bar into four equal rows.
        const qreal y = r.top() + r.height() * (0.2 + 0.2 * i);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    p.drawLine(at(r, 0.35, 0.2), at(r, 0.35, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(colors::manila);
    // Fills part of the second row, from 0.45 to 0.57, and ends at 0.30, short of the column line
    // at 0.35.
    p.drawRect(QRectF(at(r, 0.05, 0.45), QSizeF(r.width() * 0.25, r.height() * 0.12)));
}

void tag(QPainter& p, const QRectF& area, const QColor& color)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    QPolygonF poly;
    poly << at(r, 0.08, 0.5) << at(r, 0.32, 0.22) << at(r, 0.92, 0.22) << at(r, 0.92, 0.78) << at(r, 0.32, 0.78);
    p.setPen(inkPen(sw(u)));
    p.setBrush(color);
    p.drawPolygon(poly);
    p.setBrush(colors::paper);
    p.drawEllipse(at(r, 0.3, 0.5), u * 1.4, u * 1.4);
    p.setPen(inkPen(sw(u) * 0.9, color.darker(170)));
    p.drawLine(at(r, 0.46, 0.42), at(r, 0.82, 0.42));
    p.drawLine(at(r, 0.46, 0.58), at(r, 0.74, 0.58));
}

void bulb(QPainter& p, const QRectF& area, bool lit)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    if (lit) {
        p.setPen(inkPen(sw(u), colors::orange));
        const QPointF c = at(r, 0.5, 0.38);
        for (int i = 0; i < 7; ++i) {
            // With y pointing down, angles from 200 to about 340 degrees lie above the bulb; the
            // middle ray, i = 3, points almost straight up at 269.9.
            const qreal a = (200 + i * 23.3) * std::numbers::pi / 180.0;
            const QPointF d(std::cos(a), std::sin(a));
            // The rays start at 0.36 from the centre, clear of the glass with its radius of 0.24.
            p.drawLine(c + d * r.width() * 0.36, c + d * r.width() * 0.47);
        }
    }
    p.setPen(inkPen(sw(u)));
    p.setBrush(lit ? QColor(0xff, 0xe0, 0x4a) : colors::steelLight);
    p.drawEllipse(sub(r, 0.26, 0.14, 0.48, 0.48));
    p.setBrush(colors::grey);
    p.drawRect(sub(r, 0.38, 0.6, 0.24, 0.22));
    p.drawLine(at(r, 0.38, 0.7), at(r, 0.62, 0.7));
    p.setBrush(colors::ink);
    p.drawRect(sub(r, 0.43, 0.82, 0.14, 0.06));
}

void bell(QPainter& p, const QRectF& area)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    QPainterPath path;
    path.moveTo(at(r, 0.14, 0.76));
    path.quadTo(at(r, 0.26, 0.66), at(r, 0.26, 0.44));
    // Halfway along, the curve is at 0.44 / 4 + 0.12 * 3 / 4 = 0.20, above its ends at 0.44. The
    // short line at the top ends at that height and so meets the dome.
    path.cubicTo(at(r, 0.26, 0.12), at(r, 0.74, 0.12), at(r, 0.74, 0.44));
    path.quadTo(at(r, 0.74, 0.66), at(r, 0.86, 0.76));
    path.closeSubpath();
    p.setPen(inkPen(sw(u)));
    p.setBrush(QColor(0xf6, 0xc2, 0x2a));
    p.drawPath(path);
    p.drawEllipse(at(r, 0.5, 0.84), u * 1.3, u * 1.3);
    p.drawLine(at(r, 0.5, 0.12), at(r, 0.5, 0.2));
}

void playScreen(QPainter& p, const QRectF& area)
{
    const QRectF r = square(area);
    const qreal u = unit(r);
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::ink);
    p.drawRoundedRect(sub(r, 0.04, 0.14, 0.92, 0.64), u, u);
    p.setBrush(colors::steel);
    p.drawRect(sub(r, 0.36, 0.8, 0.28, 0.1));
    QPolygonF tri;
    tri << at(r, 0.4, 0.28) << at(r, 0.68, 0.46) << at(r, 0.4, 0.64);
    p.setPen(inkPen(sw(u) * 0.6, colors::green.darker(150)));
    p.setBrush(QColor(0x5c, 0xd6, 0x6e));
    p.drawPolygon(tri);
}

void checkBox(QPainter& p, const QRectF& area, bool ticked)
{
    const QRectF r = sub(square(area), 0.14, 0.14, 0.72, 0.72);
    const qreal u = unit(area);
    p.setPen(inkPen(sw(u)));
    p.setBrush(colors::paper);
    p.drawRect(r);
    // The tick gets a rectangle one unit larger on each side. Since check derives its unit from
    // that rectangle, 13.52 units wide, its strokes come out thinner than in a tick filling the
    // whole area.
    if (ticked)
        check(p, r.adjusted(-u, -u, u, u), colors::red);
}

void tabStrip(QPainter& p, const QRectF& area)
{
    const qreal u = unit(area);
    const QRectF body = sub(area, 0.04, 0.34, 0.92, 0.56);
    p.setPen(inkPen(sw(u) * 0.8));
    const QColor tabs[] = {colors::steelLight, colors::manila, colors::steelLight};
    for (int i = 0; i < 3; ++i) {
        // The middle tab starts higher and shares the body's colour, so it looks selected.
        const QRectF t = sub(area, 0.06 + 0.3 * i, i == 1 ? 0.16 : 0.22, 0.28, 0.2);
        p.setBrush(tabs[i]);
        p.drawRoundedRect(t, u, u);
    }
    p.setBrush(colors::manila);
    // Drawn after the tabs, whose lower ends reach past 0.34, so the body hides their rounded
    // bottom corners.
    p.drawRect(body);
    p.setPen(inkPen(sw(u) * 0.6, colors::manilaDark.darker(120)));
    for (int i = 0; i < 3; ++i) {
        const qreal y = body.top() + body.height() * (0.3 + 0.22 * i);
        p.drawLine(QPointF(body.left() + body.width() * 0.1, y), QPointF(body.right() - body.width() * 0.1, y));
    }
}

void label(QPainter& p, const QRectF& r, int lines)
{
    // An eighth instead of the usual sixteenth; the pen width below never falls under 1, which
    // keeps tiny labels legible.
    const qreal u = std::min(r.width(), r.height()) / 8.0;
    p.setPen(inkPen(std::max(1.0, u * 0.5)));
    p.setBrush(colors::paper);
    p.drawRoundedRect(r, u, u);
    p.setPen(inkPen(std::max(1.0, u * 0.5), colors::blue));
    for (int i = 0; i < lines; ++i) {
        // The height comes first so that the division is done in floating point; (i + 1) / (lines
        // + 1) by itself would be 0. Two lines land at one third and two thirds.
        const qreal y = r.top() + r.height() * (i + 1) / (lines + 1);
        // The last line stops 0.4 short of the right edge, like the end of a paragraph.
        p.drawLine(QPointF(r.left() + r.width() * 0.12, y),
                   QPointF(r.right() - r.width() * (i == lines - 1 ? 0.4 : 0.12), y));
    }
}

void labelSheet(QPainter& p, const QRectF& area)
{
    const qreal u = unit(area);
    const QRectF sheet = sub(area, 0.14, 0.04, 0.72, 0.92);
    p.setPen(inkPen(sw(u) * 0.8));
    p.setBrush(colors::steelLight);
    p.drawRect(sheet);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 2; ++col)
            label(p, sub(sheet, 0.08 + 0.46 * col, 0.05 + 0.19 * row, 0.38, 0.15), 2);
}

void text(QPainter& p, const QRectF& r, const QString& s, qreal pixelSize, const QColor& color, bool bold, int flags)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // The font needs a positive whole pixel size, so 0.3 becomes 1 rather than 0.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setBold(bold);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, flags, s);
}

} // namespace art
