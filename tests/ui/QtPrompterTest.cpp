// The Qt boxes: what the user sees and what the answers mean.

#include "common/Messages.h"
#include "ui/DialogPictures.h"
#include "ui/MainWindowParts.h"
#include "ui/QtPrompter.h"
#include "ui/WarnOnceDialog.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ov;

namespace {

using ovtest::ModalDriver;

// The picture a button shows, as an image to compare.
QImage pictureOf(const QIcon& icon)
{
    // Images are compared by their pixels, so both sides need the same size and the same format;
    // an icon may hold its picture in another one.
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage programPicture(const char* name)
{
    // Takes the same way through QIcon as a button's picture does, so any scaling affects both
    // sides alike.
    return pictureOf(dialogPicture(QString::fromLatin1(name)));
}

} // namespace

TEST(QtPrompter, MessageBoxesHaveTheirIconButtonsAndHelp)
{
    struct Case {
        PromptButtons buttons;
        PromptIcon icon;
        QMessageBox::StandardButtons expected;
        QMessageBox::Icon expectedIcon;
    };
    const Case cases[] = {
        {PromptButtons::Ok, PromptIcon::Information, QMessageBox::Ok, QMessageBox::Information},
        {PromptButtons::YesNo, PromptIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question},
        {PromptButtons::YesNoCancel, PromptIcon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Question},
        {PromptButtons::OkCancel, PromptIcon::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question},
    };
    for (const Case& c : cases) {
        MessagePrompt p;
        p.title = QStringLiteral("Orvane");
        // The tags are there to show that markup reaches the user as typed: with the plain text
        // format checked below, Qt does not turn it into bold type.
        p.text = QStringLiteral("Text <b>as is</b>");
        p.buttons = c.buttons;
        p.icon = c.icon;
        QMessageBox box;
        // Fills in a box without running it, so the test can look at it without a modal loop or an
        // answer.
        QtPrompter::setUpMessageBox(box, p);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Orvane"));
        EXPECT_EQ(box.text(), p.text);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.icon(), c.expectedIcon);
        // Help is masked out of the comparison and checked by itself on the next line: this prompt
        // sets no help context, so there must be no such button.
        EXPECT_EQ(box.standardButtons() & ~QMessageBox::StandardButtons(QMessageBox::Help), c.expected);
        EXPECT_EQ(box.button(QMessageBox::Help), nullptr);
    }
}

// The style's pictures say other things: a return arrow for OK and a life
// ring that looks broken at this size for Help.
TEST(QtPrompter, MessageBoxButtonsShowTheProgramsPictures)
{
    MessagePrompt p;
    p.title = QStringLiteral("Orvane");
    p.text = QStringLiteral("Print the list?");
    p.buttons = PromptButtons::OkCancel;
    // The help context is what brings the Help button; the prompts in the test above have none and
    // get no button.
    p.helpContext = 10062;
    QMessageBox box;
    QtPrompter::setUpMessageBox(box, p);
    const struct {
        QMessageBox::StandardButton button;
        const char* picture;
    } table[] = {{QMessageBox::Ok, "ok.bmp"}, {QMessageBox::Cancel, "cancel.bmp"}, {QMessageBox::Help, "help.bmp"}};
    for (const auto& row : table) {
        QAbstractButton* b = box.button(row.button);
        ASSERT_NE(b, nullptr) << row.picture;
        // Two null images compare equal, so a picture missing from the program would otherwise
        // pass as a match.
        ASSERT_FALSE(programPicture(row.picture).isNull()) << row.picture;
        EXPECT_EQ(pictureOf(b->icon()), programPicture(row.picture)) << row.picture;
    }
    box.show(); // and they stay when it is shown
    EXPECT_EQ(pictureOf(box.button(QMessageBox::Help)->icon()), programPicture("help.bmp"));
    box.hide();
}

