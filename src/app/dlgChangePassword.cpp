/*
 * Asks for the old and new password of the open database, judges the entries as they are typed,
 * and carries out the change. Each edit runs CheckNewPassword, whose result sets the hint labels
 * and the OK button; the click runs the same check again before acting. The change needs the
 * database closed and reopened, so the click first proves the old password, then records and hides
 * the child windows, changes the password, and restores the windows if a database is open again. A
 * failure that leaves a database to work with keeps the dialog up for another try.
 */
#include "app/dlgChangePassword.h"

#include "app/Startup.h"
#include "app/frmMain.h"
#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "data/lifecycle/ChangePassword.h"
#include "engine/Dao.h"
#include "common/Messages.h"
#include "ui/DialogPictures.h"
#include "ui/OpenWindows.h"
#include "ui/WindowMemory.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ov {
namespace {

// Shows one of three states: a green tick when met, a red cross when a required rule is not met,
// and a grey dash when a mere recommendation is not met.
void showHint(QLabel* label, bool met, bool required)
{
    // A mark as well as a colour, so the state does not rest on colour alone.
    const QString mark =
        met ? QStringLiteral("\u2713") : (required ? QStringLiteral("\u2717") : QStringLiteral("\u2013"));
    const QString colour =
        met ? QStringLiteral("#1b6e20") : (required ? QStringLiteral("#a01010") : QStringLiteral("#707070"));
    // The plain text is kept in the "hint" property, so each refresh builds the label anew instead
    // of adding to earlier markup. It is escaped because the label shows rich text.
    label->setText(QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;%3")
                       .arg(colour, mark, label->property("hint").toString().toHtmlEscaped()));
}

// The label stays blank until showHint first fills it, which the constructor brings about through
// refreshHints.
QLabel* hintLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("hint", text);
    label->setTextFormat(Qt::RichText);
    return label;
}

QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMinimumWidth(240);
    return box;
}

} // namespace

// Judges the entries without touching the dialog or the file, so it can run on each keystroke.
// Whether the old password is the right one is not decided here.
PasswordHints CheckNewPassword(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
{
    PasswordHints h;
    h.longEnough = newPassword.size() >= kMinimumPasswordLength;
    bool lower = false, upper = false, digit = false, other = false;
    // Each character counts for one kind. Whatever is neither a cased letter nor a digit, such as
    // a blank or a sign, falls under other.
    for (const QChar c : newPassword) {
        if (c.isLower())
            lower = true;
        else if (c.isUpper())
            upper = true;
        else if (c.isDigit())
            digit = true;
        else
            other = true;
    }
    // Three of the four kinds are enough: "Blue7" has lower, upper and digit and passes, while
    // "blue7" has two and does not.
    h.mixedKinds = int(lower) + int(upper) + int(digit) + int(other) >= 3;
    // Empty is ruled out here and for the match below, so an untouched form does not show these
    // two rules as met.
    h.notTheOld = !newPassword.isEmpty() && newPassword != oldPassword;
    h.notTheShipped = newPassword != DefaultDatabasePassword();
    h.usable = isUsableDatabasePassword(newPassword);
    h.matches = !newPassword.isEmpty() && newPassword == confirmation;
    return h;
}

// Settles first whether the old password is already known, because the state of its box and the
// first refreshHints depend on it. The hint labels and boxes must exist before that refresh, which
// uses them all.
dlgChangePassword::dlgChangePassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgChangePassword"));
    setWindowTitle(QStringLiteral("Change Database Password"));
    setWindowIcon(dialogPicture(QStringLiteral("ovicon.ico")));

    // A file still keyed with the shipped password needs no proof that the
    // user knows it: every copy of the program does.
    if (PasswordOfDatabaseFile(CurrentDatabasePath()) == DefaultDatabasePassword())
        m_impliedOld = DefaultDatabasePassword();

    auto* outer = new QVBoxLayout(this);
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setText(QStringLiteral("The new password protects '%1' and becomes the password this program tries "
                                    "first on every database. It is kept in the keyring of your desktop.")
                         .arg(CurrentDatabasePath()));
    outer->addWidget(lblNote);

    auto* form = new QFormLayout;
    txtOldPassword = passwordBox(this, "txtOldPassword");
    txtNewPassword = passwordBox(this, "txtNewPassword");
    txtConfirmPassword = passwordBox(this, "txtConfirmPassword");
    // With an implied old password the box is only a notice: oldPassword() returns the implied
    // value and does not read the box.
    if (!m_impliedOld.isEmpty()) {
        txtOldPassword->setEnabled(false);
        txtOldPassword->setPlaceholderText(QStringLiteral("the shipped password: no need to type it"));
    }
    form->addRow(QStringLiteral("&Current password:"), txtOldPassword);
    form->addRow(QStringLiteral("&New password:"), txtNewPassword);
    // The mnemonic is F because C already belongs to the current password.
    form->addRow(QStringLiteral("Con&firm new password:"), txtConfirmPassword);
    outer->addLayout(form);

    lblLength = hintLabel(this, "lblLength", QStringLiteral("At least %1 characters").arg(kMinimumPasswordLength));
    lblMixed = hintLabel(this, "lblMixed",
                         QStringLiteral("Mixes lower-case, upper-case, digits or signs (three kinds recommended)"));
    lblNotOld = hintLabel(this, "lblNotOld", QStringLiteral("Not the current password"));
    lblNotShipped = hintLabel(this, "lblNotShipped", QStringLiteral("Not the password the program ships with"));
    lblUsable = hintLabel(this, "lblUsable", QStringLiteral("No ';' and no control characters"));
    lblMatch = hintLabel(this, "lblMatch", QStringLiteral("Both entries of the new password match"));
    for (QLabel* l : {lblLength, lblMixed, lblNotOld, lblNotShipped, lblUsable, lblMatch})
        outer->addWidget(l);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &dlgChangePassword::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // The old password is watched too, since both the "not the current" rule and the OK button
    // depend on it.
    for (QLineEdit* box : {txtOldPassword, txtNewPassword, txtConfirmPassword})
        connect(box, &QLineEdit::textChanged, this, &dlgChangePassword::refreshHints);
    // No text has changed yet, so without this call the hints would be blank and OK would start
    // enabled.
    refreshHints();
    RestoreWindowPosition(this);
}

