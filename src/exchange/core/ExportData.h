#pragma once
// The export of one location to a text file of containers: one record a
// line, each container with its own number, in the order of the numbers, so
// that the text import puts every paper back into the folder it came from.

#include "exchange/core/ImportData.h"

#include <QString>

namespace ov {

// Writes location iLocID to szFile, replacing a file of that name only once
// the new one is whole: an error or Cancel (progress saying stop) leaves an
// earlier file as it was and no half-written one. Shows "Finished exporting
// <%> records." (10042) or the error (10041). The number of records
// written, or -1.
int ExportData(int iLocID, const QString& szFile, const ExchangeProgress& progress = {});

} // namespace ov
