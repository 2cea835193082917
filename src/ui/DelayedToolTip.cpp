#include "ui/DelayedToolTip.h"

#include "common/ScreenUnits.h"

#include <QLabel>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace ov {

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
        top = 50;
        left = control.left() + control.width();
    }
    // Would stick out below the container: beside the button, inside it.
    if (top + tip.height() > container.height()) {
        top = container.height() - tip.height() - kGap;
        left = control.left() + control.width();
    }
    if (left > container.width() - tip.width())
        left = control.left() - tip.width();
    return {left, top};
}

DelayedToolTip::DelayedToolTip(QWidget* window, QWidget* container)
    : QObject(window)
    , m_window(window)
    , m_container(container ? container : window)
    , m_box(new QLabel(m_container))
    , m_timer(new QTimer(this))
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
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->hide();

    m_timer->setObjectName(QStringLiteral("tmrToolTip"));
    m_timer->setInterval(kDelayMs);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &DelayedToolTip::fire);
    // Set-up: the timer runs once and the hidden tip stops it again.
    m_timer->start();
    disarm();
}

DelayedToolTip* DelayedToolTip::of(QWidget* window)
{
    return window ? window->findChild<DelayedToolTip*>(QStringLiteral("DelayedToolTip"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool DelayedToolTip::isPending() const { return m_timer->isActive(); }
bool DelayedToolTip::isShown() const { return m_box->isVisible(); }

void DelayedToolTip::arm(QWidget* control, const QString& text)
{
    m_box->clear();
    const QFontMetrics fm(m_box->font());
    const int frame = 2 * m_box->frameWidth();
    const QSize tipPx(fm.horizontalAdvance(text + QStringLiteral("   ")) + frame, fm.height() + frame);
    m_box->setText(QLatin1Char(' ') + text + QLatin1Char(' '));
    m_box->resize(tipPx);

    QRect controlPx = control ? control->rect() : QRect();
    if (control) {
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
    m_timer->start();
}

void DelayedToolTip::disarm()
{
    m_box->hide();
    m_box->lower();
    m_timer->stop();
}

void DelayedToolTip::fire()
{
    m_box->raise();
    m_box->show();
    m_timer->stop();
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
