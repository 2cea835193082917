#pragma once
// Progress of an import or an export: once the work has run for a second a
// window shows the status text and how far it has come, with a Cancel
// button that stops it (the import is then undone as a whole, the export
// leaves no file).

#include "exchange/core/ImportData.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

namespace ov {

class ExchangeProgressWindow {
public:
    static constexpr int kShowAfterMs = 1000;

    // caption: the window's first line, before the status text of the work.
    ExchangeProgressWindow(QWidget* parent, const QString& caption);
    ~ExchangeProgressWindow();
    ExchangeProgressWindow(const ExchangeProgressWindow&) = delete;
    ExchangeProgressWindow& operator=(const ExchangeProgressWindow&) = delete;

    ExchangeProgress callback();
    bool wasCancelled() const { return m_cancelled; }
    // The window, once shown (for tests); null before.
    QProgressDialog* window() const { return m_dialog; }

    // For tests: the window shows from the first call on.
    void showAtOnce() { m_showAfterMs = 0; }

private:
    bool step(qint64 done, qint64 total);

    QPointer<QWidget> m_parent;
    QString m_caption;
    QElapsedTimer m_clock;
    QPointer<QProgressDialog> m_dialog;
    qint64 m_lastUpdate = 0;
    int m_showAfterMs = kShowAfterMs;
    bool m_pushed = false;
    bool m_cancelled = false;
};

} // namespace ov
