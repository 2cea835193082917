/*
 * Shows a small label beside a control after a delay and withdraws it when the control is clicked
 * or the window goes away. arm() sizes and places the label, watches the control and starts the
 * timer; fire() then shows the label or gives up, and disarm() brings everything back to rest.
 * Placement is worked out in twips and turned back into pixels for the move. ShowToolTip() reaches
 * the tip through its window.
 */
#include "ui/DelayedToolTip.h"

#include "common/ScreenUnits.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace ov {

// Later checks override earlier ones, so their order matters. A control at 100,100 sized 400 by
// 400, with a tip 1000 by 200 in a window and container of 5000 by 3000, needs 100 + 400 + 200 +
// 40 = 740, so the tip goes below it at left 100, top 540.
QPointF PlaceToolTip(const QRectF& control, const QSizeF& tip, const QSizeF& windowInner, const QSizeF& container)
{
    constexpr double kGap = 40;
    double top = 0;
    double left = 0;
    // Below the button when there is room in the window, else above it.
    if (control.top() + control.height() + tip.height() + kGap < windowInner.height())
        top = control.top() + control.height() + kGap;
    else
        top = control.top() - tip.height() - kGap;
    // Left-aligned with the button when it fits, else right-aligned.
    if (control.left() + tip.width() < windowInner.width())
        left = control.left();
    else
        left = control.left() - tip.width() + control.width();
    // No room above: beside the button near the top.
    if (top < 10) {
        // For example, a control at top 100 with a tip 200 high would give 100 - 200 - 40 = -140.
        top = 50;
        left = control.left() + control.width();
    }
    // Would stick out below the container: beside the button, inside it.
    if (top + tip.height() > container.height()) {
        top = container.height() - tip.height() - kGap;
        left = control.left() + control.width();
    }
    // Comes last so that it also corrects the placements beside the control. With a container 5000
    // wide, a tip 1000 wide and left at 4900, the limit is 4000, so the tip moves to the control's
    // left side.
    if (left > container.width() - tip.width())
        left = control.left() - tip.width();
    return {left, top};
}

QtTipTimer::QtTipTimer() : m_timer(std::make_unique<QTimer>())
{
    m_timer->setObjectName(QStringLiteral("tmrToolTip"));
    m_timer->setSingleShot(true);
    // onTimeout is looked up when the time runs out, so it can be set or replaced after
    // construction.
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        if (onTimeout)
            onTimeout();
    });
}

QtTipTimer::~QtTipTimer() = default;
void QtTipTimer::start()
{
    m_timer->start();
}
void QtTipTimer::stop()
{
    m_timer->stop();
}
bool QtTipTimer::isActive() const
{
    return m_timer->isActive();
}
int QtTipTimer::interval() const
{
    return m_timer->interval();
}
void QtTipTimer::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

void ManualTipTimer::start()
{
    m_active = true;
    m_elapsed = 0;
}

void ManualTipTimer::stop()
{
    m_active = false;
}

void ManualTipTimer::advance(int ms)
{
    if (!m_active)
        return;
    m_elapsed += ms;
    if (m_elapsed < m_interval)
        return;
    // Cleared before the callback, so that a start() made inside it stays in force.
    m_active = false;
    if (onTimeout)
        onTimeout();
}

DelayedToolTip::DelayedToolTip(QWidget* window, QWidget* container)
    : QObject(window), m_window(window), m_container(container ? container : window), m_box(new QLabel(m_container))
{
    setObjectName(QStringLiteral("DelayedToolTip"));
    m_box->setObjectName(QStringLiteral("picToolTip"));
    m_box->setFont(QToolTip::font());
    m_box->setPalette(QToolTip::palette());
    m_box->setBackgroundRole(QPalette::ToolTipBase);
    m_box->setForegroundRole(QPalette::ToolTipText);
    m_box->setAutoFillBackground(true);
    m_box->setFrameShape(QFrame::Box);
    m_box->setLineWidth(1);
    m_box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label lies over other widgets, and the mouse must still reach those beneath it.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->hide();
    m_window->installEventFilter(this);
    // Has to follow the label's setup, because setTimer() ends in disarm(), which uses the label.
    setTimer(std::make_unique<QtTipTimer>());
}

DelayedToolTip::~DelayedToolTip() = default;

