#pragma once
// The export dialog: writes the containers of one location to a text file.
// It stays open after an export.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ov {

class dlgExport : public QDialog {
    Q_OBJECT
public:
    explicit dlgExport(QWidget* parent = nullptr);

    QLabel* lblLocations = nullptr;
    QComboBox* cboLocations = nullptr;
    QLabel* lblExportFile = nullptr;
    QLineEdit* txtExportFile = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnExport = nullptr;

    void btnBrowseClick();
    void btnExportClick();

    // For tests: the progress window shows from the first record on.
    void showProgressAtOnce(bool atOnce) { m_progressAtOnce = atOnce; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_progressAtOnce = false;
};

// The menu entry: the dialog, topmost and modal, until Close.
void ShowExportDialog(QWidget* parent);

} // namespace ov
