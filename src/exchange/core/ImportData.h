#pragma once
// The import into one empty location: from a text file of containers, or
// from a location of another filing database of this program ("OV32") or of
// its earlier 16-bit release ("OV", whose tables name some columns
// differently). The dialog hands in its choices; the checks, the copy, the
// capacity update and every message are here, without widgets.
//
// An import is one transaction: the rows, the record counter and the
// capacity land together or not at all, so a crash, a power cut or Cancel
// leaves the location empty as it was and ready to be imported into again.
// A row the user gives up in UpdateWithRetry is left out; the others land.

#include <QList>
#include <QString>

#include <functional>

namespace ov {

// The window's kinds of import.
inline constexpr const char* kImportText = "TEXT";
inline constexpr const char* kImportDatabase = "OV32";
inline constexpr const char* kImportDatabase16 = "OV";

// How far the work has come, asked after every tenth record (done of total,
// in any unit); false stops it and the database stays as it was.
using ExchangeProgress = std::function<bool(qint64 done, qint64 total)>;

struct ImportRequest {
    QString kind; // kImportText, kImportDatabase or kImportDatabase16
    bool hasTarget = false; // a location to import into is chosen
    int targetLocID = 0;
    QString targetName;
    QString file; // the file box, as typed
    bool hasSource = false; // database imports: a source location is chosen
    int sourceLocID = 0;
    QString sourceName;
};

// The control that takes the focus after a check stopped the import.
enum class ImportFocus { None, Target, File, Source };

struct ImportOutcome {
    bool finished = false; // ran to its final message
    bool cancelled = false; // stopped by the progress; nothing changed
    int count = 0; // records read, skipped ones included
    ImportFocus focus = ImportFocus::None;
    bool clearTarget = false; // the target choice is to be cleared
    bool refillTargets = false; // the target list is stale (a location went)
};

// The import button's work, from the creation time to the final message.
ImportOutcome ImportData(const ImportRequest& request, const ExchangeProgress& progress = {});

// One location of a source database: its name and LocID.
struct SourceLocation {
    QString name;
    int locID = 0;
};

// The locations of a source database, read with the database password
// (kind kImportDatabase or kImportDatabase16 for the name column). False
// after the message "The database file '<%>' could not be opened as a
// Orvane database.": the caller leaves its lists as they were.
bool ReadSourceLocations(const QString& kind, const QString& path, QList<SourceLocation>* locations);

} // namespace ov
