#pragma once
// What the run under a real X server needs to use the program as a person
// would: pointer and keys through the X server (xdotool) so that the window
// manager takes part, waiting for windows with a time limit, answering the
// modal windows as they come, and screenshots on request.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <source_location>
#include <vector>

class QTimer;
class QWidget;

namespace guitest {

// The longest any window may take to come, go or change.
inline constexpr int kWaitMs = 15000;

// Runs events until the condition holds; false (and a line naming the
// caller) when the time ran out.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs,
             std::source_location where = std::source_location::current());

// Input through the X server. Without xdotool every call falls back to Qt's
// own synthetic events (the run then says so once).
class RealInput {
public:
    static bool available();
    // Moves the pointer to the point of the widget (its centre by default)
    // and clicks or double-clicks the left button there.
    static void click(QWidget* widget, QPoint at = QPoint(-1, -1));
    static void doubleClick(QWidget* widget, QPoint at = QPoint(-1, -1));
    static void moveTo(QWidget* widget, QPoint at = QPoint(-1, -1));
    // Keys as xdotool names them ("ctrl+f", "alt+F4", "Return", "Escape")
    // to the window that has the keyboard.
    static void keys(const QString& keys);
    static void type(const QString& text);
};

// Saves the screen as <name>.png in $OV_GUI_SHOTS, when that is set.
void screenshot(const QString& name);

// The modal windows of the run. Each one that comes is matched against the
// expectations (in order) and the standing answers; its action then runs
// while it is up and must close it. A modal window nobody expected is
// recorded and closed.
class ModalWatch : public QObject {
public:
    using Match = std::function<bool(QWidget*)>;
    using Action = std::function<void(QWidget*)>;

    ModalWatch();
    ~ModalWatch() override;

    // One window, once.
    void expect(const QString& what, Match match, Action action);
    // Any number of such windows.
    void allow(const QString& what, Match match, Action action);
    // Waits until every expectation has been met; false when the time ran out.
    bool waitUntilMet(int timeoutMs = kWaitMs);
    QStringList unmet() const;
    QStringList unexpected() const { return m_unexpected; }

private:
    struct Rule {
        QString what;
        Match match;
        Action action;
        bool once;
        bool used = false;
    };
    void tick();

    std::vector<Rule> m_rules;
    QStringList m_unexpected;
    QTimer* m_timer;
    QPointer<QWidget> m_handled;
    bool m_busy = false;
};

// Matchers and actions for the program's modal windows.
ModalWatch::Match messageSaying(const QString& part);   // a QMessageBox with that text
ModalWatch::Match warnOnceSaying(const QString& part);  // the warn-once dialog
ModalWatch::Match windowOfClass(const char* className);
// Clicks the box's button with that text (for instance "OK", "Yes") with the
// pointer.
ModalWatch::Action clickButton(const QString& text);
// Describes a window for a failure message: its class, caption and text.
QString describe(QWidget* window);

} // namespace guitest
