#pragma once
// The desktop's list of recently used documents: the XBEL file
// recently-used.xbel in $XDG_DATA_HOME (else ~/.local/share), shared with
// every other program of the session. Other programs' entries are kept as
// they stand; each document has one entry, found by its file:// address.

#include <QDateTime>
#include <QString>

namespace ov {

QString recentDocumentsFile();

// Adds the file (or, when it is listed already, marks it modified and visited
// now and counts one more use by this program). An empty mime type is worked
// out from the file; an invalid time means now. The list is written through a
// temporary file and renamed, so a reader never sees half of it. False when
// the path is empty, the list cannot be written, or the list on disk is not
// XBEL (it is then left alone rather than replaced).
bool addRecentDocument(const QString& filePath, const QString& mimeType = QString(),
                       const QDateTime& when = QDateTime());

// The name this program signs its uses with in the list.
QString recentDocumentsApplicationName();

} // namespace ov
