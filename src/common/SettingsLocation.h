#pragma once
// Where a program of the system keeps its settings file. In the portable
// tree the file lies beside the program while that folder can be written;
// otherwise, and always for a system install (programs in <prefix>/bin),
// it lies in the XDG config folder ($XDG_CONFIG_HOME/orvane/).

#include <QString>

namespace ov {

// programBaseName is "orvdesk" or "ovfind"; the file is that name + ".ini".
// The XDG folder is made when it is chosen.
QString SettingsFilePathFor(const QString& programDirectory, const QString& programBaseName);

} // namespace ov
