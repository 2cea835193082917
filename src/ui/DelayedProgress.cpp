#include "ui/DelayedProgress.h"

#include "common/Hourglass.h"
#include "common/Messages.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

#include <limits>

namespace ov {

namespace {

// How often the window is brought up to date: often enough to look alive,
// seldom enough to cost nothing next to the work.
constexpr qint64 kRepaintEveryMs = 50;
// A total beyond what the bar counts in is shown in thousandths.
constexpr int kSteps = 1000;

bool countsInThousandths(qint64 total)
{
    return total > std::numeric_limits<int>::max();
}

} // namespace

DelayedProgress::DelayedProgress(QWidget* parent, const QString& objectName, int showAfterMs, LabelText label)
    : m_parent(parent), m_objectName(objectName), m_showAfterMs(showAfterMs), m_label(std::move(label))
{
    m_clock.start();
}

DelayedProgress::~DelayedProgress()
{
    if (m_pushed) {
        delete m_dialog;
        HourglassStack().Pop();
        // The window it was over takes the keys again.
        if (m_parent)
            m_parent->window()->activateWindow();
    }
}

QProgressDialog* DelayedProgress::window() const
{
    return m_dialog;
}

bool DelayedProgress::step(qint64 done, qint64 total)
{
    const qint64 elapsed = m_clock.elapsed();
    if (!m_pushed) {
        if (elapsed < m_showAfterMs)
            return true;
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setObjectName(m_objectName);
        m_dialog->setWindowTitle(QString::fromLatin1(kBoxTitle));
        m_dialog->setCancelButtonText(QStringLiteral("&Cancel"));
        // Nothing else may run while the work's transaction is open.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setRange(0, countsInThousandths(total) ? kSteps : int(total));
        m_dialog->setMinimumWidth(qMax(360, m_dialog->fontMetrics().horizontalAdvance(m_label(total, total)) + 80));
        // The Cancel button works while the work runs.
        HourglassStack().Push(kArrowHourglassPointer);
        m_pushed = true;
        m_dialog->show();
        m_lastUpdate = elapsed - kRepaintEveryMs;
    }
    if (m_dialog && elapsed - m_lastUpdate >= kRepaintEveryMs) {
        m_lastUpdate = elapsed;
        m_dialog->setLabelText(m_label(done, total));
        m_dialog->setValue(countsInThousandths(total) ? int(done / (total / kSteps)) : int(done));
        QCoreApplication::processEvents();
    }
    if (!m_dialog || m_dialog->wasCanceled())
        m_cancelled = true;
    return !m_cancelled;
}

} // namespace ov