QString dlgChangePassword::oldPassword() const
{
    return m_impliedOld.isEmpty() ? txtOldPassword->text() : m_impliedOld;
}

void dlgChangePassword::refreshHints()
{
    const PasswordHints h = CheckNewPassword(oldPassword(), txtNewPassword->text(), txtConfirmPassword->text());
    showHint(lblLength, h.longEnough, true);
    showHint(lblMixed, h.mixedKinds, false);
    showHint(lblNotOld, h.notTheOld, true);
    showHint(lblNotShipped, h.notTheShipped, true);
    showHint(lblUsable, h.usable, true);
    showHint(lblMatch, h.matches, true);
    // OK needs some old password but does not prove it is right; that takes opening the file and
    // is left to the click.
    btnOK->setEnabled(h.acceptable() && !oldPassword().isEmpty());
}

// Runs the change in a fixed order: check the entries, prove the old password, put the child
// windows away, change, bring them back, report. Returning before the windows are hidden leaves
// the program as it was.
void dlgChangePassword::btnOKClick()
{
    const QString oldValue = oldPassword();
    const QString newValue = txtNewPassword->text();
    if (!CheckNewPassword(oldValue, newValue, txtConfirmPassword->text()).acceptable() || oldValue.isEmpty())
        return;
    // Taken before the database is closed, so the messages after the change name the file the user
    // started from.
    const QString path = CurrentDatabasePath();
    // Asked before any window is closed for the change.
    if (!DatabaseFileOpensWith(path, oldValue)) {
        // Nothing has been closed at this point. The dialog stays open with the old password
        // selected, ready to be typed over.
        ShowMessage(ChangePasswordFailureText(ChangePasswordResult::WrongPassword, path));
        txtOldPassword->selectAll();
        txtOldPassword->setFocus();
        return;
    }

    // The child windows hold record sets on the database, which is closed
    // and opened again on the way; they come back as they were.
    if (frmMain* w = mainWindow())
        SaveWindowZOrder(w);
    // The stacking order is saved before this step, while the windows are still up to be recorded.
    // Without a main window both steps are skipped and the change still goes ahead.
    if (frmMain* w = mainWindow())
        w->HideAllWindows();
    const ChangePasswordResult result = ChangeDatabasePassword(oldValue, newValue);
    // Asks for the actual state and not for the result: after a change that failed but left the
    // database open, the windows must come back too. With no database open they would have nothing
    // to read.
    if (isDatabaseOpen())
        RestoreOpenWindows(programRestorableWindows());
    // Drops any error left by the change or by reopening the windows, so later code does not take
    // it for its own. The outcome is already held in result.
    dao::Err().Clear();

    if (result == ChangePasswordResult::Changed) {
        ShowMessage(QStringLiteral("The password of '<%>' was changed."), {path});
        accept();
        return;
    }
    ShowMessage(ChangePasswordFailureText(result, path));
    // With no database open another try is pointless, so the dialog closes. After other failures
    // it stays, with the entries as typed.
    if (result == ChangePasswordResult::ReopenFailed || result == ChangePasswordResult::NoDatabase)
        reject();
}

// OK, Cancel and the close button all end here, so the position is saved in one place. It is saved
// first because QDialog::done hides the window.
void dlgChangePassword::done(int result)
{
    SaveWindowPosition(this);
    QDialog::done(result);
}

void ShowChangePasswordDialog(QWidget* parent)
{
    // Tested before the dialog is built, because its constructor already looks at the current
    // database file.
    if (!isDatabaseOpen()) {
        ShowMessage(ChangePasswordFailureText(ChangePasswordResult::NoDatabase, QString()));
        return;
    }
    dlgChangePassword dialog(parent);
    // The result is not needed: the dialog has reported success or failure itself by the time it
    // closes.
    dialog.exec();
}

} // namespace ov
