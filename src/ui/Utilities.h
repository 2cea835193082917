#pragma once
// The small shared routines of the windows: controls, lists, key filters.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QObject;
class QWidget;

namespace ov {

void ShowControl(QWidget* control);
void HideControl(QWidget* control);
// Gives the control the focus when it is both visible and enabled.
void FocusIfPossible(QWidget* control);

// Empty text for a database null, else the value as text.
QString NullToText(const QVariant& value);
// 0 for a database null, else the value.
QVariant FieldValueOrZero(const QVariant& value);

// -1 when ticked, else 0.
int CheckBoxIsTicked(const QCheckBox* box);
// Ticks the box when the flag is true (-1 or any non-zero), else clears it.
void SetCheckBox(QCheckBox* box, int flag);

// The data value (Qt::UserRole) of the selected entry, -1 when none.
QVariant SelectedItemData(const QComboBox* list);
QVariant SelectedItemData(const QListWidget* list);
// Selects the first entry equal to the text; none selected when none is.
void SelectComboText(QComboBox* list, const QString& text);

// Key filters on character codes: the code when it is let through, 0 when
// it is dropped (with a beep). Dates: backspace, tab, enter, "-" and "/"
// to "9"; digits: backspace, tab, enter and "0" to "9".
int DateKeyFilter(int keyAscii);
int DigitKeyFilter(int keyAscii);
// Installs the filter on an edit box (it stays a child of the box).
void InstallDateKeyFilter(QLineEdit* box);
void InstallDigitKeyFilter(QLineEdit* box);

// On leaving a date box: empty or a valid date is rewritten in the short
// date form (true); anything else selects the text, shows message 10007 and
// puts the focus back (false).
bool CheckDateField(QLineEdit* box);

// One character per byte.
QString BytesToText(const QByteArray& bytes);
// True when a table of that name is among the given table names
// (without regard to case, as the engine matches names).
bool TableExists(const QString& name, const QStringList& tableNames);

// Fast-find memory: the box's text goes to the top of its list, an equal
// entry being removed first; the text is set again as the box's text.
void RememberFastFindText(QComboBox* box);

} // namespace ov
