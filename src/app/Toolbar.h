#pragma once
// The toolbar strip across the top of the main window: the fast-find box and
// button and the seven picture buttons, placed in twips, with their delayed
// tooltips. The buttons form one indexed array (0 to 6) that shares one set
// of handlers; what a button does is the main window's business.

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QToolButton;

namespace ov {

class DelayedToolTip;

class ToolbarStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonCount = 7;
    static constexpr double kHeightTwips = 900;

    // One button of the array: where it stands (twips), its picture and tip.
    struct ButtonSpec {
        int index;
        double left;
        const char* picture;
        const char* toolTip;
    };
    // Left to right as they stand on the strip.
    static const std::array<ButtonSpec, kButtonCount>& buttonSpecs();
    static const ButtonSpec& specOf(int index);
    static QString fastFindToolTip();
    // The box's own tip names the keys that reach it.
    static QString fastFindBoxToolTip();

    // window: the window whose inner size the tooltip placement uses.
    ToolbarStrip(QWidget* window, QWidget* parent = nullptr);

    QComboBox* fastFindBox() const { return m_fastFindBox; }
    QToolButton* fastFindButton() const { return m_fastFindButton; }
    QToolButton* button(int index) const;
    DelayedToolTip* toolTip() const { return m_toolTip; }

    // Loads the pictures of the seven buttons and of the fast-find button.
    void loadPictures();
    // Shows or hides the box, its button and the seven buttons together.
    void setControlsVisible(bool visible);

    // What the owner does with a click or a right-button press of button
    // index; the tooltip is already hidden.
    std::function<void(int index)> onClick;
    std::function<void(int index, const QPoint& globalPos)> onRightPress;
    std::function<void()> onFastFindClick;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* makeButton(const QString& name, double left, double width);
    void place(QWidget* w, double left, double top, double width, double height);
    QString toolTipTextOf(QObject* control) const;
    int indexOf(QObject* control) const;

    QWidget* m_window;
    QComboBox* m_fastFindBox;
    QToolButton* m_fastFindButton;
    std::array<QToolButton*, kButtonCount> m_buttons{};
    DelayedToolTip* m_toolTip;
};

} // namespace ov
