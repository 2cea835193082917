/*
 * Turns a template, its rows and the named values into pages of placed texts and rules, and paints
 * those pages on a device or into a PDF. Layout and painting share one set of fonts and one unit,
 * dots from the paper's corner, so what was measured to fit also fits when drawn. Label templates
 * go to LayoutLabels; for others a Layouter resolves the fields, places the columns, orders the
 * rows and then moves m_y down the page, opening a new page when a block does not fit. Page
 * footers come last, once the page count is known.
 */
#include "reports/engine/ReportLayout.h"

#include "base/DateText.h"
#include "reports/engine/Labels.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <numeric>

namespace ov {
namespace {

// A point is 1/72 inch; page sizes and margins arrive in points and are turned into dots with
// this.
constexpr double kDotsPerPoint = kReportDotsPerInch / 72.0;
constexpr double kMinMargin = kReportDotsPerInch / 2; // half an inch on every side
constexpr double kColumnGap = kReportDotsPerInch / 12;
constexpr double kGroupGap = kReportDotsPerInch / 16;

QFont makeFont(ReportFont which)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a PDF reader copies and searches the letters as typed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    double points = 9;
    switch (which) {
    case ReportFont::Body: break;
    case ReportFont::Bold: f.setBold(true); break;
    case ReportFont::Title:
        points = 14;
        f.setBold(true);
        break;
    case ReportFont::Small: points = 8; break;
    case ReportFont::Italic: f.setItalic(true); break;
    }
    // A pixel size ties the font to the layout's dots; a point size would depend on the resolution
    // of the device it is measured or drawn on.
    f.setPixelSize(qRound(points * kDotsPerPoint));
    return f;
}

// The fonts and their metrics, made once.
struct Fonts {
    // Both arrays are indexed by the value of ReportFont, so the order in the constructor must be
    // that of the enum. font must stay declared before metrics, which are built from it.
    std::array<QFont, 5> font;
    std::array<QFontMetricsF, 5> metrics;

