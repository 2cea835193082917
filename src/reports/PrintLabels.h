#pragma once
// The label routine the label wizard and the command table call: builds the
// label rows into the report database and opens the sheet's preview.

#include "reports/engine/Labels.h"

#include <QString>

namespace ov {

// Labels for the containers of a location with the template (a file name in
// the report directory). Shows 10026 when no field is to be printed. first
// and last are container numbers, taken only when allContainers is false.
// options: the start position, offsets and outlines; the defaults print a
// plain full sheet. Returns normally whatever happens; failures are shown.
void PrintLabels(int locID, const QString& templateName, bool withLocation, bool withNumber, bool withName,
                 bool allContainers, int first, int last, int nameLength, const LabelOptions& options = {});

// A page with every label's outline of the template's stock (offsets of the
// options applied), to hold against a sheet.
void PrintLabelAlignmentPage(const QString& templateName, const LabelOptions& options);

} // namespace ov
