#pragma once
// Starting another program of the system (the find utility starts the main
// program on its open database). The arguments go to the program as they
// stand: no shell, no splitting, no quoting to get wrong.

#include <QString>
#include <QStringList>

namespace ov {

// True when the program was started; it runs on after this process ends.
// An empty working directory keeps the current one.
bool startProgram(const QString& programPath, const QStringList& args = {}, const QString& workingDir = QString());

// The path of a program that ships in the program directory, by its base
// name ("orvdesk"), with the host's executable suffix.
QString siblingProgramPath(const QString& baseName);

} // namespace ov