    Fonts()
        : font{makeFont(ReportFont::Body), makeFont(ReportFont::Bold), makeFont(ReportFont::Title),
               makeFont(ReportFont::Small), makeFont(ReportFont::Italic)},
          metrics{QFontMetricsF(font[0]), QFontMetricsF(font[1]), QFontMetricsF(font[2]), QFontMetricsF(font[3]),
                  QFontMetricsF(font[4])}
    { }
    const QFont& operator[](ReportFont f) const { return font[size_t(f)]; }
    const QFontMetricsF& fm(ReportFont f) const { return metrics[size_t(f)]; }
    double lineHeight(ReportFont f) const { return fm(f).height() * 1.15; }
};

// Built at the first call rather than at program start, since Qt needs its application object
// before fonts can be used.
const Fonts& fonts()
{
    static const Fonts f;
    return f;
}

// One line, the text free of line breaks and tabs.
QString flatten(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

// The lines a text takes in a width: wrapped at words (or anywhere in a word
// too long for the line) into at most maxLines, the last one shortened with
// an ellipsis when the text goes on.
QStringList fitText(const QString& raw, ReportFont font, double width, int maxLines)
{
    const QFontMetricsF& fm = fonts().fm(font);
    const QString text = flatten(raw);
    // Text that fits whole skips the line breaking. An empty text also leaves here, as one empty
    // line, so callers can take first() of the result.
    if (fm.horizontalAdvance(text) <= width)
        return {text};
    if (maxLines <= 1)
        return {fm.elidedText(text, Qt::ElideRight, width)};
    QStringList lines;
    QTextLayout layout(text, fonts()[font]);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line takes all the text that is left, not only what fits, so that the
        // elision can see that more follows. With maxLines 2 this happens when one line is already
        // stored.
        if (lines.size() == maxLines - 1) {
            lines << fm.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

// Takes a date or date-time value as it is, else tries the stored form of the text and then the
// typed form. What cannot be read as a date comes back as its own text, so it still shows in the
// report.
QString formatDate(const QVariant& value, const QString& pattern)
{
    QDateTime dt;
    if (value.metaType().id() == QMetaType::QDateTime)
        dt = value.toDateTime();
    else if (value.metaType().id() == QMetaType::QDate)
        dt = QDateTime(value.toDate(), QTime());
    else if (auto parsed = parseStoredDateTime(value.toString()))
        dt = *parsed;
    else if (auto typed = parseDateText(value.toString()))
        dt = *typed;
    else
        return value.toString();
    if (!dt.isValid())
        return value.toString();
    // Without a pattern the time of day is dropped. A pattern goes through the C locale, so month
    // and day names are English whatever the system's language.
    return pattern.isEmpty() ? formatShortDate(dt.date()) : QLocale::c().toString(dt, pattern);
}

// Lays out one report. The template, the rows and the values are held by reference and must
// outlive it. An instance is good for one run, because resolveFields and placeColumns append to
// their lists.
class Layouter {
public:
    Layouter(const ReportTemplate& tpl, const ReportData& data, const QHash<QString, QString>& values,
             const QPageLayout& pageLayout, const QDate& printDate, ReportPages& out)
        : m_tpl(tpl), m_data(data), m_values(values), m_printDate(printDate), m_out(out)
    {
        const QRectF full = pageLayout.fullRectPoints();
        const QMarginsF margins = pageLayout.marginsPoints();
        m_out.paper = full.size() * kDotsPerPoint;
        // On each side the larger of the page layout's margin and kMinMargin counts: a quarter
        // inch becomes half an inch, a full inch stays.
        m_left = qMax(kMinMargin, margins.left() * kDotsPerPoint);
        m_right = m_out.paper.width() - qMax(kMinMargin, margins.right() * kDotsPerPoint);
        m_top = qMax(kMinMargin, margins.top() * kDotsPerPoint);
        m_bottom = m_out.paper.height() - qMax(kMinMargin, margins.bottom() * kDotsPerPoint);
    }

    // Sorts row indexes, leaving the data untouched, then walks them once: a changed key closes
    // groups from the inside out, opens the new ones from the outside in, and then the row is
    // printed. Fields are resolved first, so a missing one fails before a page is made.
    bool run(QString& error)
    {
        if (!resolveFields(error))
            return false;
        placeColumns();
        const Fonts& f = fonts();
        // The footer: a rule, then the print date and the page number.
        m_bodyBottom = m_bottom - f.lineHeight(ReportFont::Small) - kGroupGap;

        // Rows come grouped: in the order of their groups, and within a group
        // in the order the statement gave them.
        QList<int> order(m_data.rows.size());
        std::iota(order.begin(), order.end(), 0);
        if (!m_groupColumns.isEmpty())
            std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
                for (int g = 0; g < m_groupColumns.size(); ++g) {
                    const int c =
                        groupKey(m_data.rows.at(a), g).compare(groupKey(m_data.rows.at(b), g), Qt::CaseInsensitive);
                    if (c != 0)
                        return c < 0;
                }
                return false;
            });

        startPage();
        if (m_data.rows.isEmpty())
            addLine(m_tpl.emptyText, ReportFont::Italic);
        QStringList keys(m_groupColumns.size());
        QList<int> counts(m_groupColumns.size(), 0);
        for (int r = 0; r < m_data.rows.size(); ++r) {
            const QVariantList& row = m_data.rows.at(order.at(r));
            // The outermost group whose value changes closes every group inside it.
            int changed = r == 0 ? 0 : int(m_groupColumns.size());
            // Take two groups: when only the inner key differs, changed becomes 1 and the outer
            // group stays open. When no key differs, changed stays 2 and neither loop below does
            // anything. The first row has changed 0 and opens both.
            for (int g = 0; r > 0 && g < m_groupColumns.size(); ++g) {
                if (groupKey(row, g) != keys.at(g)) {
                    changed = g;
                    break;
                }
            }
            // Footers come before keys and counts are overwritten, as they print the count of the
            // group that ends.
            if (r > 0)
                for (int g = int(m_groupColumns.size()) - 1; g >= changed; --g)
                    groupFooter(g, counts[g]);
            for (int g = changed; g < m_groupColumns.size(); ++g) {
                keys[g] = groupKey(row, g);
                counts[g] = 0;
                // The first row already has a fresh page. m_pageEmpty prevents a second break when
                // an outer group has just started a page for this same row.
                if (r > 0 && m_tpl.groups.at(g).newPage && !m_pageEmpty)
                    startPage();
                groupHeader(g, keys.at(g), false);
            }
            // A row counts in every open group, so an outer footer gives the total over its inner
            // groups.
            for (int& c : counts)
                ++c;
            detailRow(row);
        }
        // No later row closes the last groups, so they are closed here, again from the inside out.
        if (!m_data.rows.isEmpty())
            for (int g = int(m_groupColumns.size()) - 1; g >= 0; --g)
                groupFooter(g, counts[g]);
        finishPages();
        return true;
    }

private:
    // Turns field names into column indexes. They are appended in template order, so m_columnIndex
    // runs parallel to the template's columns and m_groupColumns to its groups. The first missing
    // field ends the run, and the message names its line in the template.
    bool resolveFields(QString& error)
    {
        auto missing = [&](const QString& field, int line) {
            error = QStringLiteral("The report file '%1' cannot be used: line %2: the report table has no field '%3'")
                        .arg(m_tpl.path)
                        .arg(line)
                        .arg(field);
            return false;
        };
        for (const ReportColumn& c : m_tpl.columns) {
            const int i = m_data.columnIndex(c.field);
            if (i < 0)
                return missing(c.field, c.line);
            m_columnIndex << i;
        }
        for (const ReportGroup& g : m_tpl.groups) {
            const int i = m_data.columnIndex(g.field);
            if (i < 0)
                return missing(g.field, g.line);
            m_groupColumns << i;
        }
        return true;
    }

    // Template widths are shares, not lengths: columns of 1 and 3 get a quarter and three quarters
    // of the space between the margins. The gap is taken off the right of each column, and at
    // least 1 dot of width is left.
    void placeColumns()
    {
        double total = 0;
        for (const ReportColumn& c : m_tpl.columns)
            total += c.width;
        const double available = m_right - m_left;
        double x = m_left;
        for (const ReportColumn& c : m_tpl.columns) {
            const double w = available * c.width / total;
            m_columnX << x;
            m_columnWidth << qMax(1.0, w - kColumnGap);
            x += w;
        }
    }

    QString groupKey(const QVariantList& row, int g) const { return row.value(m_groupColumns.at(g)).toString(); }

    // Adds one line of text whose top is m_y; the stored point is the baseline, one ascent lower.
    // In a width of 100 a text 30 wide starts at x + 70 when aligned right and at x + 35 when
    // centred. m_y is not moved, that is left to the caller, so cells side by side can share a
    // top.
    void text(double x, double width, Qt::Alignment align, const QString& s, ReportFont font)
    {
        const QFontMetricsF& fm = fonts().fm(font);
        double left = x;
        if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double advance = fm.horizontalAdvance(s);
            left = (align & Qt::AlignRight) ? x + width - advance : x + (width - advance) / 2;
        }
        page().texts << ReportText{QPointF(left, m_y + fm.ascent()), s, font};
    }

    ReportPage& page() { return m_out.pages.last(); }

    void rule(double y) { page().rules << QLineF(m_left, y, m_right, y); }

    // Opens a page with the title, the filled header lines and the column headings. It leaves m_y
    // at the first free body line and m_pageEmpty set, which need depends on.
    void startPage()
    {
        const Fonts& f = fonts();
        m_out.pages << ReportPage();
        m_y = m_top;
        const double width = m_right - m_left;
        const QString title = fitText(FillReportText(m_tpl.title, m_values), ReportFont::Title, width, 1).first();
        text(m_left, width, Qt::AlignLeft, title, ReportFont::Title);
        m_y += f.lineHeight(ReportFont::Title);
        for (const QString& line : m_tpl.headerLines) {
            const QString filled = FillReportText(line, m_values);
            // A header line that is blank after its values are filled in takes up no height.
            if (filled.trimmed().isEmpty())
                continue;
            for (const QString& l : fitText(filled, ReportFont::Body, width, 2)) {
                text(m_left, width, Qt::AlignLeft, l, ReportFont::Body);
                m_y += f.lineHeight(ReportFont::Body);
            }
        }
        m_y += kGroupGap;
        rule(m_y);
        m_y += kGroupGap;
        // The column headings, on every page.
        int lines = 1;
        QList<QStringList> headings;
        for (int i = 0; i < m_tpl.columns.size(); ++i) {
            headings << fitText(m_tpl.columns.at(i).heading, ReportFont::Bold, m_columnWidth.at(i), 2);
            lines = qMax(lines, int(headings.last().size()));
        }
        const double lh = f.lineHeight(ReportFont::Bold);
        const double y0 = m_y;
        for (int i = 0; i < m_tpl.columns.size(); ++i) {
            // Each column starts again from the same top, since the loop below moves m_y; the
            // heading with the most lines then decides where the rule goes.
            m_y = y0;
            for (const QString& l : headings.at(i)) {
                text(m_columnX.at(i), m_columnWidth.at(i), m_tpl.columns.at(i).align, l, ReportFont::Bold);
                m_y += lh;
            }
        }
        m_y = y0 + lines * lh;
        rule(m_y);
        m_y += kGroupGap;
        m_pageEmpty = true;
    }

    // Room for h more dots on this page, else a new page (a page that holds
    // nothing yet takes it whatever its height).
    void need(double h)
    {
        if (m_y + h > m_bodyBottom && !m_pageEmpty) {
            startPage();
            // The groups that go on carry their headers over.
            const QStringList open = m_openHeaders;
            // The loop reads a copy because groupHeader cuts m_openHeaders to g + 1 entries: with
            // two groups open, repeating the first would drop the second before its turn.
            for (int g = 0; g < open.size(); ++g)
                groupHeader(g, open.at(g), true);
        }
    }

    void addLine(const QString& s, ReportFont font)
    {
        const double width = m_right - m_left;
        const QStringList lines = fitText(s, font, width, 3);
        const double lh = fonts().lineHeight(font);
        need(lines.size() * lh);
        for (const QString& l : lines) {
            text(m_left, width, Qt::AlignLeft, l, font);
            m_y += lh;
        }
        m_pageEmpty = false;
    }

    // Prints a group's header and records its key for repeating after a page break. With continued
    // set the call comes from need itself, on a page just started, so it must not ask for room
    // again.
    void groupHeader(int g, const QString& key, bool continued)
    {
        const ReportGroup& group = m_tpl.groups.at(g);
        const double lh = fonts().lineHeight(ReportFont::Bold);
        // A header stays with the first row under it.
        if (!continued && !group.header.isEmpty())
            need(kGroupGap + lh + fonts().lineHeight(ReportFont::Body));
        // The key is recorded only after need: earlier, a page break there would print this header
        // as continued and then once more as new. It is recorded even without a header text, so
        // that positions in the list stay group numbers.
        m_openHeaders.resize(g + 1);
        m_openHeaders[g] = key;
        if (group.header.isEmpty())
            return;
        // The key is added to a copy, so "value" holds this group's key here and the report's own
        // values stay unchanged.
        QHash<QString, QString> values = m_values;
        values.insert(QStringLiteral("value"), key);
        QString s = FillReportText(group.header, values);
        if (continued)
            s += QStringLiteral(" (continued)");
        if (!m_pageEmpty)
            m_y += kGroupGap;
        text(m_left, m_right - m_left, Qt::AlignLeft, fitText(s, ReportFont::Bold, m_right - m_left, 1).first(),
             ReportFont::Bold);
        m_y += lh;
        // A header alone does not fill a page: the rows still go under it.
    }

    void groupFooter(int g, int count)
    {
        // The group leaves the open headers before need runs, so a page break made for its footer
        // repeats only the headers of the groups around it. qMin keeps the list from growing.
        m_openHeaders.resize(qMin(int(m_openHeaders.size()), g));
        const ReportGroup& group = m_tpl.groups.at(g);
        if (group.footer.isEmpty())
            return;
        QHash<QString, QString> values = m_values;
        values.insert(QStringLiteral("count"), QString::number(count));
        const double lh = fonts().lineHeight(ReportFont::Italic);
        need(lh + kGroupGap);
        m_y += kGroupGap / 2;
        text(m_left, m_right - m_left, Qt::AlignLeft,
             fitText(FillReportText(group.footer, values), ReportFont::Italic, m_right - m_left, 1).first(),
             ReportFont::Italic);
        m_y += lh + kGroupGap / 2;
        m_pageEmpty = false;
    }

    // All cells are fitted before room is asked for, so a row is not split between pages. The
    // tallest cell sets the height: cells of 1, 3 and 2 lines make a row of 3.
    void detailRow(const QVariantList& row)
    {
        const double lh = fonts().lineHeight(ReportFont::Body);
        QList<QStringList> cells;
        int lines = 1;
        for (int i = 0; i < m_tpl.columns.size(); ++i) {
            const ReportColumn& c = m_tpl.columns.at(i);
            cells << fitText(FormatReportValue(row.value(m_columnIndex.at(i)), c.format), ReportFont::Body,
                             m_columnWidth.at(i), c.maxLines);
            lines = qMax(lines, int(cells.last().size()));
        }
        need(lines * lh);
        const double y0 = m_y;
        for (int i = 0; i < cells.size(); ++i) {
            // A column to write in by hand: a line to write on.
            if (m_tpl.columns.at(i).format == QLatin1String("line")) {
                // Half a descent under the baseline of the row's first line, so the rule lines up
                // with the text beside it.
                const double y =
                    y0 + fonts().fm(ReportFont::Body).ascent() + fonts().fm(ReportFont::Body).descent() / 2;
                page().rules << QLineF(m_columnX.at(i), y, m_columnX.at(i) + m_columnWidth.at(i), y);
                continue;
            }
            m_y = y0;
            for (const QString& l : cells.at(i)) {
                if (!l.isEmpty())
                    text(m_columnX.at(i), m_columnWidth.at(i), m_tpl.columns.at(i).align, l, ReportFont::Body);
                m_y += lh;
            }
        }
        m_y = y0 + lines * lh;
        m_pageEmpty = false;
    }

    // Runs after the last row because "Page 2 of 5" needs the total. The footer uses the strip
    // between m_bodyBottom and m_bottom that run set aside.
    void finishPages()
    {
        const Fonts& f = fonts();
        const int count = int(m_out.pages.size());
        const QString printed = QStringLiteral("Printed ") + formatShortDate(m_printDate);
        for (int i = 0; i < count; ++i) {
            ReportPage& p = m_out.pages[i];
            const double ruleY = m_bodyBottom + kGroupGap / 2;
            p.rules << QLineF(m_left, ruleY, m_right, ruleY);
            const double base = m_bottom - f.fm(ReportFont::Small).descent();
            p.texts << ReportText{QPointF(m_left, base), printed, ReportFont::Small};
            const QString number = QStringLiteral("Page %1 of %2").arg(i + 1).arg(count);
            p.texts << ReportText{QPointF(m_right - f.fm(ReportFont::Small).horizontalAdvance(number), base), number,
                                  ReportFont::Small};
        }
    }

    const ReportTemplate& m_tpl;
    const ReportData& m_data;
    const QHash<QString, QString>& m_values;
    QDate m_printDate;
    ReportPages& m_out;
    // m_y is the top of the next line. Body blocks are measured against m_bodyBottom, while the
    // page footer reaches down to m_bottom.
    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0, m_bodyBottom = 0, m_y = 0;
    // Stays true while a page holds only its heading and group headers; a row, a group footer or a
    // plain line clears it.
    bool m_pageEmpty = true;
    QList<int> m_columnIndex;
    QList<int> m_groupColumns;
    QList<double> m_columnX;
    QList<double> m_columnWidth;
    // The keys of the groups now open, outermost first.
    QStringList m_openHeaders;
};

} // namespace

