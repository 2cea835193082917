#pragma once
// The Database Properties dialog: path, size, creation and last backup of
// the open database. Modal; OK closes it. The values can be selected with
// the mouse and copied with Ctrl+C.

#include <QDialog>
#include <QList>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addRow(const QString& caption, const char* name);
    void copySelection();

    QList<QLabel*> m_values;

    QGridLayout* m_grid = nullptr;
    int m_rows = 0;
};

// Shows the dialog modally.
void ShowDatabaseProperties(QWidget* parent = nullptr);

} // namespace ov
