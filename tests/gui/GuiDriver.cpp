/*
 * Operates the program under test as a user would and answers the modal windows it raises. Input
 * goes through xdotool to the X server, or through QTest events where xdotool is missing, and
 * keyboard input is also noted in a trail shared by the whole run. ModalWatch polls for the active
 * modal window, picks the first rule that matches and runs its action, which usually calls back
 * into RealInput. The waits keep the event loop turning, so the program reacts and the watch goes
 * on while a step is waiting. Rules must be registered before the window they are meant for
 * appears.
 */
#include "GuiDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace guitest {

// Events are processed while it waits, so timers fire and windows may open or be deleted before it
// returns. A timeout is printed with its place and reported as false; it does not stop the run.
bool waitFor(const std::function<bool()>& condition, int timeoutMs, std::source_location where)
{
    if (QTest::qWaitFor(condition, timeoutMs))
        return true;
    std::fprintf(stderr, "gui run: waited %d ms in vain at %s:%u\n", timeoutMs, where.file_name(), where.line());
    return false;
}

namespace {

bool runXdotool(const QStringList& arguments)
{
    // Blocks until xdotool has ended, without running the event loop. The program sees the input
    // only when events are next processed, so callers have to wait for the effect. A failed start
    // or a crash gives a negative code and counts as false.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QPoint globalPoint(QWidget* widget, QPoint at)
{
    // A negative coordinate asks for the middle: on a widget of 100 by 40, (-1, -1) becomes (49,
    // 19).
    if (at.x() < 0 || at.y() < 0)
        at = widget->rect().center();
    return widget->mapToGlobal(at);
}

// Puts the pointer there and waits until the X server has it there
// (xdotool's own --sync waits some fifteen seconds when the pointer is
// already there).
void pointerTo(const QPoint& p)
{
    runXdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    waitFor([p] { return QCursor::pos() == p; }, 3000);
}

// The list is made on first use and lives to the end of the run. The input functions add to it
// before they look for xdotool, so the fallback leaves the same trail.
QStringList& keyTrail()
{
    static QStringList trail;
    return trail;
}

// Counts what a pointer does to the program; a run by keyboard alone must
// see none of it.
class PointerCounter : public QObject {
public:
    int count = 0;

protected:
    // Installed on the application, it sees the events of all its objects. A click counts as two,
    // press and release, and plain movement is not counted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
            // What the window system delivers comes to a window first, then
            // goes on to its widgets: counted once, there.
            if (watched->isWindowType())
                ++count;
            break;
        default: break;
        }
        // The base class lets the event through, so counting does not change what the program
        // receives.
        return QObject::eventFilter(watched, event);
    }
};

PointerCounter* pointerCounter = nullptr;

void noteFallback()
{
    static bool noted = false;
    if (!noted) {
        noted = true;
        std::fprintf(stderr, "gui run: xdotool is missing; input goes through Qt's own events\n");
    }
}

} // namespace

bool RealInput::available()
{
    // Looked up once and kept, so a run does not switch between the two kinds of input halfway.
    static const bool there = !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    return there;
}

void RealInput::moveTo(QWidget* widget, QPoint at)
{
    if (!available()) {
        noteFallback();
        QTest::mouseMove(widget, at.x() < 0 ? widget->rect().center() : at);
        return;
    }
    pointerTo(globalPoint(widget, at));
}

void RealInput::click(QWidget* widget, QPoint at)
{
    if (!available()) {
        noteFallback();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? widget->rect().center() : at);
        return;
    }
    // xdotool presses wherever the pointer is, so the pointer has to have arrived before the
    // button goes down.
    pointerTo(globalPoint(widget, at));
    runXdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void RealInput::doubleClick(QWidget* widget, QPoint at)
{
    if (!available()) {
        noteFallback();
        QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? widget->rect().center() : at);
        return;
    }
    pointerTo(globalPoint(widget, at));
    // Two presses 80 ms apart, close enough together to be taken as a double click.
    runXdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                QStringLiteral("80"), QStringLiteral("1")});
}

void RealInput::minimize(QWidget* window)
{
    keyTrail() << QStringLiteral("minimize '%1'").arg(window->windowTitle());
    if (!available()) {
        noteFallback();
        window->showMinimized();
        return;
    }
    // The id is that of the top-level window, because a window manager cannot minimize a child
    // widget.
    runXdotool({QStringLiteral("windowminimize"), QString::number(window->window()->winId())});
}

