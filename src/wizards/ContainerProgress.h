#pragma once
// Progress of the making of a location's containers: once it has run for
// half a second a window shows how far it has come, with a Cancel button
// that stops it (the filing rule then undoes it as a whole).

#include "filing/Locations.h"
#include "ui/DelayedProgress.h"

class QWidget;

namespace ov {

class ContainerProgress {
public:
    static constexpr int kShowAfterMs = 500;

    explicit ContainerProgress(QWidget* parent);

    // What the filing rule calls after every few containers.
    CapacityProgress callback();

    bool wasCancelled() const { return m_progress.wasCancelled(); }

private:
    DelayedProgress m_progress;
};

} // namespace ov
