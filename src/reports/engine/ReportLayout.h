#pragma once
// The pages of a report: one layout pass places every text of every page (in
// 1/1200 inch from the paper's top left corner), and one paint routine draws
// a page onto any paged device, so the preview, a printer and a PDF show the
// same pages. Texts are wrapped or shortened to their column in the layout,
// so they never run into each other.

#include "reports/engine/ReportData.h"
#include "reports/engine/ReportTemplate.h"

#include <QDate>
#include <QFont>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace ov {

inline constexpr double kReportDotsPerInch = 1200;

enum class ReportFont : quint8 { Body, Bold, Title, Small, Italic };

// One line of text at its baseline.
struct ReportText {
    QPointF baseline;
    QString text;
    ReportFont font = ReportFont::Body;
    int pixelSize = 0; // in dots; 0: the font's own size
};

struct ReportPage {
    QList<ReportText> texts;
    QList<QLineF> rules;
};

struct ReportPages {
    QSizeF paper; // in dots
    QList<ReportPage> pages;
};

// The font of a text, sized in dots.
QFont ReportFontOf(ReportFont font);
// How far a text of the page reaches, in dots.
double ReportTextWidth(const ReportText& text);

// The page every report takes when no printer gives one: Letter where the
// locale measures in inches, else A4; portrait.
QPageLayout DefaultReportPageLayout();

// The text a column shows for a value (its format applied).
QString FormatReportValue(const QVariant& value, const QString& format);

// Lays out every row. values are the named texts (DATABASE, SUBTITLE); the
// print date goes into each page footer. Fails (with a message naming the
// template's line) when a column or group names a field ReportTable lacks.
bool LayoutReport(const ReportTemplate& tpl, const ReportData& data, const QHash<QString, QString>& values,
                  const QPageLayout& pageLayout, const QDate& printDate, ReportPages& out, QString& error);

// Draws one page with the painter active on device (a printer, a PDF writer
// or the preview's printer), whatever its resolution and margins.
void PaintReportPage(QPainter& painter, const QPagedPaintDevice& device, const ReportPages& pages, int index);

// Every page onto the device, one after another; false when the device
// cannot be painted on.
bool RenderReport(QPagedPaintDevice& device, const ReportPages& pages);

// The pages as a PDF file (fonts embedded); false when it cannot be written.
bool WriteReportPdf(const QString& path, const ReportPages& pages, const QPageLayout& pageLayout, const QString& title);
// The same onto an open device (a file saved only once whole).
bool WriteReportPdf(QIODevice& device, const ReportPages& pages, const QPageLayout& pageLayout, const QString& title);

} // namespace ov