void RealInput::activate(QWidget* window)
{
    keyTrail() << QStringLiteral("activate '%1'").arg(window->windowTitle());
    if (!available()) {
        noteFallback();
        // A minimized window has to be restored before it can become active. This also ends a
        // maximized state.
        window->showNormal();
        window->activateWindow();
        return;
    }
    runXdotool({QStringLiteral("windowactivate"), QString::number(window->window()->winId())});
}

QStringList RealInput::trail()
{
    return keyTrail();
}

void RealInput::clearTrail()
{
    keyTrail().clear();
}

void RealInput::countPointerEvents()
{
    // A second call neither adds another filter, which would count twice, nor sets the count back
    // to 0. To measure one stretch, compare the number before and after it.
    if (!pointerCounter) {
        pointerCounter = new PointerCounter;
        qApp->installEventFilter(pointerCounter);
    }
}

int RealInput::pointerEvents()
{
    // 0 is also the answer when counting was never started.
    return pointerCounter ? pointerCounter->count : 0;
}

void RealInput::keys(const QString& keys)
{
    keyTrail() << keys;
    if (!available()) {
        noteFallback();
        // These events go straight to the widget with the focus. Without one the keys are dropped,
        // though the trail already holds them, and a key not listed below does nothing.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        // Only the few keys the run uses.
        if (keys == QLatin1String("Return"))
            QTest::keyClick(target, Qt::Key_Return);
        else if (keys == QLatin1String("Escape"))
            QTest::keyClick(target, Qt::Key_Escape);
        else if (keys == QLatin1String("ctrl+f"))
            QTest::keyClick(target, Qt::Key_F, Qt::ControlModifier);
        else if (keys == QLatin1String("F1"))
            QTest::keyClick(target, Qt::Key_F1);
        else if (keys == QLatin1String("alt+F4"))
            target->window()->close();
        return;
    }
    // The text is in xdotool's own notation, such as "ctrl+f". Modifiers still held down are
    // lifted for the stroke so that they do not change its meaning.
    runXdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

void RealInput::type(const QString& text)
{
    keyTrail() << QStringLiteral("type '%1'").arg(text);
    if (!available()) {
        noteFallback();
        if (QWidget* target = QApplication::focusWidget())
            QTest::keyClicks(target, text);
        return;
    }
    runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
}

void screenshot(const QString& name)
{
    const QString dir = qEnvironmentVariable("OV_GUI_SHOTS");
    if (dir.isEmpty())
        return;
    // What was just painted reaches the X server a moment later. Only a run
    // that keeps screenshots waits for it.
    QTest::qWait(250);
    screenshotTo(QDir(dir).filePath(name + QStringLiteral(".png")));
}

bool screenshotTo(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An older picture is removed first, so that the file found after import is sure to be a new
    // one.
    QFile::remove(path);
    // The X server's picture of the whole screen, window manager's frames
    // included.
    static const bool haveImport = !QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty();
    if (haveImport
        && QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}) == 0
        && QFileInfo::exists(path))
        return true;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(path);
}

// --- Modal windows -----------------------------------------------------------------

ModalWatch::ModalWatch() : m_timer(new QTimer(this))
{
    // Starts with the object: from here on a modal window that no rule matches is noted as
    // unexpected and dismissed.
    m_timer->setInterval(20);
    connect(m_timer, &QTimer::timeout, this, &ModalWatch::tick);
    m_timer->start();
}

ModalWatch::~ModalWatch() = default;

void ModalWatch::expect(const QString& what, Match match, Action action)
{
    // The last field makes this rule good for one window and required by unmet(). A rule from
    // allow() may match again and again and is not missed if it never does.
    m_rules.push_back(Rule{what, std::move(match), std::move(action), true});
}

void ModalWatch::allow(const QString& what, Match match, Action action)
{
    m_rules.push_back(Rule{what, std::move(match), std::move(action), false});
}

QStringList ModalWatch::unmet() const
{
    QStringList names;
    for (const Rule& r : m_rules) {
        if (r.once && !r.used)
            names << r.what;
    }
    return names;
}

bool ModalWatch::waitUntilMet(int timeoutMs)
{
    // A rule counts as used before its action runs, so unmet() alone would end the wait too early.
    // The list of active windows has to be empty as well.
    return waitFor([this] { return unmet().isEmpty() && m_active.isEmpty(); }, timeoutMs);
}

bool ModalWatch::handling(const QWidget* window) const
{
    for (const QPointer<QWidget>& w : m_active) {
        if (w == window)
            return true;
    }
    return false;
}

