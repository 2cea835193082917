#pragma once
// The date picker: a small modal window with a month calendar and OK and
// Cancel. Windows call ShowForm to let the user pick a date for a text field.

#include <QDialog>
#include <QVariant>

class QCalendarWidget;
class QPushButton;

namespace ov {

class QtPrompter;

class frmCalendar : public QDialog {
    Q_OBJECT
public:
    // The picker's help topic (F1).
    static constexpr int kHelpContext = 56;

    explicit frmCalendar(QWidget* parent = nullptr);
    ~frmCalendar() override;

    // OK: the selected date as a short date. Cancel: Null when vInitDate is
    // missing (an invalid QVariant), else vInitDate as a short date (a text
    // that is not a date comes back as it is).
    QVariant ShowForm(const QVariant& vInitDate = QVariant());

    // "OK" after OK, "CANCEL" after Cancel.
    QString tag() const { return m_tag; }

    QCalendarWidget* SSMonth1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Sets the calendar as ShowForm does, without showing the window.
    void setInitialDate(const QVariant& vInitDate);
    // The result ShowForm gives for the closing tag.
    QVariant result(const QVariant& vInitDate) const;

public slots:
    void chooseOK();
    void chooseCancel();

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();

    QString m_tag;
    bool m_restoring = false;
};

// Installs the picker as the date picker of the Qt Prompter.
void installCalendarDatePicker(QtPrompter& qtPrompter);

} // namespace ov