void DelayedToolTip::setTimer(std::unique_ptr<TipTimer> timer)
{
    if (!timer)
        return;
    // The old timer is destroyed here along with any wait it was running. As null is turned away
    // above, the other methods can use m_timer unchecked.
    m_timer = std::move(timer);
    m_timer->setInterval(kDelayMs);
    m_timer->onTimeout = [this] { fire(); };
    disarm();
}

DelayedToolTip* DelayedToolTip::of(QWidget* window)
{
    // Relies on the object name set in the constructor. Looking at direct children only keeps a
    // tip belonging to a nested widget from being found.
    return window ? window->findChild<DelayedToolTip*>(QStringLiteral("DelayedToolTip"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool DelayedToolTip::isPending() const
{
    return m_timer->isActive();
}
bool DelayedToolTip::isShown() const
{
    return m_box->isVisible();
}

void DelayedToolTip::watchControl(QWidget* control)
{
    // At most one control is watched at a time; the filter moves along with m_control.
    if (m_control == control)
        return;
    if (m_control)
        m_control->removeEventFilter(this);
    m_control = control;
    if (m_control)
        m_control->installEventFilter(this);
}

void DelayedToolTip::arm(QWidget* control, const QString& text)
{
    m_box->clear();
    const QFontMetrics fm(m_box->font());
    const int frame = 2 * m_box->frameWidth();
    // Measured with three spaces although the label gets only two, which leaves one space's width
    // to spare.
    const QSize tipPx(fm.horizontalAdvance(text + QStringLiteral("   ")) + frame, fm.height() + frame);
    m_box->setText(QLatin1Char(' ') + text + QLatin1Char(' '));
    m_box->resize(tipPx);

    QRect controlPx = control ? control->rect() : QRect();
    if (control) {
        // mapTo() works only towards an ancestor, so a control outside the container is mapped by
        // way of the screen.
        const QPoint origin = m_container->isAncestorOf(control)
                                  ? control->mapTo(m_container, QPoint(0, 0))
                                  : m_container->mapFromGlobal(control->mapToGlobal(QPoint(0, 0)));
        controlPx.moveTopLeft(origin);
    }
    const auto tw = [](const QRect& r) {
        return QRectF(pixelsToTwipsX(r.left()), pixelsToTwipsY(r.top()), pixelsToTwipsX(r.width()),
                      pixelsToTwipsY(r.height()));
    };
    const QSizeF tipTw(pixelsToTwipsX(tipPx.width()), pixelsToTwipsY(tipPx.height()));
    const QSizeF windowTw(pixelsToTwipsX(m_window->width()), pixelsToTwipsY(m_window->height()));
    const QSizeF containerTw(pixelsToTwipsX(m_container->width()), pixelsToTwipsY(m_container->height()));
    const QPointF at = PlaceToolTip(tw(controlPx), tipTw, windowTw, containerTw);
    m_box->move(twipsToPixelsX(at.x()), twipsToPixelsY(at.y()));
    watchControl(control);
    // Arming again during a wait starts the full delay over.
    m_timer->start();
}

void DelayedToolTip::disarm()
{
    m_box->hide();
    m_box->lower();
    m_timer->stop();
    watchControl(nullptr);
}

void DelayedToolTip::fire()
{
    m_timer->stop();
    // The control may have gone meanwhile, and a modal dialog of another
    // window (a file dialog, a message) covers what the tip would point at.
    const QWidget* modal = QApplication::activeModalWidget();
    // A modal dialog that is the tip's own window does not count, so tips work inside modal
    // dialogs too.
    const bool covered = modal && modal != m_window->window();
    if (!m_window->isVisible() || (m_control && !m_control->isVisible()) || covered) {
        disarm();
        return;
    }
    // Undoes the lower() in disarm(), which left the label behind its siblings.
    m_box->raise();
    m_box->show();
}

// Sees the window for the tip's whole life, but a control only between arm() and disarm(). The
// event is passed on in each case, so a click that ends the tip still presses the button. The
// pointer leaving has no case here; ShowToolTip() with show off handles that.
bool DelayedToolTip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowDeactivate:
        if (watched == m_window || watched == m_control)
            disarm();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == m_control)
            disarm();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void ShowToolTip(QWidget* window, QWidget* control, bool show, const QString& text)
{
    DelayedToolTip* tip = DelayedToolTip::of(window);
    if (!tip)
        return;
    if (show)
        tip->arm(control, text);
    else
        tip->disarm();
}

} // namespace ov
