/*
 * Edits one category in a fixed-size dialog and stores it on OK. A new dialog is in mode "NEW";
 * loadCategory fills the fields from the database and switches it to "EDIT", so it has to run
 * before the dialog is shown for an existing category. OK passes the mode and the name to
 * CheckCategoryName, then hands the fields to SaveCategory, and the caller learns the outcome from
 * saved(). Every way of closing ends in done(), which stores the window position.
 */
#include "lists/dlgEditCategory.h"

#include "lists/ListRules.h"
#include "common/Messages.h"
#include "data/access/Recordsets.h"
#include "engine/Recordset.h"
#include "ui/ButtonPictures.h"
#include "ui/DialogPictures.h"
#include "ui/Utilities.h"
#include "ui/WindowMemory.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ov {

dlgEditCategory::dlgEditCategory(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgEditCategory"));
    setWindowTitle(QStringLiteral("Edit Category"));
    setWindowIcon(dialogPicture(QStringLiteral("categor.ico")));
    setProperty("helpContext", 34);

    Label1 = new QLabel(QStringLiteral("Category Name"), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(kCategoryNameLength);
    txtName->setMinimumWidth(300);
    Label1->setBuddy(txtName);
    Label2 = new QLabel(QStringLiteral("Description"), this);
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    // Tab leaves the box, as in every other field of the dialog.
    txtNotes->setTabChangesFocus(true);
    txtNotes->setMinimumHeight(txtNotes->fontMetrics().lineSpacing() * 5);
    Label2->setBuddy(txtNotes);
    chkViewable = new QCheckBox(QStringLiteral("Show Category as tab in Browser"), this);
    chkViewable->setObjectName(QStringLiteral("chkViewable"));
    chkViewable->setChecked(true);
    lblCatID = new QLabel(this);
    lblCatID->setObjectName(QStringLiteral("lblCatID"));
    // Holds the CatID as text between loadCategory and btnOKClick. For a new category it stays
    // empty and reads back as 0.
    lblCatID->hide();

    const DialogButtons commands = NewOkCancelHelpButtons(this);
    btnOK = commands.ok;
    btnCancel = commands.cancel;
    btnHelp = commands.help;
    connect(btnOK, &QPushButton::clicked, this, &dlgEditCategory::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &dlgEditCategory::btnCancelClick);
    connect(btnHelp, &QPushButton::clicked, this, &dlgEditCategory::btnHelpClick);

    auto* outer = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(txtName, 0, 1);
    fields->addWidget(Label2, 1, 0, Qt::AlignTop);
    fields->addWidget(txtNotes, 1, 1);
    fields->addWidget(chkViewable, 2, 1);
    fields->setColumnStretch(1, 1);
    outer->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    outer->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so the minimum sizes set on the two text boxes
    // decide how large it is.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtName, txtNotes);
    setTabOrder(txtNotes, chkViewable);
    setTabOrder(chkViewable, btnOK);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, btnHelp);
}

bool dlgEditCategory::loadCategory(int catID)
{
    // When nothing is found, the return below comes before any field or the mode is touched, so
    // the dialog stays as it was.
    auto rs = OpenSnapshot(QStringLiteral("SELECT * FROM Categories WHERE CatID = ") + QString::number(catID));
    if (!rs || rs->EOF_())
        return false;
    lblCatID->setText(QString::number(catID));
    txtName->setText(rs->value(QStringLiteral("CatName")).toString());
    txtNotes->setPlainText(NullToText(rs->value(QStringLiteral("CatNote"))));
    SetCheckBox(chkViewable, rs->value(QStringLiteral("Viewable")).toInt());
    m_mode = QStringLiteral("EDIT");
    return true;
}

void dlgEditCategory::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtName->setFocus(Qt::OtherFocusReason);
}

// A rejected name shows its message and leaves the dialog open with the other entries intact, the
// focus back on the name.
void dlgEditCategory::btnOKClick()
{
    const QString name = txtName->text();
    const QString problem = CheckCategoryName(m_mode, name);
    if (!problem.isEmpty()) {
        ShowMessage(problem);
        txtName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // SaveCategory returns -1 when nothing was stored. The dialog is accepted in either case, so
    // callers must ask saved() and not rely on the dialog's result code.
    m_saved =
        SaveCategory(m_mode, lblCatID->text().toInt(), name, txtNotes->toPlainText(), chkViewable->isChecked()) != -1;
    accept();
}

void dlgEditCategory::btnCancelClick()
{
    reject();
}

void dlgEditCategory::btnHelpClick()
{
    ShowHelp(1, 34);
}

// accept(), reject(), Esc and the title bar's close button all arrive here. The position is taken
// before the base class hides the dialog.
void dlgEditCategory::done(int result)
{
    SaveWindowPosition(this);
    QDialog::done(result);
}

} // namespace ov
