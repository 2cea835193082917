#pragma once
// A report template: a small XML file naming the report's title, the lines
// under it, its detail columns and its grouping. The values of the report
// (DATABASE, SUBTITLE, ...) and of a group ({value}, {count}) are put into
// its texts where they are named in braces.
//
//   <report title="Category List">
//     <header><line>Database: {DATABASE}</line></header>
//     <group field="GroupField" footer="{count} categories"/>
//     <columns>
//       <column field="CatName" heading="Category" width="3" wrap="true"/>
//       <column field="ActionDate" heading="Action Date" width="1" format="date"/>
//     </columns>
//   </report>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ov {

struct ReportColumn {
    QString field; // a column of ReportTable
    QString heading;
    double width = 1; // share of the printable width
    Qt::Alignment align = Qt::AlignLeft;
    // "" as stored; "date" (M/d/yy) or "date:<Qt date format>"; "number" or
    // "number:<decimals>"; "yesno"; "squeeze" (runs of blanks become one);
    // "map:M=Move;D=Duplicate"; "line" (no text: a line to write on).
    QString format;
    int maxLines = 1; // wrap="true" allows three lines, lines="n" n
    int line = 0; // where it stands in the file
};

struct ReportGroup {
    QString field;
    QString header; // bold line before each group; {value} is the group's value
    QString footer; // line after each group; {count} is its number of rows
    bool newPage = false; // each group after the first starts a new page
    int line = 0;
};

struct ReportTemplate {
    QString path;
    QString title;
    QStringList headerLines; // under the title, each with {NAME} values
    QList<ReportGroup> groups; // outermost first
    QList<ReportColumn> columns;
    QString emptyText = QStringLiteral("There is nothing to report.");
    QString labelStock; // labels="5267": a label template (Labels.h)
};

// Reads a template. On failure gives false and a message naming the file and
// the line.
bool ReadReportTemplate(const QString& path, ReportTemplate& out, QString& error);

// Puts the values into a text: {NAME} becomes values[NAME]; unknown names
// become empty.
QString FillReportText(const QString& text, const QHash<QString, QString>& values);

} // namespace ov
