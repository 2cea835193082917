#pragma once
// The delayed tooltip of the picture buttons: a small box on the tooltip
// colours that appears two seconds after the pointer entered a button and
// stays until the pointer leaves or the button is clicked. Each window with
// picture buttons owns one (ShowToolTip finds it by the window). The tip
// goes too when its window is hidden or stops being the active window, and
// it never comes up while another window's modal dialog is open.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QTimer;
class QWidget;

namespace ov {

// Where the tip goes, in twips relative to its container. control: the
// button's place in the container; windowInner: the window's inner size;
// container: the size of the box's container.
QPointF PlaceToolTip(const QRectF& control, const QSizeF& tip, const QSizeF& windowInner, const QSizeF& container);

// What a tip waits with. The program's is a QTimer (QtTipTimer); a test
// gives the tip a ManualTipTimer and runs the time on itself.
class TipTimer {
public:
    virtual ~TipTimer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;
    virtual void setInterval(int ms) = 0;
    // Run when the interval has passed since start(); set by the tip.
    std::function<void()> onTimeout;
};

class QtTipTimer : public TipTimer {
public:
    QtTipTimer();
    ~QtTipTimer() override;
    void start() override;
    void stop() override;
    bool isActive() const override;
    int interval() const override;
    void setInterval(int ms) override;

private:
    std::unique_ptr<QTimer> m_timer;
};

// Time passes only through advance().
class ManualTipTimer : public TipTimer {
public:
    void start() override;
    void stop() override;
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }
    void setInterval(int ms) override { m_interval = ms; }
    // Moves the time on by ms; runs out (once) when the interval is reached.
    void advance(int ms);

private:
    bool m_active = false;
    int m_interval = 0;
    int m_elapsed = 0;
};

class DelayedToolTip : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 2000;

    // The box lives in container (the window itself when null); the object
    // is a child of window, which ShowToolTip looks it up by.
    DelayedToolTip(QWidget* window, QWidget* container = nullptr);
    ~DelayedToolTip() override;

    // Sizes and places the box for the control and starts the timer.
    void arm(QWidget* control, const QString& text);
    // Hides the box, puts it behind its siblings, stops the timer.
    void disarm();

    QLabel* box() const { return m_box; }
    TipTimer* timer() const { return m_timer.get(); }
    // Replaces the timer (stopped, with the tip's interval).
    void setTimer(std::unique_ptr<TipTimer> timer);
    bool isPending() const;
    bool isShown() const;

    // The tooltip of the window, or null when it has none.
    static DelayedToolTip* of(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fire();
    void watchControl(QWidget* control);

    QWidget* m_window;
    QWidget* m_container;
    QLabel* m_box;
    std::unique_ptr<TipTimer> m_timer;
    QPointer<QWidget> m_control;
};

// show on: the window's tip is prepared for the control and shown when the
// timer fires; show off: hidden at once. Nothing when the window has no tip.
void ShowToolTip(QWidget* window, QWidget* control, bool show, const QString& text = QString());

} // namespace ov
