#pragma once
// The Database Properties dialog: path, size, creation and last backup of
// the open database. Modal; OK closes it.

#include <QDialog>

class QGridLayout;
class QLabel;
class QPushButton;

namespace ov {

class dlgDBProps : public QDialog {
    Q_OBJECT
public:
    explicit dlgDBProps(QWidget* parent = nullptr);

    QLabel* lblFullPath = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblDateCreated = nullptr;
    QLabel* lblLastBackup = nullptr;
    QPushButton* btnOK = nullptr;

    void done(int result) override;

private:
    QLabel* addRow(const QString& caption, const char* name);

    QGridLayout* m_grid = nullptr;
    int m_rows = 0;
};

// Shows the dialog modally.
void ShowDatabaseProperties(QWidget* parent = nullptr);

} // namespace ov
