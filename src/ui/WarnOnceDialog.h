#pragma once
// The warn-once dialog: the warning, "&Don't show this message again" and
// OK. Modal, centred on the screen, above other windows; assistive
// technology is told of it as of a message box, an alert.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ov {

class WarnOnceDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 13501;

    WarnOnceDialog(const QString& caption, const QString& text, QWidget* parent = nullptr);

    bool dontShowAgain() const;
    QCheckBox* checkBox() const { return m_check; }
    QPushButton* okButton() const { return m_ok; }
    QLabel* label() const { return m_label; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QCheckBox* m_check = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace ov
