#pragma once
// Container labels: the sizes the label wizard offers, the sheets they print
// on (one table of stock geometry), the label statement, and the layout of one
// label per row of ReportTable, across then down the sheet. A label template
// is a report template whose <report> names its stock (labels="5267"); its
// columns are the lines of each label, top to bottom.

#include "data/query/clsQuery.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace ov {

// One label sheet, in inches on US Letter from the paper's top left corner.
struct LabelStock {
    QString name; // as a label template names it: "5267"
    int across = 1;
    int down = 1;
    double width = 1; // one label
    double height = 1;
    double left = 0; // the first label's top left corner
    double top = 0;
    double pitchAcross = 1; // from one label's corner to the next one's
    double pitchDown = 1;
    double maxPoints = 10; // the text's size, shrunk down to minPoints to fit
    double minPoints = 6;

    int perSheet() const { return across * down; }
    // The label at index (0 upward, across then down) of a sheet, in inches.
    QRectF labelRect(int index) const;
};

const QList<LabelStock>& LabelStocks();
// The stock of that name, or null.
const LabelStock* FindLabelStock(const QString& name);

// The label sizes in the order they are offered.
struct LabelSize {
    QString text;
    QString templateWithName; // the template when the item name is printed
    QString templateWithoutName; // ... and when it is not
    bool nameLengthFromSetting = false; // else the names stay whole
    QString stock; // the sheet both templates print on
};
const QList<LabelSize>& LabelSizes();

// Clears the list and adds the texts of the label sizes in their order.
void FillLabelSizeList(QStringList& list);

inline constexpr int kWholeItemName = 1000;
inline constexpr int kDefaultLabelNameLength = 15;

// [Reports] MaxItemNameLength67 when it is a number above 0, else 15.
int LabelNameLengthSetting();

// The template and the item name length for a size's text (capitals or not);
// false for a text that is not a label size.
bool LabelTemplateFor(const QString& sizeText, bool withName, QString& templateName, int& nameLength);

// The label statement: one row per container of the location (empty ones
// too), in container order; first and last bound the numbers unless
// allContainers.
clsQuery LabelQuery(int locID, bool withLocation, bool withNumber, bool withName, bool allContainers, int first,
                    int last, int nameLength);

// What a user may add to a sheet: where the first free label is on a partly
// used sheet, a shift of everything (per stock, for a printer that does not
// feed true), and each label's outline.
struct LabelOptions {
    int startRow = 1;
    int startColumn = 1;
    double offsetAcrossMm = 0;
    double offsetDownMm = 0;
    bool outlines = false;
};

// The options as named report values, and back. The defaults give no values,
// so a plain run has the formulas it always had.
QStringList LabelFormulas(const LabelOptions& options);
LabelOptions LabelOptionsFrom(const QHash<QString, QString>& values);

// The alignment offsets kept for a template ([Reports] LabelOffset_<name>,
// "across,down" in millimetres), and the writing of them.
void ReadLabelOffsets(const QString& templateName, LabelOptions& options);
bool WriteLabelOffsets(const QString& templateName, const LabelOptions& options);

// Lays out the labels of a label template: every row one label, the text of
// its non-empty columns fitted inside the label (smaller type down to the
// stock's least size, then shortened with an ellipsis). With no rows the
// page holds the template's empty text, or only outlines when they are asked
// for (the alignment page). Fails for an unknown stock or a missing field.
bool LayoutLabels(const ReportTemplate& tpl, const ReportData& data, const QHash<QString, QString>& values,
                  ReportPages& out, QString& error);

// The page that shows every label's outline of a stock, nothing else.
ReportPages LabelAlignmentPage(const LabelStock& stock, const LabelOptions& options);

// The labels straight into a PDF file, without a window (the command line):
// the statement, the report database, the template from the report
// directory and the sheet. False with the reason (10026's text when no field
// is chosen).
bool WriteLabelsPdf(const QString& pdfPath, int locID, const QString& templateName, bool withLocation, bool withNumber,
                    bool withName, bool allContainers, int first, int last, int nameLength, const LabelOptions& options,
                    QString& error);

} // namespace ov
