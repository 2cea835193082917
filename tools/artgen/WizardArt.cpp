// Wizard step pictures and the about/splash pictures. A step picture shows
// the wizard's colour band with its name, a large motif for the step and the
// step's name, so each step is recognisable at a glance.

#include "Art.h"
#include "Catalog.h"

#include <QLinearGradient>
#include <QMap>

namespace art {

namespace {

// wizardPicture places its parts by fixed numbers for this size: the band ends at 36, the motif
// square runs from 54 to 174 and the caption from 190 to 226. A change here means moving those
// too.
constexpr int kWizardWidth = 160;
constexpr int kWizardHeight = 240;

struct Family {
    QString title;
    QColor color;
};

// Looks up a lower-case prefix; the map is built on the first call and kept. An unknown prefix
// gives an empty title and grey, so a picture still comes out.
Family familyOf(const QString& prefix)
{
    static const QMap<QString, Family> families = {
        {"ni", {"Item", colors::teal}},
        {"loc", {"Location", colors::blue}},
        {"tr", {"Transfer", colors::orange}},
        {"fi", {"File Index", colors::purple}},
        {"il", {"Item List", colors::green}},
        {"rw", {"Retention", QColor(0xa8, 0x4b, 0x2e)}},
        {"la", {"Labels", QColor(0xc2, 0x3f, 0x86)}},
    };
    return families.value(prefix, Family{QString(), colors::grey});
}

// The caption depends on the step alone, except for type, which is settled before the map: tr
// gives Move or Copy, other prefixes give Kind. A step missing from the map is shown under its own
// name.
QString stepTitle(const QString& prefix, const QString& step)
{
    if (step == "type")
        return prefix == "tr" ? QStringLiteral("Move or Copy") : QStringLiteral("Kind");
    static const QMap<QString, QString> titles = {
        {"name", "Name"},           {"keyword", "Keywords"},
        {"category", "Category"},   {"actiondate", "Action Date"},
        {"capacity", "Capacity"},   {"tabs", "Browser Tab"},
        {"summary", "Summary"},     {"view", "View"},
        {"location", "Location"},   {"confirm", "Confirmation"},
        {"irange", "Item Range"},   {"sort", "Sort Order"},
        {"empty", "Empty Folders"}, {"size", "Label Size"},
        {"field", "Fields"},        {"hmany", "How Many?"},
    };
    return titles.value(step, step);
}

// Folder numbers start at 1 and both highlight ends count as lit. Each folder is a quarter of the
// width but starts only 1/6.4 of it further on, so a later one covers part of the one before. In a
// 120 wide square that is 30 against 18.75.
void numberedFolders(QPainter& p, const QRectF& r, int highlightFrom, int highlightTo)
{
    // A drawer seen from above: folder tabs numbered 1 to 6.
    for (int i = 0; i < 6; ++i) {
        const QRectF f(r.left() + i * r.width() / 6.4, r.top() + r.height() * 0.2 + i * 4, r.width() / 4,
                       r.height() * 0.55);
        const bool lit = i + 1 >= highlightFrom && i + 1 <= highlightTo;
        p.setPen(inkPen(2));
        p.setBrush(lit ? colors::manila : colors::steelLight);
        p.drawRoundedRect(f, 3, 3);
        text(p, QRectF(f.left(), f.top(), f.width(), f.height() * 0.4), QString::number(i + 1), 15);
    }
    // The red bracket appears only for a partial range. It runs from the left edge of the first
    // lit folder to the right edge of the last: for 2 to 5 in a 120 wide square, from 18.75 to
    // 105.
    if (highlightFrom > 1 || highlightTo < 6) {
        const qreal x0 = r.left() + (highlightFrom - 1) * r.width() / 6.4;
        const qreal x1 = r.left() + (highlightTo - 1) * r.width() / 6.4 + r.width() / 4;
        const qreal y = r.bottom() - 4;
        p.setPen(inkPen(3, colors::red));
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
        p.drawLine(QPointF(x0, y), QPointF(x0, y - 10));
        p.drawLine(QPointF(x1, y), QPointF(x1, y - 10));
    }
}

// Rows sit at 28, 44, 60 and 76 percent of the height. The tick's box is always 16 pixels wide,
// while the line starts 16 percent of the width after the box's left edge, so in a rectangle under
// 100 wide the two would overlap.
void summaryList(QPainter& p, const QRectF& r)
{
    page(p, r, false);
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + r.height() * (0.28 + 0.16 * i);
        check(p, QRectF(r.left() + r.width() * 0.26, y - 8, 16, 16));
        p.setPen(inkPen(3, colors::grey));
        p.drawLine(QPointF(r.left() + r.width() * 0.42, y), QPointF(r.right() - r.width() * 0.26, y));
    }
}

// Chooses the drawing by step and lets prefix vary a few of them. Later shapes cover earlier ones,
// so the order of calls within a branch decides what lies in front. An unknown step draws nothing
// and leaves only the band and the caption.
void motif(QPainter& p, const QString& prefix, const QString& step, const QRectF& r)
{
    const QRectF left(r.left(), r.top() + r.height() * 0.2, r.width() * 0.6, r.height() * 0.6);
    if (step == "name") {
        if (prefix == "loc")
            cabinet(p, r, 3, false);
        else
            folder(p, r);
        pencil(p, QRectF(r.center().x(), r.center().y(), r.width() * 0.5, r.height() * 0.5));
    } else if (step == "keyword") {
        tag(p, r.translated(0, -r.height() * 0.14), colors::green);
        tag(p, r.adjusted(r.width() * 0.2, r.height() * 0.3, 0, 0), colors::orange);
    } else if (step == "category") {
        folder(p, r.translated(0, -r.height() * 0.24), colors::green.lighter(150));
        folder(p, r, colors::blue.lighter(160));
        folder(p, r.translated(0, r.height() * 0.24), colors::manila);
    } else if (step == "actiondate") {
        calendar(p, r, true);
    } else if (step == "capacity") {
        numberedFolders(p, r, 1, 6);
    } else if (step == "tabs") {
        tabStrip(p, r);
    } else if (step == "summary") {
        summaryList(p, r);
    } else if (step == "type" && prefix == "tr") {
        // The tr case has to stand before the plain type branch, which would otherwise catch it.
        // The upper pair with the arrow shows moving, the lower pair with the plus shows copying.
        folder(p, QRectF(r.left(), r.top(), r.width() * 0.45, r.height() * 0.45));
        folder(p, QRectF(r.center().x() + 4, r.top(), r.width() * 0.45, r.height() * 0.45));
        arrow(p, QPointF(r.left() + r.width() * 0.32, r.top() + r.height() * 0.26),
              QPointF(r.right() - r.width() * 0.32, r.top() + r.height() * 0.26), colors::orange, 9);
        folder(p, QRectF(r.left(), r.center().y(), r.width() * 0.45, r.height() * 0.45));
        folder(p, QRectF(r.center().x() + 4, r.center().y(), r.width() * 0.45, r.height() * 0.45));
        plus(p, QRectF(r.center().x() - 10, r.center().y() + r.height() * 0.14, 20, 20), colors::green);
    } else if (step == "type") {
        cabinet(p, left.translated(-r.width() * 0.06, -r.height() * 0.1), 3, false);
        page(p, QRectF(r.center().x(), r.center().y() - 8, r.width() * 0.45, r.height() * 0.5));
    } else if (step == "view") {
        gridWindow(p, r);
    } else if (step == "location") {
        cabinet(p, r, 3, true);
        if (prefix == "tr")
            arrow(p, QPointF(r.left() - 8, r.center().y()), QPointF(r.left() + r.width() * 0.3, r.center().y()),
                  colors::orange, 12);
    } else if (step == "confirm") {
        folder(p, r);
        check(p, r.adjusted(r.width() * 0.2, r.height() * 0.15, 0, 0));
    } else if (step == "irange") {
        numberedFolders(p, r, 2, 5);
    } else if (step == "sort") {
        text(p, QRectF(r.left(), r.top(), r.width() * 0.5, r.height() * 0.4), QStringLiteral("A"), 44);
        text(p, QRectF(r.left(), r.bottom() - r.height() * 0.4, r.width() * 0.5, r.height() * 0.4), QStringLiteral("Z"),
             44);
        arrow(p, QPointF(r.right() - r.width() * 0.25, r.top() + 8),
              QPointF(r.right() - r.width() * 0.25, r.bottom() - 8), colors::blue, 16);
    } else if (step == "empty") {
        openFolder(p, r);
    } else if (step == "size") {
        labelSheet(p, r);
    } else if (step == "field") {
        label(p, QRectF(r.left(), r.top() + r.height() * 0.2, r.width(), r.height() * 0.6), 3);
    } else if (step == "hmany") {
        // Counts down so that the label at the top left, i = 0, is painted last and lies in front;
        // each one behind sits 10 further right and 14 lower.
        for (int i = 2; i >= 0; --i)
            label(p, QRectF(r.left() + i * 10, r.top() + r.height() * 0.2 + i * 14, r.width() * 0.8, r.height() * 0.45),
                  2);
    }
}

} // namespace