QFont ReportFontOf(ReportFont font)
{
    return fonts()[font];
}

// A pixelSize other than 0 overrides the size of the shared font, so the text is measured with a
// resized copy; the shared metrics hold only for 0.
double ReportTextWidth(const ReportText& text)
{
    if (text.pixelSize != 0) {
        QFont font = fonts()[text.font];
        font.setPixelSize(text.pixelSize);
        return QFontMetricsF(font).horizontalAdvance(text.text);
    }
    return fonts().fm(text.font).horizontalAdvance(text.text);
}

// Letter where the system's locale uses US measures, A4 elsewhere. The margins can be zero because
// Layouter raises them to kMinMargin.
QPageLayout DefaultReportPageLayout()
{
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

// A format is a kind, with an argument after the first colon for date, number and map. Later
// colons belong to the argument, so date:hh:mm has the pattern hh:mm. An unknown or empty kind
// gives the value's plain text, and a null value is empty for every kind.
QString FormatReportValue(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return QString();
    const QString kind = format.section(QLatin1Char(':'), 0, 0);
    const QString arg = format.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("date"))
        return formatDate(value, arg);
    if (kind == QLatin1String("number")) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // Without an argument 2.5 is rounded to 3; with number:2 it becomes 2.50.
        return arg.isEmpty() ? QString::number(qRound64(d)) : QString::number(d, 'f', arg.toInt());
    }
    if (kind == QLatin1String("yesno")) {
        const QString s = value.toString();
        // A value that is not a bool is judged by its text: empty, 0 and false in any case give
        // No, anything else, such as -1, gives Yes.
        const bool on = value.metaType().id() == QMetaType::Bool
                            ? value.toBool()
                            : (s != QLatin1String("0") && !s.isEmpty()
                               && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0);
        return on ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    if (kind == QLatin1String("line"))
        return QString();
    if (kind == QLatin1String("squeeze"))
        return value.toString().simplified();
    if (kind == QLatin1String("map")) {
        const QString s = value.toString();
        // map:1=Open;2=Closed turns 2 into Closed. The match is exact, the first fitting pair
        // wins, and a value not listed is shown as it is.
        for (const QString& pair : arg.split(QLatin1Char(';'))) {
            if (pair.section(QLatin1Char('='), 0, 0) == s)
                return pair.section(QLatin1Char('='), 1);
        }
        return s;
    }
    return value.toString();
}

