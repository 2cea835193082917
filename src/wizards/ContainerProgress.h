#pragma once
// Progress of the making of a location's containers: once it has run for
// half a second a window shows how far it has come, with a Cancel button
// that stops it (the filing rule then undoes it as a whole).

#include "filing/Locations.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

class QWidget;

namespace ov {

class ContainerProgress {
public:
    static constexpr int kShowAfterMs = 500;

    explicit ContainerProgress(QWidget* parent);
    ~ContainerProgress();
    ContainerProgress(const ContainerProgress&) = delete;
    ContainerProgress& operator=(const ContainerProgress&) = delete;

    // What the filing rule calls after every few containers.
    CapacityProgress callback();

    bool wasCancelled() const { return m_cancelled; }

private:
    bool step(int done, int total);

    QPointer<QWidget> m_parent;
    QElapsedTimer m_clock;
    QPointer<QProgressDialog> m_dialog;
    qint64 m_lastUpdate = 0;
    bool m_pushed = false;   // the dialog was made and the pointer pushed
    bool m_cancelled = false;
};

} // namespace ov
