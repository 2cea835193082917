#include "app/StatusPanels.h"

#include "base/DateText.h"
#include "app/KeyLocks.h"
#include "common/ScreenUnits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace ov {

StatusPanels::StatusPanels(QStatusBar* bar) : QObject(bar), m_bar(bar), m_clock(new QTimer(this))
{
    m_bar->setSizeGripEnabled(true);
    m_panels[0] = new QLabel(m_bar);
    m_panels[0]->setObjectName(QStringLiteral("pnlMessage"));
    m_panels[0]->setFrameShape(QFrame::StyledPanel);
    m_panels[0]->setFrameShadow(QFrame::Sunken);
    m_panels[0]->setMinimumWidth(1);
    m_panels[0]->setTextFormat(Qt::PlainText);
    m_bar->addWidget(m_panels[0], 1);
    m_panels[1] = addPanel(QStringLiteral("pnlDate"));
    m_panels[2] = addPanel(QStringLiteral("pnlTime"));
    m_panels[3] = addPanel(QStringLiteral("pnlCaps"));
    m_panels[4] = addPanel(QStringLiteral("pnlNum"));

    // The clock panels change once a minute; a lock key may change any time,
    // and is caught at once by the key filter.
    m_clock->setObjectName(QStringLiteral("tmrStatusClock"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &StatusPanels::refresh);
    m_clock->start();
    if (qApp)
        qApp->installEventFilter(this);
    refresh();
}

QLabel* StatusPanels::addPanel(const QString& name)
{
    auto* label = new QLabel(m_bar);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(twipsToPixelsX(kMinPanelTwips));
    label->setTextFormat(Qt::PlainText);
    m_bar->addPermanentWidget(label);
    return label;
}

QLabel* StatusPanels::panel(int number) const
{
    return number >= 1 && number <= 5 ? m_panels[number - 1] : nullptr;
}

void StatusPanels::setMessage(const QString& text)
{
    m_panels[0]->setText(text);
    m_panels[0]->repaint();
}

QString StatusPanels::message() const
{
    return m_panels[0]->text();
}

bool StatusPanels::capsLockOn()
{
    return hostCapsLock().value_or(countedCapsLock());
}

bool StatusPanels::numLockOn()
{
    return hostNumLock().value_or(countedNumLock());
}

void StatusPanels::setLockPanel(QLabel* panel, const QString& text, bool on)
{
    panel->setText(text);
    // Like a keyboard indicator: lettered when on, greyed when off.
    panel->setEnabled(on);
    panel->setProperty("lockOn", on);
}

void StatusPanels::refresh()
{
    const QDateTime t = now();
    const QString date = formatShortDate(t.date());
    // The short time of the program, as the short date is fixed too.
    const QString time = t.time().toString(QStringLiteral("h:mm AP"));
    if (m_panels[1]->text() != date)
        m_panels[1]->setText(date);
    if (m_panels[2]->text() != time)
        m_panels[2]->setText(time);
    setLockPanel(m_panels[3], QStringLiteral("CAPS"), capsLockOn());
    setLockPanel(m_panels[4], QStringLiteral("NUM"), numLockOn());
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock) {
            // Each press reaches the filter once per receiver in the chain;
            // count it at the widget it was sent to only.
            if (watched->isWidgetType() && watched == QApplication::focusWidget()) {
                noteLockKey(key);
                refresh();
            } else if (!QApplication::focusWidget() && watched->isWindowType()) {
                noteLockKey(key);
                refresh();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ov
