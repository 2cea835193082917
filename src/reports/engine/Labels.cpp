/*
 * Lays out container labels on Letter sheets and supplies what leads up to that: the stock and
 * size tables, the query, and the options as formulas and settings. A size text chosen by the user
 * leads to a template, the template names a stock, and the stock gives the label rectangles.
 * LabelFormulas writes the options as text for the report run and LabelOptionsFrom reads them
 * back. LayoutLabels then passes the rows to LabelLayouter, which takes the labels in order and
 * fits the text of each. WriteLabelsPdf runs the whole chain without a window.
 */
#include "reports/engine/Labels.h"

#include "common/Messages.h"
#include "common/Settings.h"
#include "reports/engine/CreateReportTable.h"
#include "reports/engine/ReportFiles.h"
#include "reports/engine/ReportJob.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QTextLayout>

#include <cmath>

namespace ov {
namespace {

// Positions and font sizes are worked out in report dots; stock measures come in inches, offsets
// in millimetres and type sizes in points.
constexpr double kDotsPerPoint = kReportDotsPerInch / 72.0;
constexpr double kDotsPerMm = kReportDotsPerInch / 25.4;
// The text keeps clear of a label's edges: die cuts wander a little.
constexpr double kPadAcross = 0.06; // inches
constexpr double kPadDown = 0.03;
constexpr double kPointStep = 0.5;
constexpr double kLetterWidth = 8.5;
constexpr double kLetterHeight = 11;

const QString kStartRow = QStringLiteral("LABELSTARTROW");
const QString kStartColumn = QStringLiteral("LABELSTARTCOLUMN");
const QString kOffsetAcross = QStringLiteral("LABELOFFSETACROSS");
const QString kOffsetDown = QStringLiteral("LABELOFFSETDOWN");
const QString kOutlines = QStringLiteral("LABELOUTLINES");

// The C locale writes a decimal point whatever the user's locale. ReadLabelOffsets splits at the
// comma, so a decimal comma would break a stored pair such as 1.5,-2.
QString number(double value)
{
    return QLocale::c().toString(value, 'g', 6);
}

// Reads what number() writes. An empty or unreadable text, an infinity or a NaN gives the
// fallback.
double numberOf(const QString& text, double fallback)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? v : fallback;
}

// Sized in pixels rather than points, with one pixel standing for one report dot, so the font
// metrics can be compared directly with label rectangles.
QFont labelFont(int pixelSize)
{
    QFont f = ReportFontOf(ReportFont::Body);
    f.setPixelSize(pixelSize);
    return f;
}

// Line breaks and tabs inside a value become spaces, so that only wrap() decides where a text
// breaks and one value cannot take more lines than its column allows.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text.trimmed();
}

// The lines of a text in a width, at most maxLines; fits is false when the
// text had to be shortened.
QStringList wrap(const QString& text, const QFont& font, const QFontMetricsF& fm, double width, int maxLines,
                 bool& fits)
{
    if (fm.horizontalAdvance(text) <= width)
        return {text};
    fits = false;
    if (maxLines <= 1)
        return {fm.elidedText(text, Qt::ElideRight, width)};
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where possible, but splits a single word wider than the label instead
    // of letting it run over the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool cut = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Setting the width is what decides how much text the line takes; the next createLine()
        // goes on from there.
        line.setLineWidth(width);
        // The last permitted line takes everything that is left, not just what the layout gave it.
        // With maxLines 3, two lines are wrapped normally and the third holds the rest, ending in
        // an ellipsis if it is too wide.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).trimmed();
            lines << fm.elidedText(rest, Qt::ElideRight, width);
            cut = fm.horizontalAdvance(rest) > width;
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    fits = !cut;
    return lines;
}

// One field's text on a label, with the alignment its lines get and the most lines it may be
// wrapped into.
struct LabelPart {
    QString text;
    Qt::Alignment align;
    int maxLines;
};

