#pragma once
// Change Database Password: the current password, the new one twice, and
// the checks a new password is held to, shown as it is typed. OK re-keys
// the open database (see data/lifecycle/ChangePassword.h).

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ov {

inline constexpr int kMinimumPasswordLength = 8;

// How a new password measures up. All but mixedKinds must hold for OK.
struct PasswordHints {
    bool longEnough = false; // at least kMinimumPasswordLength characters
    bool mixedKinds = false; // three of: lower-case, upper-case, digits, other signs (a recommendation)
    bool notTheOld = false; // differs from the current password
    bool notTheShipped = false; // differs from the password every copy of the program knows
    bool usable = false; // no ';' and no control characters
    bool matches = false; // the second entry is the same
    bool acceptable() const { return longEnough && notTheOld && notTheShipped && usable && matches; }
};
PasswordHints CheckNewPassword(const QString& oldPassword, const QString& newPassword, const QString& confirmation);

class dlgChangePassword : public QDialog {
    Q_OBJECT
public:
    explicit dlgChangePassword(QWidget* parent = nullptr);

    QLabel* lblNote = nullptr;
    QLineEdit* txtOldPassword = nullptr;
    QLineEdit* txtNewPassword = nullptr;
    QLineEdit* txtConfirmPassword = nullptr;
    QLabel* lblLength = nullptr;
    QLabel* lblMixed = nullptr;
    QLabel* lblNotOld = nullptr;
    QLabel* lblNotShipped = nullptr;
    QLabel* lblUsable = nullptr;
    QLabel* lblMatch = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The password the file is keyed with now, when the dialog need not ask
    // for it (the shipped one); empty when the user must type it.
    QString impliedOldPassword() const { return m_impliedOld; }
    QString oldPassword() const;

    // Checks the entries, closes the windows that hold the database, re-keys
    // it and reopens them; the dialog closes when the password was changed.
    void btnOKClick();

    void done(int result) override;

private:
    void refreshHints();

    QString m_impliedOld;
};

// Shows the dialog modally for the open database (a message when none is).
void ShowChangePasswordDialog(QWidget* parent);

} // namespace ov
