#pragma once
// The Find dialog: up to two texts combined with Or or And, narrowed by
// location, category and a range of action dates. It stays open, above the
// other windows, while the user searches.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ov {

class frmFind2 : public QDialog {
    Q_OBJECT
public:
    explicit frmFind2(QWidget* parent = nullptr);
    ~frmFind2() override;

    // Fills the two lists and preselects a location ("LOCATIONS") or a
    // category ("CATEGORIES") by name.
    void fillLists(const QString& viewType = QString(), const QString& name = QString());

    // The statement of the dialog's search, or empty text when nothing
    // matched (the current search then stays as it was).
    QString BuildFindQuery();

    void btnFindAllClick();
    void btnShowCalendarClick(int index);

    QLabel* Label1 = nullptr;
    QLineEdit* txtTarget[2] = {nullptr, nullptr};
    QRadioButton* optOr = nullptr;
    QRadioButton* optAnd = nullptr;
    QComboBox* cboLocations = nullptr;
    QComboBox* cboCategory = nullptr;
    QGroupBox* frActionDate = nullptr;
    QLineEdit* txtDate[2] = {nullptr, nullptr};
    QPushButton* btnShowCalendar[2] = {nullptr, nullptr};
    QPushButton* btnFindAll = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void targetChanged();
};

// Fills the lists and shows the Find dialog without blocking the main window.
void ShowFindDialog(const QString& viewType = QString(), const QString& name = QString());
// The Find dialog when it is open, else null.
frmFind2* findDialog();
// The Find dialog, made (lists filled, place restored) but not shown when
// it was not there.
frmFind2* LoadFindDialog();

} // namespace ov
