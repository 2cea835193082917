// Button glyphs, icons and the sort cursor: designed on a 32-unit square and
// rendered at the size each use needs.

#include "Art.h"
#include "Catalog.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <tuple>

namespace art {

namespace {

using Draw = std::function<void(QPainter&, const QRectF&)>;

// Runs a drawing made for the 32-unit square at any pixel size. The painter is scaled, not the
// finished image, so shapes are rasterised afresh: at size 16 the factor is 0.5 and a 4-unit shape
// covers 2 pixels. The drawing always receives the same 32 by 32 rectangle, which is what lets
// glyphs use literal coordinates.
QImage render(int size, const Draw& draw)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it has to be cleared before anything is blended
    // onto it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p, QRectF(0, 0, 32, 32));
    // Painting has to end before the pixels are read. Blending uses the premultiplied format,
    // while callers get straight alpha.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QRectF part(const QRectF& r, qreal x, qreal y, qreal w, qreal h)
{
    return {r.left() + x * r.width(), r.top() + y * r.height(), w * r.width(), h * r.height()};
}

// The page is placed by fractions but the arrow by fixed units, so r may be moved but must stay 32
// units in size for the two to line up. The export.bmp entry passes r shifted left by 6.4 units,
// which puts its page at 0 and its arrow from 1.6 to 23.6.
void pageWithArrow(QPainter& p, const QRectF& r, bool out)
{
    page(p, part(r, 0.2, 0.0, 0.8, 0.95));
    if (out)
        arrow(p, {r.left() + 8, r.top() + 20}, {r.left() + 30, r.top() + 20}, colors::green, 7);
    else
        arrow(p, {r.left() + 1, r.top() + 20}, {r.left() + 20, r.top() + 20}, colors::blue, 7);
}

// The arrow goes last so that it lies over both folders. Its fixed units, from (14, 6) in the
// first folder to (24, 18) in the second, again expect a 32-unit r.
void folderToFolder(QPainter& p, const QRectF& r)
{
    folder(p, part(r, 0.0, 0.0, 0.55, 0.55), colors::manila);
    folder(p, part(r, 0.45, 0.45, 0.55, 0.55), colors::manila);
    arrow(p, {r.left() + 14, r.top() + 6}, {r.left() + 24, r.top() + 18}, colors::orange, 6);
}

void twoTags(QPainter& p, const QRectF& r)
{
    tag(p, part(r, 0.0, -0.12, 0.85, 0.85), colors::green);
    tag(p, part(r, 0.15, 0.27, 0.85, 0.85), colors::orange);
}

void closeWindow(QPainter& p, const QRectF& r)
{
    p.setPen(inkPen(2));
    p.setBrush(colors::paper);
    p.drawRect(part(r, 0.06, 0.12, 0.88, 0.76));
    p.setBrush(colors::blue);
    p.drawRect(part(r, 0.06, 0.12, 0.88, 0.2));
    cross(p, part(r, 0.22, 0.3, 0.56, 0.56), colors::red);
}

void star(QPainter& p, const QPointF& c, qreal radius)
{
    QPolygonF poly;
    // Ten corners 36 degrees apart alternate between the full radius and 0.45 of it, giving five
    // points. Starting at -90 degrees puts the first point straight up, since y grows downwards:
    // for radius 8.5, corner 0 is at (0, -8.5) from the centre and corner 1 lies 3.825 away.
    for (int i = 0; i < 10; ++i) {
        const qreal a = (-90 + 36 * i) * std::numbers::pi / 180.0;
        const qreal rr = (i % 2) ? radius * 0.45 : radius;
        poly << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    }
    p.setPen(inkPen(1.2, colors::orange.darker(140)));
    p.setBrush(QColor(0xff, 0xd4, 0x2a));
    p.drawPolygon(poly);
}

// Pairs each file name with a pixel size and a drawing. The list is built on the first call and
// kept until the program ends, so the returned reference stays valid. The size affects only the
// rendering: find.bmp and findsm.bmp run the same drawing at 16 and 32 pixels.
const QList<std::pair<QString, std::pair<int, Draw>>>& glyphTable()
{
    static const QList<std::pair<QString, std::pair<int, Draw>>> table = {
        {"add.bmp", {16, [](QPainter& p, const QRectF& r) { plus(p, r); }}},
        {"back.bmp",
         {16,
          [](QPainter& p, const QRectF& r) {
              // The literal 16 is the middle of the square. This arrow runs from 29 to 2,
              // mirroring next.bmp, which runs from 3 to 30.
              arrow(p, {r.right() - 3, 16}, {r.left() + 2, 16}, colors::blue, 10);
          }}},
        {"next.bmp",
         {16,
          [](QPainter& p, const QRectF& r) {
              arrow(p, {r.left() + 3, 16}, {r.right() - 2, 16}, colors::blue, 10);
          }}},
        {"blankchk.bmp", {16, [](QPainter& p, const QRectF& r) { checkBox(p, r, false); }}},
        {"redchk.bmp", {16, [](QPainter& p, const QRectF& r) { checkBox(p, r, true); }}},
        {"browse.bmp", {16, [](QPainter& p, const QRectF& r) { gridWindow(p, r); }}},
        {"browssm.bmp", {32, [](QPainter& p, const QRectF& r) { gridWindow(p, r); }}},
        {"cancel.bmp", {16, [](QPainter& p, const QRectF& r) { cross(p, r); }}},
        {"catsm.bmp", {32, twoTags}},
        {"close.bmp", {16, closeWindow}},
        {"confirm.bmp",
         {16,
          [](QPainter& p, const QRectF& r) {
              folder(p, r);
              check(p, part(r, 0.25, 0.2, 0.75, 0.75));
          }}},
        {"datelup.bmp", {16, [](QPainter& p, const QRectF& r) { calendar(p, r, true); }}},
        {"delete.bmp",
         {16,
          [](QPainter& p, const QRectF& r) {
              page(p, r, true);
              cross(p, part(r, 0.3, 0.3, 0.7, 0.7));
          }}},
        {"edit.bmp",
         {16,
          [](QPainter& p, const QRectF& r) {
              page(p, part(r, -0.1, 0.0, 1.0, 1.0));
              pencil(p, part(r, 0.3, 0.3, 0.7, 0.7));
          }}},
        {"exit.bmp", {16, [](QPainter& p, const QRectF& r) { door(p, r); }}},
        {"export.bmp", {16, [](QPainter& p, const QRectF& r) { pageWithArrow(p, part(r, -0.2, 0, 1, 1), true); }}},
        {"import.bmp", {16, [](QPainter& p, const QRectF& r) { pageWithArrow(p, r, false); }}},
        {"fastfind.bmp",
         {32,
          [](QPainter& p, const QRectF& r) {
              // These lines end at 7 or 8 units and the magnifier's rectangle starts at 6.4, so
              // they are drawn first to let the magnifier cover any overlap.
              p.setPen(inkPen(2.2, colors::orange));
              p.drawLine(QPointF(1, 9), QPointF(8, 9));
              p.drawLine(QPointF(0, 14), QPointF(7, 14));
              p.drawLine(QPointF(2, 19), QPointF(8, 19));
              magnifier(p, part(r, 0.2, 0.0, 0.82, 0.82));
          }}},
        {"find.bmp", {16, [](QPainter& p, const QRectF& r) { magnifier(p, r); }}},
        {"findsm.bmp", {32, [](QPainter& p, const QRectF& r) { magnifier(p, r); }}},
        {"findall.bmp",
         {16,
          [](QPainter& p, const QRectF& r) {
              page(p, part(r, -0.12, 0, 1, 1));
              magnifier(p, part(r, 0.3, 0.3, 0.7, 0.7));
          }}},
        {"finish.bmp", {16, [](QPainter& p, const QRectF& r) { flag(p, r); }}},
        {"help.bmp", {16, [](QPainter& p, const QRectF& r) { question(p, r); }}},
        {"helpsm.bmp", {32, [](QPainter& p, const QRectF& r) { question(p, r); }}},
        {"locatn.bmp", {32, [](QPainter& p, const QRectF& r) { cabinet(p, r, 3, false); }}},
        {"locsm.bmp", {32, [](QPainter& p, const QRectF& r) { cabinet(p, r, 3, true); }}},
        {"new.bmp",
         {16,
          [](QPainter& p, const QRectF& r) {
              page(p, r);
              star(p, {r.left() + 9, r.top() + 9}, 8.5);
          }}},
        {"ok.bmp", {16, [](QPainter& p, const QRectF& r) { check(p, r); }}},
        {"preview.bmp",
         {16,
          [](QPainter& p, const QRectF& r) {
              page(p, part(r, -0.12, 0, 1, 1));
              magnifier(p, part(r, 0.3, 0.3, 0.7, 0.7));
          }}},
        {"print.bmp", {16, [](QPainter& p, const QRectF& r) { printer(p, r); }}},
        {"toss.bmp",
         {16,
          [](QPainter& p, const QRectF& r) {
              trash(p, part(r, 0.1, 0.1, 0.9, 0.9));
              arrow(p, {r.left() + 3, r.top() + 1}, {r.left() + 11, r.top() + 11}, colors::red, 5);
          }}},
        {"transfer.bmp", {16, folderToFolder}},
        {"transsm.bmp", {32, folderToFolder}},
        {"tutorial.bmp", {32, [](QPainter& p, const QRectF& r) { playScreen(p, r); }}},
    };
    return table;
}

} // namespace

// Glyphs are rendered here on each call, at their table size, and marked transparent. The about,
// splash and loc_ pictures come from functions that take no size, and are marked opaque.
QList<Bitmap> programBitmaps()
{
    QList<Bitmap> list;
    for (const auto& [name, glyph] : glyphTable())
        list.push_back({name, render(glyph.first, glyph.second), true});
    list.push_back({QStringLiteral("about.bmp"), aboutPicture(), false});
    list.push_back({QStringLiteral("splash.bmp"), splashPicture(), false});
    for (const char* name : {"loc_actiondate.bmp", "loc_capacity.bmp", "loc_name.bmp", "loc_summary.bmp",
                             "loc_tabs.bmp", "loc_type.bmp", "loc_view.bmp"})
        list.push_back({QString::fromLatin1(name), wizardPicture(QString::fromLatin1(name)), false});
    return list;
}

// One drawing yields all three sizes of an icon, even where the name ends in 16. The sizes are
// listed in ascending order because Icon promises the smallest first.
QList<Icon> programIcons()
{
    const QList<std::pair<QString, Draw>> table = {
        {"browssm.ico", [](QPainter& p, const QRectF& r) { gridWindow(p, r); }},
        {"calendr.ico", [](QPainter& p, const QRectF& r) { calendar(p, r, true); }},
        {"catego16.ico", [](QPainter& p, const QRectF& r) { tag(p, r, colors::green); }},
        {"categor.ico", twoTags},
        {"findsm.ico", [](QPainter& p, const QRectF& r) { magnifier(p, r); }},
        {"import.ico", [](QPainter& p, const QRectF& r) { pageWithArrow(p, r, false); }},
        {"lighton.ico", [](QPainter& p, const QRectF& r) { bulb(p, r, true); }},
        {"locatn.ico", [](QPainter& p, const QRectF& r) { cabinet(p, r, 3, false); }},
        {"locatn16.ico", [](QPainter& p, const QRectF& r) { cabinet(p, r, 2, false); }},
        {"ovicon.ico",
         [](QPainter& p, const QRectF& r) {
             p.setPen(Qt::NoPen);
             p.setBrush(colors::teal);
             p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
             cabinet(p, part(r, 0.1, 0.1, 0.8, 0.84), 3, true);
         }},
        {"remind16.ico", [](QPainter& p, const QRectF& r) { bell(p, r); }},
        {"srchre16.ico",
         [](QPainter& p, const QRectF& r) {
             page(p, part(r, -0.12, 0, 1, 1));
             magnifier(p, part(r, 0.3, 0.3, 0.7, 0.7));
         }},
        {"transfer.ico", folderToFolder},
    };
    QList<Icon> list;
    for (const auto& [name, draw] : table) {
        Icon icon{name, {}};
        for (int size : {16, 32, 48})
            icon.sizes.push_back(render(size, draw));
        list.push_back(icon);
    }
    return list;
}

QList<ThemeIcon> themeIcons()
{
    // Painted before the motif, since it fills the square to within one unit of each edge and
    // would hide anything already there. The drawings below hold their own copy, so they don't
    // depend on this local variable.
    const auto badge = [](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(colors::teal);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    };
    const QList<std::tuple<QString, QString, Draw>> table = {
        {"orvane", "apps",
         [badge](QPainter& p, const QRectF& r) {
             badge(p, r);
             cabinet(p, part(r, 0.1, 0.1, 0.8, 0.84), 3, true);
         }},
        {"orvane-find", "apps",
         [badge](QPainter& p, const QRectF& r) {
             badge(p, r);
             cabinet(p, part(r, 0.08, 0.1, 0.62, 0.8), 3, false);
             magnifier(p, part(r, 0.38, 0.36, 0.58, 0.58));
         }},
        {"application-x-orvane-database", "mimetypes",
         [](QPainter& p, const QRectF& r) {
             page(p, part(r, 0.08, 0, 0.84, 1));
             cabinet(p, part(r, 0.3, 0.38, 0.44, 0.5), 2, false);
         }},
    };
    QList<ThemeIcon> list;
    for (const auto& [name, context, draw] : table) {
        ThemeIcon icon{name, context, {}};
        // Each image is stored with its size, which also names its hicolor directory. The scale
        // need not be whole: 22 pixels gives 0.6875 per unit, 256 gives 8.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            icon.sizes.push_back({size, render(size, draw)});
        list.push_back(icon);
    }
    return list;
}

Cursor sortCursor()
{
    // A pointer with a pair of sort arrows: shown over the column headings,
    // where a click sorts by that column. The hot spot is the pointer's tip.
    QImage img = render(32, [](QPainter& p, const QRectF&) {
        QPainterPath pointer;
        // The path starts at the tip. At 32 pixels one unit is one pixel, so this point and the
        // hot spot returned below are both (1, 1); another render size or tip needs a new hot spot
        // too.
        pointer.moveTo(1, 1);
        pointer.lineTo(1, 20);
        pointer.lineTo(6, 15.5);
        pointer.lineTo(9.5, 23);
        pointer.lineTo(12.5, 21.5);
        pointer.lineTo(9, 14.5);
        pointer.lineTo(15, 14.5);
        pointer.closeSubpath();
        p.setPen(inkPen(1.2, Qt::black));
        p.setBrush(Qt::white);
        p.drawPath(pointer);
        QPolygonF up, down;
        up << QPointF(23, 6) << QPointF(28.5, 13) << QPointF(17.5, 13);
        down << QPointF(17.5, 17) << QPointF(28.5, 17) << QPointF(23, 24);
        p.setPen(inkPen(1.2, Qt::white));
        p.setBrush(Qt::black);
        p.drawPolygon(up);
        p.drawPolygon(down);
    });
    return {QStringLiteral("sortcol.cur"), img, QPoint(1, 1)};
}

} // namespace art
