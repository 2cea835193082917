#pragma once
// A driver for a modal window in a test: it waits for the window to come
// up, runs the test's steps on it and checks that they closed it (a window
// the steps left open fails the test and is hidden, so it cannot hold the
// test in its loop).

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ovtest {

// Drives the modal window of type W once it is up, or each of the next
// `times` such windows; done() tells whether they all came. The driver stops
// with its scope so that it cannot act on a later one.
template <class W = QWidget>
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(W&)> action, int times = 1)
        : m_state(std::make_shared<State>()), m_timer(new QTimer)
    {
        auto state = m_state;
        state->left = times;
        QTimer* timer = m_timer;
        // Polls: a modal window may run other events before its loop starts.
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, state, action] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (state->busy || !w || !w->isVisible())
                return;
            state->busy = true;
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
            QPointer<W> window(w);
            action(*w);
            QApplication::processEvents();
            if (window && window->isVisible()) {
                ADD_FAILURE() << window->metaObject()->className() << " is still open after its steps";
                window->hide();
            }
            state->busy = false;
            if (--state->left == 0)
                timer->stop();
        });
        timer->start();
    }
    ~ModalDriver() { delete m_timer; }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;
    bool done() const { return m_state->left == 0; }

private:
    struct State {
        int left = 1;
        bool busy = false;
    };
    std::shared_ptr<State> m_state;
    QPointer<QTimer> m_timer;
};

} // namespace ovtest