// Everything is derived from the file name, and an unknown name still yields a picture. The
// painting order matters: the gradient covers the whole image first, then come band, motif and
// caption, and the frame goes over them last.
QImage wizardPicture(const QString& fileName)
{
    // LA_hmany.bmp becomes la_hmany, then la and hmany. The lower case is what lets FI, IL, RW and
    // LA match the keys in familyOf. A name without an underscore gives an empty step, so neither
    // motif nor caption appears.
    const QString base = fileName.section('.', 0, 0).toLower();
    const QString prefix = base.section('_', 0, 0);
    const QString step = base.section('_', 1);
    const Family family = familyOf(prefix);

    QImage img(kWizardWidth, kWizardHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient bg(0, 0, 0, kWizardHeight);
    bg.setColorAt(0, family.color.lighter(185));
    bg.setColorAt(1, Qt::white);
    p.fillRect(img.rect(), bg);
    p.fillRect(QRect(0, 0, kWizardWidth, 36), family.color);
    text(p, QRectF(0, 0, kWizardWidth, 36), family.title, 16, Qt::white);
    motif(p, prefix, step, QRectF(20, 54, 120, 120));
    text(p, QRectF(4, 190, kWizardWidth - 8, 36), stepTitle(prefix, step), 17, colors::ink);
    p.setPen(QPen(family.color.darker(130), 2));
    p.setBrush(Qt::NoBrush);
    // A 2 pixel pen is centred on its line, so an inset of 1 keeps the whole stroke inside the
    // image.
    p.drawRect(QRectF(1, 1, kWizardWidth - 2, kWizardHeight - 2));
    return img;
}

QList<WizardBitmap> wizardBitmaps()
{
    // The numbers are part of the library's interface: append, never renumber.
    static const char* const names[] = {
        "ni_name.bmp",        "ni_keyword.bmp",   "ni_category.bmp", "ni_actiondate.bmp", "loc_name.bmp",
        "loc_actiondate.bmp", "loc_capacity.bmp", "loc_tabs.bmp",    "tr_type.bmp",       "tr_location.bmp",
        "tr_confirm.bmp",     "FI_location.bmp",  "FI_category.bmp", "FI_irange.bmp",     "FI_sort.bmp",
        "FI_empty.bmp",       "IL_location.bmp",  "IL_category.bmp", "IL_actiondate.bmp", "IL_irange.bmp",
        "IL_sort.bmp",        "IL_empty.bmp",     "RW_location.bmp", "RW_actiondate.bmp", "RW_irange.bmp",
        "RW_sort.bmp",        "RW_empty.bmp",     "LA_location.bmp", "LA_size.bmp",       "LA_field.bmp",
        "LA_hmany.bmp",       "loc_summary.bmp",  "loc_type.bmp",    "loc_view.bmp",
    };
    QList<WizardBitmap> list;
    // Ids follow the array order: ni_name.bmp is 101, tr_type.bmp 109 and loc_view.bmp, the last
    // of 34, is 134. A name put in between would shift the ids after it.
    int id = 101;
    for (const char* name : names) {
        const QString n = QString::fromLatin1(name);
        list.push_back({id++, n, wizardPicture(n)});
    }
    return list;
}

QImage aboutPicture()
{
    QImage img(400, 260, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe3, 0xe8, 0xee));
    // The shadow is painted before the cabinet and reaches 6 pixels below the cabinet's rectangle,
    // 236 against 230.
    p.drawEllipse(QRectF(30, 214, 140, 22));
    cabinet(p, QRectF(10, 24, 170, 206), 3, true);
    text(p, QRectF(176, 58, 214, 70), QStringLiteral("Orvane"), 54, colors::ink, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(Qt::NoPen);
    p.setBrush(colors::manila);
    p.drawRoundedRect(QRectF(180, 132, 196, 7), 3, 3);
    text(p, QRectF(180, 146, 214, 24), QStringLiteral("Filing for paper documents"), 16, colors::ink, false,
         Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(180, 170, 214, 22), QStringLiteral("at home and in the small office"), 13, colors::grey.darker(130),
         false, Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(QPen(colors::steel, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 398, 258));
    return img;
}

QImage splashPicture()
{
    // The about box writes its version lines over the lower half, so that
    // part stays plain.
    QImage img(400, 260, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, 400, 0);
    band.setColorAt(0, colors::teal);
    band.setColorAt(1, colors::blue);
    p.fillRect(QRect(0, 0, 400, 86), band);
    cabinet(p, QRectF(14, 8, 64, 72), 3, true);
    text(p, QRectF(90, 8, 300, 70), QStringLiteral("Orvane"), 44, Qt::white, true, Qt::AlignLeft | Qt::AlignVCenter);
    // Nine folders 43 apart run from 12 to 392. Their rectangles end at 266, past the 260 high
    // image, so the lower edges are cut off and the folders seem to stand in a drawer.
    for (int i = 0; i < 9; ++i) {
        p.setPen(inkPen(1.5, colors::manilaDark));
        p.setBrush(i % 3 == 1 ? colors::steelLight : colors::manila);
        p.drawRoundedRect(QRectF(12 + i * 43, 236, 36, 30), 4, 4);
    }
    p.setPen(QPen(colors::steel, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 398, 258));
    return img;
}

} // namespace art
