#pragma once
// Helpers of the wizard tests: a scratch program folder with the resource
// library beside it, clicks on buttons and tabs, and the current view.

#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QString>

class QAbstractButton;
class QTabWidget;
class QWidget;

namespace ov {
class dlgItemWiz;
class dlgLocationWiz;
} // namespace ov

namespace wiztest {

void click(QAbstractButton* button);
// A mouse click on the box of a check box or option button.
void toggle(QAbstractButton* box);
// A mouse click on the tab of that index.
void clickTab(QTabWidget* tabs, int index);
// Types into the widget after giving it the focus.
void type(QWidget* widget, const QString& text);
// Moves the focus away from the widget with Tab (its focus-out runs).
void tabAway(QWidget* widget);

// The location wizard walked step by step as a new user does: the name,
// two steps on, the capacity, then on to Finish.
void makeLocationStepByStep(ov::dlgLocationWiz& w, const QString& name, const QString& capacity);
// The item wizard given a name and finished from its summary.
void fileNamed(ov::dlgItemWiz& w, const QString& name);

} // namespace wiztest
