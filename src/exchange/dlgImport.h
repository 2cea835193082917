#pragma once
// The import dialog: fills one empty location from a text file ("TEXT") or
// from a location of another filing database of this program ("OV32") or of
// its earlier 16-bit release ("OV"); the kind is the window's tag. It stays
// open after an import, for the next one.

#include "exchange/core/ImportData.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ov {

class dlgImport : public QDialog {
    Q_OBJECT
public:
    dlgImport(const QString& tag, QWidget* parent = nullptr);

    QString tag() const { return m_tag; }
    bool isDatabaseImport() const;

    QLabel* lblLocations = nullptr;
    QComboBox* cboLocations = nullptr;
    QLabel* lblImportFile = nullptr;
    QLineEdit* txtImportFile = nullptr;
    QPushButton* btnBrowse = nullptr;
    QLabel* lblSrcLocation = nullptr;
    QComboBox* cboSrcLocation = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnImport = nullptr;

    // Fills the target list: locations without a capacity, never the Trash.
    void fillLocations();
    void btnBrowseClick();
    void btnImportClick();
    // The source list of the database kinds, from a file the user picks.
    void ListSourceLocations();

    // For tests: the progress window shows from the first record on, and
    // this is told when it does.
    void showProgressAtOnce(bool atOnce) { m_progressAtOnce = atOnce; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_tag;
    bool m_progressAtOnce = false;
};

// The menu entries: the dialog of that kind ("TEXT", "OV32", "OV"), topmost
// and modal, until Close.
void ShowImportDialog(QWidget* parent, const QString& tag);

} // namespace ov
