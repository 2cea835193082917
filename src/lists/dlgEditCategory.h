#pragma once
// The category dialog: a category's name, description and browser tab, in
// mode "NEW" or "EDIT" (the dialog's tag).

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ov {

class dlgEditCategory : public QDialog {
    Q_OBJECT
public:
    explicit dlgEditCategory(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QCheckBox* chkViewable = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    QLabel* lblCatID = nullptr; // hidden: the CatID being edited

    QString mode() const { return m_mode; }
    void setMode(const QString& mode) { m_mode = mode; }
    // Mode "EDIT" for that category, its fields filled. False when it
    // cannot be read.
    bool loadCategory(int catID);
    // OK stored the category.
    bool saved() const { return m_saved; }

    void btnOKClick();
    void btnCancelClick();
    void btnHelpClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_mode = QStringLiteral("NEW");
    bool m_saved = false;
};

} // namespace ov
