#include "exchange/ExchangeProgressWindow.h"

#include "common/Hourglass.h"
#include "common/Messages.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

namespace ov {

namespace {

// Often enough to look alive, seldom enough to cost nothing next to the rows.
constexpr qint64 kRepaintEveryMs = 50;
constexpr int kSteps = 1000;

} // namespace

ExchangeProgressWindow::ExchangeProgressWindow(QWidget* parent, const QString& caption)
    : m_parent(parent), m_caption(caption)
{
    m_clock.start();
}

ExchangeProgressWindow::~ExchangeProgressWindow()
{
    if (m_pushed) {
        delete m_dialog;
        HourglassStack().Pop();
        if (m_parent)
            m_parent->window()->activateWindow();
    }
}

ExchangeProgress ExchangeProgressWindow::callback()
{
    return [this](qint64 done, qint64 total) { return step(done, total); };
}

bool ExchangeProgressWindow::step(qint64 done, qint64 total)
{
    const qint64 elapsed = m_clock.elapsed();
    if (!m_pushed) {
        if (elapsed < m_showAfterMs)
            return true;
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setObjectName(QStringLiteral("dlgExchangeProgress"));
        m_dialog->setWindowTitle(QString::fromLatin1(kBoxTitle));
        m_dialog->setCancelButtonText(QStringLiteral("&Cancel"));
        // Nothing else may run while the import's transaction is open.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setRange(0, kSteps);
        m_dialog->setMinimumWidth(360);
        // The Cancel button works while the rows are written.
        HourglassStack().Push(kArrowHourglassPointer);
        m_pushed = true;
        m_dialog->show();
        m_lastUpdate = elapsed - kRepaintEveryMs;
    }
    if (m_dialog && elapsed - m_lastUpdate >= kRepaintEveryMs) {
        m_lastUpdate = elapsed;
        m_dialog->setLabelText(m_caption + QLatin1Char('\n') + StatusText().trimmed());
        m_dialog->setValue(total > 0 ? int(qMin<qint64>(kSteps, done * kSteps / total)) : 0);
        QCoreApplication::processEvents();
    }
    if (!m_dialog || m_dialog->wasCanceled())
        m_cancelled = true;
    return !m_cancelled;
}

} // namespace ov