TEST(QtPrompter, HelpOpensTheTopicAndLeavesTheBoxUp)
{
    QList<int> topics;
    // The handler holds a reference to the local list, so it has to be removed before the test
    // returns, as the last line does.
    setHelpHandlers([&](int, int context) { topics << context; }, {});
    MessagePrompt p;
    p.title = QStringLiteral("Orvane");
    p.text = QStringLiteral("Not found");
    p.helpContext = 10049;
    p.bringToForeground = true;
    bool stillUp = false;
    // The driver is set up first because message() blocks until the box is answered; the function
    // here runs while the box is up.
    ModalDriver<> modal1([&](QWidget& window) {
        QWidget* w = &window;
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(QMessageBox::Help), nullptr);
        box->button(QMessageBox::Help)->click();
        // Read between the two clicks: Help must not end the box, whereas the OK that follows
        // does, and lets message() return.
        stillUp = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompter prompter;
    EXPECT_EQ(prompter.message(p), PromptAnswer::Ok);
    EXPECT_TRUE(stillUp);
    // The whole list is compared, so the handler must have been called exactly once and with the
    // prompt's context, 10049.
    EXPECT_EQ(topics, QList<int>({10049}));
    setHelpHandlers({}, {});
}

TEST(QtPrompter, AnswersComeFromTheButtonPressed)
{
    QtPrompter prompter;
    MessagePrompt p;
    p.buttons = PromptButtons::YesNoCancel;
    ModalDriver<> modal2([](QWidget& window) {
        QWidget* w = &window;
        // The box offers Yes, No and Cancel, so an answer of No can be told from both the default
        // and a cancelled box.
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(prompter.message(p), PromptAnswer::No);

    p.buttons = PromptButtons::YesNo; // Escape on Yes/No means No
    ModalDriver<> modal3([](QWidget& window) {
        QWidget* w = &window;
        // Rejecting the dialog is what Escape does. This prompt has no Cancel button, so the
        // result has to be mapped to No and not to an answer the caller did not offer.
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(prompter.message(p), PromptAnswer::No);
}

TEST(QtPrompter, TheWarnOnceDialog)
{
    WarnOnceDialog dialog(QStringLiteral("The Orvane"), QStringLiteral("Careful.\n\nReally."));
    // OK shows the tick, not the cross of a window being closed.
    ASSERT_FALSE(programPicture("ok.bmp").isNull());
    EXPECT_EQ(pictureOf(dialog.okButton()->icon()), programPicture("ok.bmp"));
    // Its size is fixed: no resize grip for the window manager to draw.
    dialog.show();
    // Equal minimum and maximum sizes are how Qt expresses a fixed size.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    dialog.hide();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("The Orvane"));
    // The ampersand marks the letter for the keyboard shortcut, here Alt+D, and is part of the
    // text that is compared.
    EXPECT_EQ(dialog.checkBox()->text(), QStringLiteral("&Don't show this message again"));
    EXPECT_FALSE(dialog.checkBox()->isChecked());
    EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog.label()->text(), QStringLiteral("Careful.\n\nReally."));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The warning stands on the tooltip background colour, taken from the palette so that it
    // follows the user's colours.
    EXPECT_EQ(dialog.label()->palette().color(QPalette::Window), dialog.palette().color(QPalette::ToolTipBase));

    QtPrompter prompter;
    ModalDriver<> modal4([](QWidget& window) {
        QWidget* w = &window;
        auto* d = qobject_cast<WarnOnceDialog*>(w);
        ASSERT_NE(d, nullptr);
        // The box starts unticked, as checked above, so one click ticks it.
        d->checkBox()->click();
        d->okButton()->click();
    });
    // The result is the state of the check box when OK is pressed: true here, and false in the
    // second run, where it is left alone.
    EXPECT_TRUE(prompter.warnOnce({QStringLiteral("The Orvane"), QStringLiteral("Tick me")}));
    ModalDriver<> modal5([](QWidget& window) {
        QWidget* w = &window;
        qobject_cast<WarnOnceDialog*>(w)->okButton()->click();
    });
    EXPECT_FALSE(prompter.warnOnce({QStringLiteral("The Orvane"), QStringLiteral("Leave me")}));
}

TEST(QtPrompter, BoxesBelongToTheModalWindowElseTheActiveElseTheMainWindow)
{
    QWidget main;
    // The main window is known through this global record. It points at a local variable here, so
    // the last line of the test resets it before that variable goes.
    mainWindowParts().window = &main;
    main.show();
    // With no modal and no active window, the main window is the last choice left.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(QtPrompter::ownerWindow(), &main);

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(QtPrompter::ownerWindow(), &other);

    // A wizard up: its question stands above it even while another window
    // has the activation.
    QDialog wizard(&main);
    QWidget* owner = nullptr;
    // A zero timer fires once exec() runs its event loop, when the wizard is already modal. The
    // owner has to be asked for in there, because after exec() the wizard is no longer up.
    QTimer::singleShot(0, &wizard, [&] {
        QApplication::setActiveWindow(&other);
        owner = QtPrompter::ownerWindow();
        // Ends exec(); without it the test would wait for ever.
        wizard.accept();
    });
    wizard.exec();
    EXPECT_EQ(owner, &wizard);
    mainWindowParts() = MainWindowParts();
}

TEST(QtPrompter, FileDialogsAreSetUpFromThePrompt)
{
    FilePrompt f;
    f.mode = FilePrompt::Mode::Save;
    f.title = QStringLiteral("Backup");
    f.filters = {QStringLiteral("Database (*.ovd)"), QStringLiteral("All Files (*)")};
    f.startDirectory = QDir::tempPath();
    f.defaultSuffix = QStringLiteral("ovd");
    f.confirmOverwrite = true;
    // Set up but not run: the settings can be read back from the dialog without showing it.
    QFileDialog dialog;
    QtPrompter::setUpFileDialog(dialog, f);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Backup"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.nameFilters(), f.filters);
    // The first filter of the prompt is the one chosen at the start.
    EXPECT_EQ(dialog.selectedNameFilter(), f.filters[0]);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("ovd"));
    // Qt's option is the negative of the prompt's: confirmOverwrite true means that
    // DontConfirmOverwrite is off.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));

    // The prompt is used again with its filters and suffix, so what differs in the second dialog
    // comes from the mode and fileMustExist.
    f.mode = FilePrompt::Mode::Open;
    f.fileMustExist = true;
    QFileDialog open;
    QtPrompter::setUpFileDialog(open, f);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
}

TEST(QtPrompter, DatesComeBackUntilAPickerIsInstalled)
{
    QtPrompter prompter;
    EXPECT_EQ(prompter.date(QDate(2026, 3, 4)).toDate(), QDate(2026, 3, 4));
    // Without a picker a null value gives some valid date, not a null one.
    EXPECT_TRUE(prompter.date(QVariant()).toDate().isValid());
    prompter.setDatePicker([](const QVariant&) { return QVariant(); });
    // Once a picker is installed its answer counts, even a null one: the date passed in no longer
    // comes back.
    EXPECT_TRUE(prompter.date(QDate(2026, 3, 4)).isNull());
}