// Hands out the labels of a stock one after another and writes texts and outlines into the pages.
// It keeps references to the stock and the pages, so both must outlive it. nextLabel() has to come
// before place(), because place() writes on the newest page and needs one to exist.
class LabelLayouter {
public:
    LabelLayouter(const LabelStock& stock, const LabelOptions& options, ReportPages& out)
        : m_stock(stock), m_options(options), m_out(out)
    {
        m_out.paper = QSizeF(kLetterWidth * kReportDotsPerInch, kLetterHeight * kReportDotsPerInch);
        // A start position outside the stock falls back to the first row or column. On a stock
        // four across, row 3 and column 2 give index (3 - 1) * 4 + 1 = 9, the tenth label.
        const int row = options.startRow >= 1 && options.startRow <= stock.down ? options.startRow : 1;
        const int column = options.startColumn >= 1 && options.startColumn <= stock.across ? options.startColumn : 1;
        m_next = (row - 1) * stock.across + (column - 1);
    }

    // The label the next row goes on, in dots, with a new sheet when the
    // last one is full.
    QRectF nextLabel()
    {
        // The first sheet begins at the start position, which stands for labels already used up.
        // Every further sheet begins at its first label, so the index is reset only from the
        // second page on.
        if (m_out.pages.isEmpty() || m_next >= m_stock.perSheet()) {
            newSheet();
            if (m_out.pages.size() > 1)
                m_next = 0;
        }
        return labelDots(m_next++);
    }

    // Adds a page and, if wanted, draws four lines around every label, including those before the
    // start position. Outlines are drawn with the sheet, so they do not depend on how many rows
    // follow.
    void newSheet()
    {
        m_out.pages << ReportPage();
        if (m_options.outlines)
            for (int i = 0; i < m_stock.perSheet(); ++i) {
                const QRectF r = labelDots(i);
                m_out.pages.last().rules << QLineF(r.topLeft(), r.topRight()) << QLineF(r.topRight(), r.bottomRight())
                                         << QLineF(r.bottomRight(), r.bottomLeft())
                                         << QLineF(r.bottomLeft(), r.topLeft());
            }
    }

    // Tries type sizes from the stock's largest downwards, wrapping all parts afresh at each one.
    // If no size is accepted, the lines and pixel size of the smallest remain and the surplus is
    // cut off below.
    void place(const QRectF& label, const QList<LabelPart>& parts)
    {
        const QRectF area = label.adjusted(kPadAcross * kReportDotsPerInch, kPadDown * kReportDotsPerInch,
                                           -kPadAcross * kReportDotsPerInch, -kPadDown * kReportDotsPerInch);
        struct Line {
            QString text;
            Qt::Alignment align;
        };
        QList<Line> lines;
        int pixels = 0;
        // The largest size at which every text fits whole; at the least size
        // the texts are shortened and the lines below the label dropped.
        for (double points = m_stock.maxPoints; points >= m_stock.minPoints - 1e-9; points -= kPointStep) {
            // A pixel size must be above zero for Qt to accept it.
            pixels = qMax(1, int(std::lround(points * kDotsPerPoint)));
            const QFont font = labelFont(pixels);
            const QFontMetricsF fm(font);
            bool fits = true;
            lines.clear();
            for (const LabelPart& p : parts)
                for (const QString& l : wrap(p.text, font, fm, area.width(), p.maxLines, fits))
                    lines << Line{l, p.align};
            if (fits && lines.size() * fm.height() <= area.height())
                break;
        }
        // The fonts made in the loop are gone by now, so the chosen size is built again.
        const QFont font = labelFont(pixels);
        const QFontMetricsF fm(font);
        // At least one line is kept even on a label lower than the type. The tolerance lets a
        // quotient of 2.9999999999 count as three lines.
        const int room = qMax(1, int(std::floor(area.height() / fm.height() + 1e-9)));
        if (lines.size() > room) {
            lines.resize(room);
            Line& last = lines.last();
            // An ellipsis is added even if the last kept line is short, to show that lines after
            // it were dropped. Eliding again keeps the result within the width.
            last.text = fm.elidedText(last.text + QStringLiteral(" \u2026"), Qt::ElideRight, area.width());
        }
        // The block of lines stands in the middle of the label.
        double y = area.top() + (area.height() - lines.size() * fm.height()) / 2 + fm.ascent();
        ReportPage& page = m_out.pages.last();
        for (const Line& l : lines) {
            const double advance = fm.horizontalAdvance(l.text);
            double x = area.left();
            if (l.align & Qt::AlignRight)
                x = area.right() - advance;
            else if (l.align & Qt::AlignHCenter)
                x = area.left() + (area.width() - advance) / 2;
            // The point is the left end of the baseline: y started one ascent below the top of the
            // block.
            ReportText t{QPointF(x, y), l.text, ReportFont::Body};
            // The size goes with each text, since neighbouring labels can end up with different
            // sizes.
            t.pixelSize = pixels;
            page.texts << t;
            y += fm.height();
        }
    }

private:
    // Turns a label's rectangle from inches into dots and adds the alignment offsets. These move
    // the label without resizing it: 25.4 mm across shifts it by exactly one inch. Outlines and
    // texts both come through here and therefore move together.
    QRectF labelDots(int index) const
    {
        const QRectF r = m_stock.labelRect(index);
        return QRectF(r.left() * kReportDotsPerInch + m_options.offsetAcrossMm * kDotsPerMm,
                      r.top() * kReportDotsPerInch + m_options.offsetDownMm * kDotsPerMm,
                      r.width() * kReportDotsPerInch, r.height() * kReportDotsPerInch);
    }

