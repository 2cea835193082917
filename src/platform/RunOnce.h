#pragma once
// Starting a program once at the next log-on. The host's nearest thing is an
// XDG autostart entry ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart):
// the entry deletes itself first and then runs the program, so it fires once
// even when the program runs until the session ends (and may then set a new
// entry, which must survive).

#include <QString>
#include <QStringList>

namespace ov {

class RunOnce {
public:
    // Writes (or replaces) the entry named by valueName. False when the name
    // is empty, the program path is not absolute or the file cannot be written.
    static bool set(const QString& valueName, const QString& programPath, const QStringList& args = {});
    // True when no entry of that name is left afterwards.
    static bool remove(const QString& valueName);
    static bool isSet(const QString& valueName);

    // The folder of autostart entries and the file that stands for a value.
    static QString autostartDir();
    static QString entryPath(const QString& valueName);
};

} // namespace ov
