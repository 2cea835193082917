/*
 * Puts the program's questions to the user through Qt dialogs and turns the outcome back into
 * plain answers. Message boxes and file dialogs go through a static set-up step, then run modally,
 * and their result is mapped to a PromptAnswer or a path. Dialogs opened here take their parent
 * from ownerWindow, apart from the folder warning, which sits on the file dialog. Folder and date
 * requests go to an installed picker when there is one and otherwise fall back to built-in
 * behaviour.
 */
#include "ui/QtPrompter.h"

#include "base/DateText.h"
#include "common/Messages.h"
#include "ui/DialogPictures.h"
#include "ui/MainWindowParts.h"
#include "ui/WarnOnceDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace ov {
namespace {

QWidget* parentWindow()
{
    return QtPrompter::ownerWindow();
}

QMessageBox::Icon iconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None: return QMessageBox::NoIcon;
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

QWidget* QtPrompter::ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // Popups and tooltips are passing windows and make poor owners, so the main window is taken
    // instead; before that is built the result is null and the box has no parent.
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowType() != Qt::Popup && active->windowType() != Qt::ToolTip)
        return active;
    return mainWindowParts().window;
}

void QtPrompter::setUpMessageBox(QMessageBox& box, const MessagePrompt& prompt)
{
    box.setWindowTitle(prompt.title);
    box.setText(prompt.text);
    // Plain text keeps angle brackets in a message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(iconOf(prompt.icon));
    box.setStandardButtons(buttonsOf(prompt.buttons));
    if (prompt.buttons == PromptButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    // A negative context means no Help button; 0 still gets one.
    if (prompt.helpContext >= 0) {
        // Help opens the topic and leaves the box up, as a help button should.
        QPushButton* help = box.addButton(QMessageBox::Help);
        // The box's own handling of a click would end it, so that connection is cut before the new
        // one is made; the other order would cut both.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        const int context = prompt.helpContext;
        QObject::connect(help, &QAbstractButton::clicked, &box, [context] { ShowHelp(1, context); });
    }
    // The program's own pictures on the buttons that have one; the style's
    // (a return arrow for OK, a life ring for Help) say something else.
    const std::pair<QMessageBox::StandardButton, const char*> pictures[] = {
        {QMessageBox::Ok, "ok.bmp"}, {QMessageBox::Cancel, "cancel.bmp"}, {QMessageBox::Help, "help.bmp"}};
    // button() gives null for a button the box lacks, and that picture is skipped.
    for (const auto& [which, picture] : pictures)
        if (QAbstractButton* b = box.button(which))
            b->setIcon(dialogPicture(QString::fromLatin1(picture)));
    // Changing window flags hides a visible widget, so this belongs before the box is shown.
    if (prompt.bringToForeground)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// With no clicked button, or one not listed, the answer is Cancel; message() then corrects that
// for boxes that offer no Cancel.
PromptAnswer QtPrompter::answerOf(const QMessageBox& box)
{
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: return PromptAnswer::Cancel;
    }
}

PromptAnswer QtPrompter::message(const MessagePrompt& prompt)
{
    QMessageBox box(parentWindow());
    setUpMessageBox(box, prompt);
    if (prompt.bringToForeground) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    const PromptAnswer answer = answerOf(box);
    // Closing an OK box with Escape or its close button still means OK.
    if (prompt.buttons == PromptButtons::Ok)
        return PromptAnswer::Ok;
    // A Yes/No caller gets Yes or No and has no Cancel to handle.
    if (prompt.buttons == PromptButtons::YesNo && answer == PromptAnswer::Cancel)
        return PromptAnswer::No;
    return answer;
}

void QtPrompter::setUpFileDialog(QFileDialog& dialog, const FilePrompt& prompt)
{
    dialog.setWindowTitle(prompt.title);
    dialog.setAcceptMode(prompt.mode == FilePrompt::Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // fileMustExist counts in Open mode alone; Save accepts a new name.
    dialog.setFileMode(prompt.mode == FilePrompt::Mode::Open && prompt.fileMustExist ? QFileDialog::ExistingFile
                                                                                     : QFileDialog::AnyFile);
    dialog.setNameFilters(prompt.filters);
    // An index outside the list is ignored: with three filters, 0 to 2 select one, while -1 or 3
    // leaves the dialog's own choice.
    if (prompt.selectedFilter >= 0 && prompt.selectedFilter < prompt.filters.size())
        dialog.selectNameFilter(prompt.filters[prompt.selectedFilter]);
    if (!prompt.startDirectory.isEmpty())
        dialog.setDirectory(prompt.startDirectory);
    if (!prompt.defaultName.isEmpty())
        dialog.selectFile(prompt.defaultName);
    dialog.setDefaultSuffix(prompt.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !prompt.confirmOverwrite);
}

QString QtPrompter::fileName(const FilePrompt& prompt)
{
    QFileDialog dialog(parentWindow());
    setUpFileDialog(dialog, prompt);
    // The same dialog runs again after a missing folder, so the user can correct the choice. For
    // /a/b/c.txt the test is whether /a/b exists; cancelling returns an empty string.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        const QString chosen = dialog.selectedFiles().constFirst();
        if (!prompt.pathMustExist || QFileInfo(chosen).absoluteDir().exists())
            return chosen;
        QMessageBox::information(&dialog, prompt.title,
                                 QStringLiteral("The folder of '%1' does not exist.").arg(chosen));
    }
}

QString QtPrompter::directory(const QString& title, const QString& startDirectory)
{
    if (m_directoryPicker)
        return m_directoryPicker(title, startDirectory);
    return QFileDialog::getExistingDirectory(parentWindow(), title, startDirectory);
}

void QtPrompter::setDirectoryPicker(std::function<QString(const QString& title, const QString& startDirectory)> picker)
{
    m_directoryPicker = std::move(picker);
}

bool QtPrompter::warnOnce(const WarnOncePrompt& prompt)
{
    WarnOnceDialog dialog(prompt.title, prompt.text, parentWindow());
    dialog.exec();
    return dialog.dontShowAgain();
}

QVariant QtPrompter::date(const QVariant& initialDate)
{
    if (m_datePicker)
        return m_datePicker(initialDate);
    // An invalid variant and a null one both mean that no date was given.
    if (initialDate.isValid() && !initialDate.isNull())
        return initialDate;
    return QVariant(today());
}

void QtPrompter::setDatePicker(std::function<QVariant(const QVariant& initialDate)> picker)
{
    m_datePicker = std::move(picker);
}

} // namespace ov
