/*
 * Feeds an exchange's progress calls to a delayed window whose label joins the caption and the
 * current status text.
 */
#include "exchange/ExchangeProgressWindow.h"

#include "common/Messages.h"

#include <QLatin1Char>

namespace ov {

ExchangeProgressWindow::ExchangeProgressWindow(QWidget* parent, const QString& caption)
    : m_progress(parent, QStringLiteral("dlgExchangeProgress"), kShowAfterMs,
                 [caption](qint64, qint64) { return caption + QLatin1Char('\n') + StatusText().trimmed(); })
{ }

ExchangeProgress ExchangeProgressWindow::callback()
{
    // Captures this, so the object must outlive the callback.
    return [this](qint64 done, qint64 total) { return m_progress.step(done, total); };
}

} // namespace ov
