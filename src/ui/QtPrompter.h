#pragma once
// The Prompter of the running program: real message boxes, file dialogs,
// the folder picker and the warn-once dialog.

#include "common/Prompter.h"

#include <functional>

class QMessageBox;
class QFileDialog;
class QWidget;

namespace ov {

class QtPrompter : public Prompter {
public:
    PromptAnswer message(const MessagePrompt& prompt) override;
    QString fileName(const FilePrompt& prompt) override;
    QString directory(const QString& title, const QString& startDirectory) override;
    bool warnOnce(const WarnOncePrompt& prompt) override;
    // Until a date picker is installed, the initial date (today when none).
    QVariant date(const QVariant& initialDate) override;

    // The date picker window installs itself here.
    void setDatePicker(std::function<QVariant(const QVariant& initialDate)> picker);
    // The folder picker window installs itself here; until then the
    // system's folder dialog is shown.
    void setDirectoryPicker(std::function<QString(const QString& title, const QString& startDirectory)> picker);

    // The box and dialog set up as they will be shown (tests look at them).
    static void setUpMessageBox(QMessageBox& box, const MessagePrompt& prompt);
    static void setUpFileDialog(QFileDialog& dialog, const FilePrompt& prompt);
    static PromptAnswer answerOf(const QMessageBox& box);
    // The window a box or dialog belongs to, so that it stands above it: the
    // modal window when one is up (a wizard asking its question), else the
    // active window, else the main window; a box of no window would stand
    // under a topmost one.
    static QWidget* ownerWindow();

private:
    std::function<QVariant(const QVariant&)> m_datePicker;
    std::function<QString(const QString&, const QString&)> m_directoryPicker;
};

} // namespace ov
