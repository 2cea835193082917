#pragma once
// The delayed tooltip of the picture buttons: a small box on the tooltip
// colours that appears two seconds after the pointer entered a button and
// stays until the pointer leaves or the button is clicked. Each window with
// picture buttons owns one (ShowToolTip finds it by the window).

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

namespace ov {

// Where the tip goes, in twips relative to its container. control: the
// button's place in the container; windowInner: the window's inner size;
// container: the size of the box's container.
QPointF PlaceToolTip(const QRectF& control, const QSizeF& tip, const QSizeF& windowInner, const QSizeF& container);

class DelayedToolTip : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 2000;

    // The box lives in container (the window itself when null); the object
    // is a child of window, which ShowToolTip looks it up by.
    DelayedToolTip(QWidget* window, QWidget* container = nullptr);

    // Sizes and places the box for the control and starts the timer.
    void arm(QWidget* control, const QString& text);
    // Hides the box, puts it behind its siblings, stops the timer.
    void disarm();

    QLabel* box() const { return m_box; }
    QTimer* timer() const { return m_timer; }
    bool isPending() const;
    bool isShown() const;

    // The tooltip of the window, or null when it has none.
    static DelayedToolTip* of(QWidget* window);

private:
    void fire();

    QWidget* m_window;
    QWidget* m_container;
    QLabel* m_box;
    QTimer* m_timer;
};

// show on: the window's tip is prepared for the control and shown when the
// timer fires; show off: hidden at once. Nothing when the window has no tip.
void ShowToolTip(QWidget* window, QWidget* control, bool show, const QString& text = QString());

} // namespace ov
