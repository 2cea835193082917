#pragma once
// What the run under a real X server needs to use the program as a person
// would: pointer and keys through the X server (xdotool) so that the window
// manager takes part, waiting for windows with a time limit, answering the
// modal windows as they come, and screenshots on request.

#include <QList>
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
    // Asks the window manager to minimize the top-level window, or to
    // activate it (restoring it when it is minimized), as its title-bar
    // button or Alt+Tab would.
    static void minimize(QWidget* window);
    static void activate(QWidget* window);
    // The keys and texts sent since the last clearTrail(), in order, for a
    // failure message ("ctrl+b", "type 'Boiler'").
    static QStringList trail();
    static void clearTrail();
    // Pointer presses, releases and wheel turns the program received since
    // countPointerEvents() was first called.
    static void countPointerEvents();
    static int pointerEvents();
};

// Saves the screen as <name>.png in $OV_GUI_SHOTS, when that is set.
void screenshot(const QString& name);
// Saves the screen to that file (import -window root, else Qt's grab); false
// when nothing could be saved.
bool screenshotTo(const QString& path);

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
    // A window's steps are running now.
    bool busy() const { return !m_active.isEmpty(); }

private:
    struct Rule {
        QString what;
        Match match;
        Action action;
        bool once;
        bool used = false;
    };
    void tick();
    bool handling(const QWidget* window) const;

    std::vector<Rule> m_rules;
    QStringList m_unexpected;
    QTimer* m_timer;
    // The windows whose steps run now (a question inside a wizard: both),
    // and the one handled last.
    QList<QPointer<QWidget>> m_active;
    QPointer<QWidget> m_handled;
};

// Matchers and actions for the program's modal windows.
ModalWatch::Match messageSaying(const QString& part); // a QMessageBox with that text
ModalWatch::Match warnOnceSaying(const QString& part); // the warn-once dialog
ModalWatch::Match windowOfClass(const char* className);
// Clicks the box's button with that text (for instance "OK", "Yes") with the
// pointer.
ModalWatch::Action clickButton(const QString& text);
// Presses the keys (xdotool names) in the window.
ModalWatch::Action pressKeys(const QString& keys);
// Describes a window for a failure message: its class, caption and text.
QString describe(QWidget* window);

} // namespace guitest
