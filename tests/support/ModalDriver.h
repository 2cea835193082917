#pragma once
// Drives a modal window of type W (any QWidget when W is QWidget) once it is
// up: the action runs on it, and the window must be closed when the action
// returns. done() tells whether it came. The driver stops with its scope, so
// it can never act on a window of a later step.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace ovtest {

template <class W = QWidget>
class ModalDriver {
public:
    // mustClose: a window the action leaves open fails the test (and is
    // hidden, so it cannot hold the test in its loop).
    explicit ModalDriver(std::function<void(W&)> action, bool mustClose = true)
        : m_state(std::make_shared<State>())
        , m_timer(new QTimer)
    {
        auto state = m_state;
        QTimer* timer = m_timer;
        // Polls: a modal window may run other events before its loop starts.
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, state, action, mustClose] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            timer->stop();
            state->done = true;
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
            QPointer<W> window(w);
            action(*w);
            QApplication::processEvents();
            if (mustClose && window && window->isVisible()) {
                ADD_FAILURE() << window->metaObject()->className() << " is still open after its steps";
                window->hide();
            }
        });
        timer->start();
    }
    ~ModalDriver() { delete m_timer; }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool done() const { return m_state->done; }

private:
    struct State {
        bool done = false;
    };
    std::shared_ptr<State> m_state;
    QPointer<QTimer> m_timer;
};

} // namespace ovtest
