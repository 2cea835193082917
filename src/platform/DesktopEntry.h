#pragma once
// Writing values of a freedesktop.org desktop entry (the .desktop key file):
// the Exec line with its quoting rules and the escapes of a string value.
// Anything that ends up in an Exec line goes through here, so that a path
// with blanks, quotes or "$" stays one literal argument.

#include <QString>
#include <QStringList>

namespace ov::desktopentry {

// A string value of the key file: backslash, newline, tab and carriage
// return escaped; a leading blank written as "\s".
QString escapeValue(const QString& value);

// One argument of an Exec line: left bare when it holds no reserved
// character, otherwise in double quotes with " ` $ and \ escaped; "%" is
// doubled either way so that it is never taken for a field code.
QString quoteExecArgument(const QString& argument);

// The whole Exec value for a program and its arguments (argv[0] first),
// already escaped as a string value, ready to follow "Exec=".
QString execValue(const QStringList& argv);

} // namespace ov::desktopentry
