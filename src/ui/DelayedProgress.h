#pragma once
// A progress window for work that runs inside one transaction: once the work
// has run for a while it shows how far it has come, with a Cancel button
// that stops it (the rule then undoes its work as a whole). Nothing else may
// run meanwhile, so the window is modal to the whole program.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>

class QProgressDialog;
class QWidget;

namespace ov {

class DelayedProgress {
public:
    // The window's text for the work done so far.
    using LabelText = std::function<QString(qint64 done, qint64 total)>;

    DelayedProgress(QWidget* parent, const QString& objectName, int showAfterMs, LabelText label);
    ~DelayedProgress();
    DelayedProgress(const DelayedProgress&) = delete;
    DelayedProgress& operator=(const DelayedProgress&) = delete;

    // What the work calls after every few steps; false once the user
    // cancelled.
    bool step(qint64 done, qint64 total);
    bool wasCancelled() const { return m_cancelled; }
    // The window, once shown; null before.
    QProgressDialog* window() const;
    void setShowAfter(int ms) { m_showAfterMs = ms; }

private:
    QPointer<QWidget> m_parent;
    QString m_objectName;
    int m_showAfterMs;
    LabelText m_label;
    QElapsedTimer m_clock;
    QPointer<QProgressDialog> m_dialog;
    qint64 m_lastUpdate = 0;
    bool m_pushed = false; // the window was made and the pointer pushed
    bool m_cancelled = false;
};

} // namespace ov