// For a label template the stock decides the sheet, so pageLayout and printDate play no part.
bool LayoutReport(const ReportTemplate& tpl, const ReportData& data, const QHash<QString, QString>& values,
                  const QPageLayout& pageLayout, const QDate& printDate, ReportPages& out, QString& error)
{
    out = ReportPages();
    if (!tpl.labelStock.isEmpty())
        return LayoutLabels(tpl, data, values, out, error);
    return Layouter(tpl, data, values, pageLayout, printDate, out).run(error);
}

void PaintReportPage(QPainter& painter, const QPagedPaintDevice& device, const ReportPages& pages, int index)
{
    if (index < 0 || index >= pages.pages.size())
        return;
    const ReportPage& page = pages.pages.at(index);
    const Fonts& f = fonts();
    painter.save();
    // From here on one painter unit is one layout dot, whatever the device's resolution.
    painter.scale(device.logicalDpiX() / kReportDotsPerInch, device.logicalDpiY() / kReportDotsPerInch);
    // A device with margins puts its origin at their corner; the pages are
    // laid out from the paper's corner.
    const QPageLayout layout = device.pageLayout();
    if (layout.mode() == QPageLayout::StandardMode) {
        const QMarginsF m = layout.marginsPoints();
        painter.translate(-m.left() * kReportDotsPerInch / 72.0, -m.top() * kReportDotsPerInch / 72.0);
    }
    painter.setPen(QPen(Qt::black, kReportDotsPerInch / 144.0));
    for (const QLineF& rule : page.rules)
        painter.drawLine(rule);
    // The font is set only when it changes. A text with its own pixelSize leaves current at -1, so
    // the next text sets its font again and does not inherit that size.
    int current = -1;
    for (const ReportText& t : page.texts) {
        if (int(t.font) != current || t.pixelSize != 0) {
            current = t.pixelSize != 0 ? -1 : int(t.font);
            QFont font = f[t.font];
            if (t.pixelSize != 0)
                font.setPixelSize(t.pixelSize);
            painter.setFont(font);
        }
        painter.drawText(t.baseline, t.text);
    }
    painter.restore();
}

