#pragma once
// The main window's status bar: the message panel across the free width,
// then the date, the time and the Caps Lock and Num Lock states, each at
// least 1000 twips wide. The clock panels follow the program's clock.

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QTimer;

namespace ov {

class StatusPanels : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinPanelTwips = 1000;

    explicit StatusPanels(QStatusBar* bar);

    QStatusBar* bar() const { return m_bar; }
    // Panels 1 to 5.
    QLabel* panel(int number) const;
    int panelCount() const { return 5; }

    // Panel 1; repainted at once so that a long operation shows it.
    void setMessage(const QString& text);
    QString message() const;

    // Rereads the clock and the lock keys.
    void refresh();

    // The state of the two lock keys, as the host reports it, or as the key
    // presses seen by the program tell when the host does not say.
    static bool capsLockOn();
    static bool numLockOn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addPanel(const QString& name);
    void setLockPanel(QLabel* panel, const QString& text, bool on);

    QStatusBar* m_bar;
    QLabel* m_panels[5] = {};
    QTimer* m_clock;
};

} // namespace ov