    const LabelStock& m_stock;
    LabelOptions m_options;
    ReportPages& m_out;
    // Index of the next free label on the current sheet, counted row by row from zero.
    int m_next = 0;
};

} // namespace

// Counts from the left along each row, then down. Index 9 on stock 5267 is column 1 of row 2, both
// from zero: 0.28125 + 2.0625 = 2.34375 inches from the left and 0.5 + 2 * 0.5 = 1.5 inches from
// the top. No check is made that the index lies on the sheet.
QRectF LabelStock::labelRect(int index) const
{
    const int column = index % across;
    const int row = index / across;
    return QRectF(left + column * pitchAcross, top + row * pitchDown, width, height);
}

const QList<LabelStock>& LabelStocks()
{
    // The tab inserts are measured from the printed sheets: strips of the
    // cut's width, half an inch high, in rows half an inch apart.
    static const QList<LabelStock> stocks = {
        {QStringLiteral("5267"), 4, 20, 1.75, 0.5, 0.28125, 0.5, 2.0625, 0.5, 9, 5},
        {QStringLiteral("5066"), 2, 15, 3.4375, 2.0 / 3.0, 0.53125, 0.5, 4.0, 2.0 / 3.0, 11, 6},
        {QStringLiteral("11136"), 4, 20, 2.0, 0.5, 0.25, 0.5, 2.0, 0.5, 9, 5},
        {QStringLiteral("11137"), 2, 20, 3.5, 0.5, 0.5, 0.5, 4.0, 0.5, 10, 5},
    };
    // The list is static, so the pointers FindLabelStock gives out stay valid while the program
    // runs.
    return stocks;
}

