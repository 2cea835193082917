#include "wizards/ContainerProgress.h"

#include "common/Hourglass.h"
#include "common/Messages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>
#include <QWidget>

namespace ov {

namespace {

// How often the window is brought up to date: often enough to look smooth,
// seldom enough to cost nothing next to the inserts.
constexpr qint64 kRepaintEveryMs = 50;

QString progressText(int done, int total)
{
    const QLocale english(QLocale::English);
    return QStringLiteral("Adding empty containers for location: %1 of %2")
        .arg(english.toString(done), english.toString(total));
}

} // namespace

ContainerProgress::ContainerProgress(QWidget* parent) : m_parent(parent)
{
    m_clock.start();
}

ContainerProgress::~ContainerProgress()
{
    if (m_pushed) {
        delete m_dialog;
        HourglassStack().Pop();
        // The wizard takes the keys again, for the field to correct.
        if (m_parent)
            m_parent->window()->activateWindow();
    }
}

CapacityProgress ContainerProgress::callback()
{
    return [this](int done, int total) { return step(done, total); };
}

bool ContainerProgress::step(int done, int total)
{
    const qint64 elapsed = m_clock.elapsed();
    if (!m_pushed) {
        if (elapsed < kShowAfterMs)
            return true;
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setObjectName(QStringLiteral("dlgContainerProgress"));
        m_dialog->setWindowTitle(QString::fromLatin1(kBoxTitle));
        m_dialog->setCancelButtonText(QStringLiteral("&Cancel"));
        // Nothing else may run while the rule's transaction is open.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setRange(0, total);
        m_dialog->setMinimumWidth(m_dialog->fontMetrics().horizontalAdvance(progressText(total, total)) + 80);
        // The Cancel button works while the containers are made.
        HourglassStack().Push(kArrowHourglassPointer);
        m_pushed = true;
        m_dialog->show();
        m_lastUpdate = elapsed - kRepaintEveryMs;
    }
    if (m_dialog && elapsed - m_lastUpdate >= kRepaintEveryMs) {
        m_lastUpdate = elapsed;
        m_dialog->setLabelText(progressText(done, total));
        m_dialog->setValue(done);
        QCoreApplication::processEvents();
    }
    if (!m_dialog || m_dialog->wasCanceled())
        m_cancelled = true;
    return !m_cancelled;
}

} // namespace ov
