#pragma once
// Progress of an import or an export: once the work has run for a second a
// window shows the status text and how far it has come, with a Cancel
// button that stops it (the import is then undone as a whole, the export
// leaves no file).

#include "exchange/core/ImportData.h"
#include "ui/DelayedProgress.h"

#include <QString>

class QProgressDialog;
class QWidget;

namespace ov {

class ExchangeProgressWindow {
public:
    static constexpr int kShowAfterMs = 1000;

    // caption: the window's first line, before the status text of the work.
    ExchangeProgressWindow(QWidget* parent, const QString& caption);

    ExchangeProgress callback();
    bool wasCancelled() const { return m_progress.wasCancelled(); }
    // The window, once shown (for tests); null before.
    QProgressDialog* window() const { return m_progress.window(); }

    // For tests: the window shows from the first call on.
    void showAtOnce() { m_progress.setShowAfter(0); }

private:
    DelayedProgress m_progress;
};

} // namespace ov