// Ignores case and surrounding spaces in the name; null means that no stock has it.
const LabelStock* FindLabelStock(const QString& name)
{
    for (const LabelStock& s : LabelStocks())
        if (s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The sizes offered to the user. Several products share one cut, and with it a template and a
// stock: 5167, 5267 and 8167 all use 5267. The text is also the key LabelTemplateFor searches by,
// so its double spaces matter, and a change to it must reach whatever passes the text back.
const QList<LabelSize>& LabelSizes()
{
    const QString a5267 = QStringLiteral("a5267.rpt");
    const QString a5066 = QStringLiteral("a5066.rpt");
    const QString a11136 = QStringLiteral("a11136.rpt");
    const QString a11136n = QStringLiteral("a11136-1.rpt");
    static const QList<LabelSize> sizes = {
        {QStringLiteral("Avery  5167  (1/2 x 1  3/4)"), a5267, a5267, true, QStringLiteral("5267")},
        {QStringLiteral("Avery  5267  (1/2 x 1  3/4)"), a5267, a5267, true, QStringLiteral("5267")},
        {QStringLiteral("Avery  8167  (1/2 x 1  3/4)"), a5267, a5267, true, QStringLiteral("5267")},
        {QStringLiteral("Avery  5066  (2/3 x 3  7/16)"), a5066, a5066, false, QStringLiteral("5066")},
        {QStringLiteral("Avery  5266  (2/3 x 3  7/16)"), a5066, a5066, false, QStringLiteral("5066")},
        {QStringLiteral("Avery  5366  (2/3 x 3  7/16)"), a5066, a5066, false, QStringLiteral("5066")},
        {QStringLiteral("Avery  5766  (2/3 x 3  7/16)"), a5066, a5066, false, QStringLiteral("5066")},
        {QStringLiteral("Avery  5866  (2/3 x 3  7/16)"), a5066, a5066, false, QStringLiteral("5066")},
        {QStringLiteral("Avery  5966  (2/3 x 3  7/16)"), a5066, a5066, false, QStringLiteral("5066")},
        {QStringLiteral("Avery  8166  (2/3 x 3  7/16)"), a5066, a5066, false, QStringLiteral("5066")},
        {QStringLiteral("Avery  8366  (2/3 x 3  7/16)"), a5066, a5066, false, QStringLiteral("5066")},
        {QStringLiteral("Avery 11136 (1/5 cut, 2\" Worksavers)"), a11136, a11136n, false, QStringLiteral("11136")},
        {QStringLiteral("Avery 11137 (1/3 cut, 3 1/2\" Worksavers)"), QStringLiteral("a11137.rpt"),
         QStringLiteral("a11137-1.rpt"), false, QStringLiteral("11137")},
        {QStringLiteral("Pendaflex 1/5 cut, 2\" Laser Inserts"), a11136, a11136n, false, QStringLiteral("11136")},
    };
    return sizes;
}

void FillLabelSizeList(QStringList& list)
{
    list.clear();
    for (const LabelSize& s : LabelSizes())
        list << s.text;
}

// The greatest length of an item name on sizes that take it from the settings. Fractions are cut
// off, so 30.7 gives 30; text that is no number, or a value below 1, gives the default.
int LabelNameLengthSetting()
{
    double value = 0;
    if (!IsNumericText(ReadIni(QStringLiteral("Reports"), QStringLiteral("MaxItemNameLength67")), &value))
        return kDefaultLabelNameLength;
    // A length of none or below would print no names, or make Left() fail.
    if (value < 1)
        return kDefaultLabelNameLength;
    // Capped while still a double, because a huge number would not fit an int.
    return int(qMin(value, double(kWholeItemName)));
}

// Finds the template and name length for a size text, ignoring case. When the text is unknown it
// returns false and leaves both outputs as they were.
bool LabelTemplateFor(const QString& sizeText, bool withName, QString& templateName, int& nameLength)
{
    const QString wanted = sizeText.toUpper();
    for (const LabelSize& s : LabelSizes()) {
        if (s.text.toUpper() != wanted)
            continue;
        templateName = withName ? s.templateWithName : s.templateWithoutName;
        nameLength = s.nameLengthFromSetting ? LabelNameLengthSetting() : kWholeItemName;
        return true;
    }
    return false;
}

// Selects one row per container of the location, in the order the labels are filled. The inner
// join leaves out items whose location has no record. Both ends of the number range are included,
// and a first above last selects nothing.
clsQuery LabelQuery(int locID, bool withLocation, bool withNumber, bool withName, bool allContainers, int first,
                    int last, int nameLength)
{
    clsQuery q;
    q.Clear();
    // A field that is not wanted is selected as Null under the same name instead of being left
    // out. LayoutLabels refuses a table that lacks a column of the template, whereas a Null merely
    // takes no line on the label.
    q.FieldList << (withLocation ? QStringLiteral("Locations.LocName") : QStringLiteral("Null As LocName"));
    q.FieldList << (withNumber ? QStringLiteral("Items.TextItemID") : QStringLiteral("Null as TextItemID"));
    q.FieldList << (withName ? QStringLiteral("Left(Items.ItemName,") + QString::number(nameLength)
                                   + QStringLiteral(") as ItemName")
                             : QStringLiteral("Null As ItemName"));
    q.FromClause = QStringLiteral("FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID ");
    if (allContainers)
        q.WhereClause = QStringLiteral("WHERE Items.LocID=") + QString::number(locID);
    else
        q.WhereClause = QStringLiteral("WHERE Items.LocID=") + QString::number(locID)
                        + QStringLiteral(" AND Items.NumItemID >=") + QString::number(first)
                        + QStringLiteral(" AND Items.NumItemID <= ") + QString::number(last);
    // Sorted by the numeric ID, although the label prints the text one.
    q.OrderList << QStringLiteral("Items.NumItemID");
    q.OrderDirList << QStringLiteral("ASC");
    return q;
}

// Writes only options that differ from the defaults, in the form LABELSTARTROW="3". Plain options
// give an empty list, and LabelOptionsFrom fills in what is left out.
QStringList LabelFormulas(const LabelOptions& options)
{
    const LabelOptions plain;
    QStringList formulas;
    auto add = [&](const QString& name, const QString& value) {
        formulas << name + QStringLiteral("=\"") + value + QLatin1Char('"');
    };
    if (options.startRow != plain.startRow)
        add(kStartRow, QString::number(options.startRow));
    if (options.startColumn != plain.startColumn)
        add(kStartColumn, QString::number(options.startColumn));
    if (options.offsetAcrossMm != 0)
        add(kOffsetAcross, number(options.offsetAcrossMm));
    if (options.offsetDownMm != 0)
        add(kOffsetDown, number(options.offsetDownMm));
    if (options.outlines)
        add(kOutlines, QStringLiteral("1"));
    return formulas;
}

// The counterpart of LabelFormulas; a missing or unreadable value gives row 1, column 1 or offset
// 0. The start position is not checked against the sheet here, because only LabelLayouter knows
// the stock.
LabelOptions LabelOptionsFrom(const QHash<QString, QString>& values)
{
    LabelOptions o;
    o.startRow = int(numberOf(values.value(kStartRow), 1));
    o.startColumn = int(numberOf(values.value(kStartColumn), 1));
    // More than a few centimetres is no alignment but a typing slip.
    o.offsetAcrossMm = qBound(-50.0, numberOf(values.value(kOffsetAcross), 0), 50.0);
    // An offset of 80 is taken as 50, and -80 as -50.
    o.offsetDownMm = qBound(-50.0, numberOf(values.value(kOffsetDown), 0), 50.0);
    o.outlines = values.value(kOutlines) == QLatin1String("1");
    return o;
}

namespace {
// Builds the settings key from the bare template name: a5267.rpt in any directory gives
// LabelOffset_a5267. Sizes that share a template therefore share their offsets, while a11136 and
// a11136-1 keep separate ones.
QString offsetKey(const QString& templateName)
{
    QString base = QFileInfo(templateName).fileName();
    if (base.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        base.chop(4);
    return QStringLiteral("LabelOffset_") + base;
}
} // namespace

// Changes only the two offsets and leaves the other options alone. The setting must have exactly
// two parts, across and then down; anything else sets both to 0, and one unreadable part becomes 0
// by itself.
void ReadLabelOffsets(const QString& templateName, LabelOptions& options)
{
    const QStringList parts = ReadIni(QStringLiteral("Reports"), offsetKey(templateName)).split(QLatin1Char(','));
    options.offsetAcrossMm = parts.size() == 2 ? qBound(-50.0, numberOf(parts.at(0), 0), 50.0) : 0;
    options.offsetDownMm = parts.size() == 2 ? qBound(-50.0, numberOf(parts.at(1), 0), 50.0) : 0;
}

// Stores the values as given; the limit of 50 mm is applied when they are read.
bool WriteLabelOffsets(const QString& templateName, const LabelOptions& options)
{
    return WriteIni(QStringLiteral("Reports"), offsetKey(templateName),
                    number(options.offsetAcrossMm) + QLatin1Char(',') + number(options.offsetDownMm));
}

// Lays out one label per row of the report table. It fails with a text in error if the template's
// stock is unknown or one of its columns is missing from the table; both are checked before a
// sheet is started.
bool LayoutLabels(const ReportTemplate& tpl, const ReportData& data, const QHash<QString, QString>& values,
                  ReportPages& out, QString& error)
{
    out = ReportPages();
    const LabelStock* stock = FindLabelStock(tpl.labelStock);
    if (!stock) {
        error = QStringLiteral("The report file '%1' cannot be used: there is no label stock '%2'")
                    .arg(tpl.path, tpl.labelStock);
        return false;
    }
    // Position of each template column in the table, in template order, so the names are looked up
    // once and not for every row.
    QList<int> fields;
    for (const ReportColumn& c : tpl.columns) {
        const int i = data.columnIndex(c.field);
        if (i < 0) {
            error = QStringLiteral("The report file '%1' cannot be used: line %2: the report table has no field '%3'")
                        .arg(tpl.path)
                        .arg(c.line)
                        .arg(c.field);
            return false;
        }
        fields << i;
    }
    const LabelOptions options = LabelOptionsFrom(values);
    LabelLayouter layouter(*stock, options, out);
    // Without rows there is still one sheet. With outlines on it stays free of text, which makes
    // it the alignment page; otherwise the template's text for an empty report goes on the start
    // label.
    if (data.rows.isEmpty()) {
        const QRectF label = layouter.nextLabel();
        if (!options.outlines)
            layouter.place(label, {LabelPart{tpl.emptyText, Qt::AlignLeft, 3}});
        return true;
    }
    for (const QVariantList& row : data.rows) {
        QList<LabelPart> parts;
        for (int i = 0; i < tpl.columns.size(); ++i) {
            const ReportColumn& c = tpl.columns.at(i);
            // A field left off the label is Null: it takes no line.
            const QString text = oneLine(FormatReportValue(row.value(fields.at(i)), c.format));
            if (!text.isEmpty())
                parts << LabelPart{text, c.align, c.maxLines};
        }
        // The label is taken even if every field of the row is empty, so such a container leaves a
        // blank label and the count stays in step with the rows.
        const QRectF label = layouter.nextLabel();
        if (!parts.isEmpty())
            layouter.place(label, parts);
    }
    return true;
}

// Gives one sheet of outlines directly from the stock, without template or report database. The
// offsets apply, but the start position has no effect.
ReportPages LabelAlignmentPage(const LabelStock& stock, const LabelOptions& options)
{
    ReportPages pages;
    LabelOptions o = options;
    o.outlines = true;
    LabelLayouter(stock, o, pages).newSheet();
    return pages;
}

// Takes the same steps as the preview but returns failures in error and writes a file. It replaces
// the contents of the report database just as a preview does.
bool WriteLabelsPdf(const QString& pdfPath, int locID, const QString& templateName, bool withLocation, bool withNumber,
                    bool withName, bool allContainers, int first, int last, int nameLength, const LabelOptions& options,
                    QString& error)
{
    if (!withLocation && !withNumber && !withName) {
        error = LoadText(10026);
        return false;
    }
    clsQuery query = LabelQuery(locID, withLocation, withNumber, withName, allContainers, first, last, nameLength);
    if (!CreateReportTable(query)) {
        error = QStringLiteral("The report database could not be made.");
        return false;
    }
    // A job of its own rather than the shared control, so no formulas have to be cleared
    // afterwards.
    ReportJob job;
    job.ReportFileName = ReportTemplatePath(templateName);
    job.DataFile = ReportDatabasePath();
    job.WindowTitle = QStringLiteral("Orvane Report - Labels");
    job.Formulas = QStringList{QString(), QString()} + LabelFormulas(options);
    LoadedReport report;
    if (LoadReport(job, report, error) != 0)
        return false;
    ReportPages pages;
    if (!LayoutLabels(report.tpl, report.data, report.values, pages, error))
        return false;
    // The same Letter paper that LabelLayouter lays out on, upright and without margins, whatever
    // page the printer is set to.
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    if (!WriteReportPdf(pdfPath, pages, letter, job.WindowTitle)) {
        error = QStringLiteral("The file '%1' cannot be written.").arg(pdfPath);
        return false;
    }
    return true;
}

} // namespace ov