void ModalWatch::tick()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || window == m_handled || handling(window))
        return;
    // Entered before the waits below, during which the inner timer finds this same window again
    // and would otherwise run its steps a second time.
    m_active << window;
    // Turns null if the window is deleted during a wait, so it is checked before the window is
    // used again.
    QPointer<QWidget> guard(window);
    Rule* rule = nullptr;
    for (Rule& r : m_rules) {
        // A used rule is passed over, so two equal expectations answer two windows one after the
        // other. Among the rest the one registered first wins.
        if (r.once && r.used)
            continue;
        if (r.match(window)) {
            rule = &r;
            break;
        }
    }
    // The windows this one's steps open (a question, the message after a
    // wizard's finish) come while this tick still runs, and a timer does not
    // fire inside its own timeout: another one watches for them meanwhile.
    QTimer inner;
    inner.setInterval(20);
    connect(&inner, &QTimer::timeout, this, &ModalWatch::tick);
    inner.start();
    // Let the window settle under the window manager before it is used.
    waitFor(
        [guard] {
            return !guard || (guard->isActiveWindow() && guard->windowHandle() && guard->windowHandle()->isExposed());
        },
        3000);
    if (guard) {
        if (rule) {
            // Marked before the action, which may open further windows: the inner ticks must not
            // spend the same rule on one of those.
            rule->used = true;
            // A copy, because the action may register more rules, and a growing list could move
            // this one while it runs.
            const Action action = rule->action;
            action(window);
        } else {
            // Described while it still exists, then dismissed, since a modal window left open
            // would hold up the run.
            m_unexpected << describe(window);
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
        }
    }
    if (guard && guard->isVisible() && guard == QApplication::activeModalWidget()) {
        // Keys and clicks reach the program by way of the X server, so the window may close only
        // some time after the action has returned.
        waitFor([guard] { return !guard || !guard->isVisible(); }, kWaitMs);
        if (guard && guard->isVisible()) {
            m_unexpected << QStringLiteral("still open after its steps: ") + describe(guard);
            // Hiding a dialog ends its exec(), so the run can go on and report the problem through
            // the unexpected list.
            guard->hide();
        }
    }
    m_active.removeAll(guard);
    // Entries whose window was deleted have turned null. Left in the list, they would keep
    // waitUntilMet() from succeeding.
    m_active.removeAll(QPointer<QWidget>());
    m_handled = guard;
}

QString describe(QWidget* window)
{
    if (!window)
        return QStringLiteral("(gone)");
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(window))
        text = box->text();
    else if (auto* label = window->findChild<QLabel*>())
        text = label->text();
    // One arg() call fills all three places in a single pass, so a "%1" in a title or text is left
    // alone. The text is cut to 160 characters.
    return QStringLiteral("%1 \"%2\": %3")
        .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle(), text.left(160));
}

ModalWatch::Match messageSaying(const QString& part)
{
    return [part](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        return box && box->text().contains(part);
    };
}

ModalWatch::Match warnOnceSaying(const QString& part)
{
    return [part](QWidget* w) {
        // The class is compared by name, so its header is not needed here, but the name has to be
        // given with its namespace.
        if (!w->inherits("ov::WarnOnceDialog"))
            return false;
        for (QLabel* label : w->findChildren<QLabel*>()) {
            if (label->text().contains(part))
                return true;
        }
        return false;
    };
}

ModalWatch::Action pressKeys(const QString& keys)
{
    // The keys go to whatever holds the focus and not to the window passed in, which is why tick()
    // first waits for the window to become active.
    return [keys](QWidget*) { RealInput::keys(keys); };
}

ModalWatch::Match windowOfClass(const char* className)
{
    // The pointer is kept and the text is not copied, so it has to outlive the rule, as a string
    // literal does.
    return [className](QWidget* w) { return w->inherits(className); };
}

ModalWatch::Action clickButton(const QString& text)
{
    return [text](QWidget* w) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // The mnemonic mark and the case are ignored but the rest must match in full: "&Yes"
            // answers to "yes", not to "ye".
            if (b->isVisible() && b->text().remove(QLatin1Char('&')).compare(text, Qt::CaseInsensitive) == 0) {
                // A click by pointer shows up in pointerEvents(), so a run by keyboard alone needs
                // pressKeys() instead.
                RealInput::click(b);
                return;
            }
        }
        // The window stays open in this case, and tick() later notes it as still open and hides
        // it.
        std::fprintf(stderr, "gui run: no button \"%s\" on %s\n", qPrintable(text), qPrintable(describe(w)));
    };
}

} // namespace guitest
