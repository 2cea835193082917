#pragma once
// The main window's caption for the open database.

#include <QString>

namespace ov {

// "Orvane" with no database, else "Orvane - " + the file name without folder.
QString MainCaption(const QString& databasePath);
// The same with " (read-only)" after the file name when readOnly.
QString MainCaption(const QString& databasePath, bool readOnly);

} // namespace ov