// Beginning the painter already opens the first page, so newPage is called only before the later
// ones. A page that cannot be opened ends the run with false.
bool RenderReport(QPagedPaintDevice& device, const ReportPages& pages)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < pages.pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        PaintReportPage(painter, device, pages, i);
    }
    return painter.end();
}

namespace {

// At the layout's own resolution a dot is one device unit, and full page mode puts the origin at
// the paper's corner, so PaintReportPage shifts nothing. All of this must be set before
// RenderReport begins painting, or the first page would not have it.
bool writePdf(QPdfWriter& writer, const ReportPages& pages, const QPageLayout& pageLayout, const QString& title)
{
    writer.setResolution(int(kReportDotsPerInch));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Orvane"));
    QPageLayout full(pageLayout);
    full.setMode(QPageLayout::FullPageMode);
    full.setMargins(QMarginsF());
    writer.setPageLayout(full);
    return RenderReport(writer, pages);
}

} // namespace

bool WriteReportPdf(const QString& path, const ReportPages& pages, const QPageLayout& pageLayout, const QString& title)
{
    QPdfWriter writer(path);
    return writePdf(writer, pages, pageLayout, title);
}

bool WriteReportPdf(QIODevice& device, const ReportPages& pages, const QPageLayout& pageLayout, const QString& title)
{
    QPdfWriter writer(&device);
    return writePdf(writer, pages, pageLayout, title);
}

} // namespace ov
