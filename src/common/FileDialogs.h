#pragma once
// The open and save dialogs of the program, by kind. The chosen folder is
// remembered in [Files] DataDir (open) or BackupDir (save).

#include "common/Messages.h"

#include <QString>
#include <QStringList>

namespace ov {

// "Name (*.x)|*.x|All Files (*.*)|*.*" into Qt filters: "Name (*.x)",
// "All Files (*)". "*.*" becomes "*" so that names without a dot show too.
QStringList QtFilters(const QString& pipeFilter);

// Kinds: "Database", "Database16", "Sound", anything else a text file.
// Full path of the chosen file, or empty when cancelled.
QString AskOpenFileName(const TextRef& title, const QString& kind);
// Kind "Database" or a text file. A chosen name without a "." gets ".ovd".
QString AskSaveFileName(const TextRef& title, const QString& kind, const QString& defaultName = QString());

// The folder of a path with its trailing "/" (empty when there is none).
QString DirectoryPart(const QString& path);

} // namespace ov
