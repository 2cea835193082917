/*
 * Builds a tabbed options dialog from code and moves one PreferenceValues through it:
 * ReadPreferences fills the controls, the user edits them, and OK reads them back, checks them and
 * applies them. The controls are the only working copy, so the browse and pick buttons merely put
 * text into a box. Each page method creates its tab's controls and sets the member pointers that
 * the constructor's connections, fill() and values() then rely on. A failed check keeps the dialog
 * open and leads the user to the box at fault.
 */
#include "app/dlgPreferences.h"

#include "common/FileDialogs.h"
#include "common/Messages.h"
#include "common/Prompter.h"
#include "ui/ButtonPictures.h"
#include "ui/DialogPictures.h"
#include "ui/MainWindowParts.h"
#include "ui/Utilities.h"
#include "ui/WindowMemory.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ov {

namespace {

// Names the settings section for the dialog's place. ShowPreferences restores from it and done()
// saves to it, so both must use the same one.
const QString kSection = QStringLiteral("User Preferences");

// The "..." button beside a box; a screen reader names it after what it
// browses for.
QPushButton* browseButton(const char* name, const QString& what, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QStringLiteral("Browse for ") + what);
    // Push buttons in a QDialog are auto-default unless told otherwise; Enter typed in a box could
    // then open a file picker instead of pressing OK.
    b->setAutoDefault(false);
    // Measured from the button's own font, one dot wider than the caption plus 16 pixels, so the
    // dots still fit when the user has a larger font.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    return b;
}

QLineEdit* pathBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The dialog is held at the size its layout asks for, so this minimum, not the user, decides
    // how much of a path is in sight.
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 44);
    return box;
}

} // namespace

// The pages come first: they create the browse, pick and play buttons, whose pointers are null
// until then and are needed by the connections at the end.
dlgPreferences::dlgPreferences(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgPreferences"));
    setWindowTitle(QStringLiteral("User Preferences"));
    setWindowIcon(dialogPicture(QStringLiteral("ovicon.ico")));
    // The same number that btnHelpClick passes to ShowHelp; change both together.
    setProperty("helpContext", 47);

    auto* outer = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The tabs must be added in the order of the Tab enum, because showProblem uses its values as
    // tab indexes. Directories, for example, is 3 and has to be the fourth tab added. addTab also
    // takes ownership of the page, which is created without a parent.
    SSTab1->addTab(generalPage(), QStringLiteral("General"));
    SSTab1->addTab(startupPage(), QStringLiteral("Startup"));
    SSTab1->addTab(shutdownPage(), QStringLiteral("Shutdown"));
    SSTab1->addTab(directoriesPage(), QStringLiteral("Directories"));
    SSTab1->addTab(soundsPage(), QStringLiteral("Sounds"));
    SSTab1->addTab(confirmationsPage(), QStringLiteral("Confirmations"));
    // All six tabs in sight: the dialog is as wide as they need.
    SSTab1->setUsesScrollButtons(false);
    SSTab1->setElideMode(Qt::ElideNone);
    outer->addWidget(SSTab1);

    const DialogButtons commands = NewOkCancelHelpButtons(this);
    btnOK = commands.ok;
    btnCancel = commands.cancel;
    btnHelp = commands.help;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    outer->addLayout(buttons);
    // Ties the dialog to its layout's size hint. The user cannot resize it, which is why only its
    // position is remembered.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, &dlgPreferences::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &dlgPreferences::btnHelpClick);
    connect(btnBrowseDatabase, &QPushButton::clicked, this, &dlgPreferences::browseDatabase);
    connect(btnBrowseDataDir, &QPushButton::clicked, this, &dlgPreferences::browseDataDir);
    connect(btnBrowseBackupDir, &QPushButton::clicked, this, &dlgPreferences::browseBackupDir);
    // The index is captured by value, as the loop variable is gone when a button is clicked. Each
    // row's buttons thus keep acting on the box of their own row.
    for (int i = 0; i < int(txtSound.size()); ++i) {
        connect(btnPickSound[size_t(i)], &QPushButton::clicked, this, [this, i] { pickSound(i); });
        connect(btnPlaySound[size_t(i)], &QToolButton::clicked, this, [this, i] { playSound(i); });
    }
}

// The box belongs to the page but is not yet in a layout; the caller has to add it. The object
// name repeats the member's name.
QCheckBox* dlgPreferences::check(const QString& caption, const char* name, QWidget* page)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QWidget* dlgPreferences::generalPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The letters after "&" must differ within a tab, or Alt with the letter only moves between
    // the controls that share it. This page uses E, T, I, A, S and W, and D for the horizon label.
    chkEditGrids = check(QStringLiteral("Allow Grid &Edits"), "chkEditGrids", page);
    chkShowTips = check(QStringLiteral("Show &Tips"), "chkShowTips", page);
    chkShowOpenItems = check(QStringLiteral("Show Open &Items"), "chkShowOpenItems", page);
    chkShowAllLocationsTab = check(QStringLiteral("Show &All Locations Tab"), "chkShowAllLocationsTab", page);
    chkShowStatusBar = check(QStringLiteral("Show &Status Bar"), "chkShowStatusBar", page);
    chkShowToolTips = check(QStringLiteral("Sho&w Tool Tips"), "chkShowToolTips", page);
    for (QCheckBox* box :
         {chkEditGrids, chkShowTips, chkShowOpenItems, chkShowAllLocationsTab, chkShowStatusBar, chkShowToolTips})
        layout->addWidget(box);
    auto* horizon = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Reminders Horizon (&days)"), page);
    txtReminderHorizon = new QLineEdit(page);
    txtReminderHorizon->setObjectName(QStringLiteral("txtReminderHorizon"));
    txtReminderHorizon->setFixedWidth(txtReminderHorizon->fontMetrics().horizontalAdvance(QStringLiteral("0000000"))
                                      + 12);
    // Works on keys only, so the text still goes through CheckPreferences on OK, which can report
    // this field.
    InstallDigitKeyFilter(txtReminderHorizon);
    // A label cannot take the focus itself; with the buddy set, Alt+D goes to the box.
    label->setBuddy(txtReminderHorizon);
    horizon->addWidget(label);
    horizon->addWidget(txtReminderHorizon);
    horizon->addStretch(1);
    layout->addLayout(horizon);
    layout->addStretch(1);
    return page;
}

QWidget* dlgPreferences::startupPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("Default database"), page);
    txtDefaultDatabase = pathBox("txtDefaultDatabase", page);
    // The caption becomes part of the spoken name, "Browse for Default database". It has no "&",
    // which would otherwise end up in that name.
    btnBrowseDatabase = browseButton("btnBrowseDatabase", label->text(), page);
    label->setBuddy(txtDefaultDatabase);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addWidget(txtDefaultDatabase, 1);
    row->addWidget(btnBrowseDatabase);
    layout->addLayout(row);
    chkCheckActionItems = check(QStringLiteral("Chec&k Action Items"), "chkCheckActionItems", page);
    chkValidateDatabase = check(QStringLiteral("&Validate Database"), "chkValidateDatabase", page);
    layout->addWidget(chkCheckActionItems);
    layout->addWidget(chkValidateDatabase);
    layout->addStretch(1);
    return page;
}

QWidget* dlgPreferences::shutdownPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    chkPromptForBackup = check(QStringLiteral("&Prompt for database backup"), "chkPromptForBackup", page);
    // What ends the program with the system is the desktop session here.
#ifdef Q_OS_WIN
    const QString restart = QStringLiteral("&Restart if running when Windows closes");
#else
    const QString restart = QStringLiteral("&Restart if running when the desktop session ends");
#endif
    chkAutoRestart = check(restart, "chkAutoRestart", page);
    layout->addWidget(chkPromptForBackup);
    layout->addWidget(chkAutoRestart);
    layout->addStretch(1);
    return page;
}

QWidget* dlgPreferences::directoriesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The box and button pointers are taken by reference so that the row's new controls land in
    // the class members passed in. Without that, the members would stay null and fill() would fail
    // on them.
    const auto addRow = [&](const QString& caption, QLineEdit*& box, const char* boxName, QPushButton*& button,
                            const char* buttonName) {
        auto* label = new QLabel(caption, page);
        box = pathBox(boxName, page);
        button = browseButton(buttonName, caption, page);
        label->setBuddy(box);
        layout->addWidget(label);
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(button);
        layout->addLayout(row);
    };
    addRow(QStringLiteral("Default database directory"), txtDataDir, "txtDataDir", btnBrowseDataDir,
           "btnBrowseDataDir");
    addRow(QStringLiteral("Default backup directory"), txtBackupDir, "txtBackupDir", btnBrowseBackupDir,
           "btnBrowseBackupDir");
    layout->addStretch(1);
    return page;
}

QWidget* dlgPreferences::soundsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    chkPlaySounds = check(QStringLiteral("&Play Sounds"), "chkPlaySounds", page);
    layout->addWidget(chkPlaySounds);
    auto* rows = new QGridLayout;
    rows->setColumnStretch(1, 1);
    const QIcon play = style()->standardIcon(QStyle::SP_MediaPlay);
    // One index ties everything in a row together: the caption, the three controls and the entry
    // of PreferenceValues::sounds. kSoundCaptions must therefore have an entry for each box, in
    // the order of the stored sounds.
    for (size_t i = 0; i < txtSound.size(); ++i) {
        const QString event = QString::fromLatin1(kSoundCaptions[i]);
        auto* label = new QLabel(event, page);
        txtSound[i] = new QLineEdit(page);
        txtSound[i]->setObjectName(QStringLiteral("txtSound%1").arg(i));
        txtSound[i]->setMinimumWidth(txtSound[i]->fontMetrics().averageCharWidth() * 36);
        label->setBuddy(txtSound[i]);
        btnPickSound[i] = browseButton("btnPickSound", event + QStringLiteral(" sound"), page);
        // Replaces the common name given by browseButton, so that each row's button can be found
        // by its own name, btnPickSound0 for the first.
        btnPickSound[i]->setObjectName(QStringLiteral("btnPickSound%1").arg(i));
        btnPlaySound[i] = new QToolButton(page);
        btnPlaySound[i]->setObjectName(QStringLiteral("btnPlaySound%1").arg(i));
        btnPlaySound[i]->setIcon(play);
        btnPlaySound[i]->setToolTip(QStringLiteral("Play the sound"));
        // A picture alone: a screen reader says which sound it plays.
        btnPlaySound[i]->setAccessibleName(QStringLiteral("Play ") + event);
        // A tool button takes the focus by Tab alone unless told otherwise; this lets a click give
        // it the focus too.
        btnPlaySound[i]->setFocusPolicy(Qt::StrongFocus);
        const int r = int(i);
        rows->addWidget(label, r, 0);
        rows->addWidget(txtSound[i], r, 1);
        rows->addWidget(btnPickSound[i], r, 2);
        rows->addWidget(btnPlaySound[i], r, 3);
    }
    layout->addLayout(rows);
    layout->addStretch(1);
    return page;
}

QWidget* dlgPreferences::confirmationsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    chkConfirmToss = check(QStringLiteral("&Ask for confirmation when Tossing items"), "chkConfirmToss", page);
    layout->addWidget(chkConfirmToss);
    layout->addStretch(1);
    return page;
}

// Mirrors values() field by field. A new preference has to be added to both: if values() leaves it
// out, OK applies its default instead of what the user chose.
void dlgPreferences::fill(const PreferenceValues& v)
{
    chkEditGrids->setChecked(v.editGrids);
    chkShowTips->setChecked(v.showTips);
    chkShowOpenItems->setChecked(v.showOpenItems);
    chkShowAllLocationsTab->setChecked(v.showAllLocationsTab);
    chkShowStatusBar->setChecked(v.showStatusBar);
    chkShowToolTips->setChecked(v.showToolTips);
    txtReminderHorizon->setText(v.reminderHorizon);
    txtDefaultDatabase->setText(v.defaultDatabase);
    chkCheckActionItems->setChecked(v.checkActionItems);
    chkValidateDatabase->setChecked(v.validateDatabase);
    chkPromptForBackup->setChecked(v.promptForBackup);
    chkAutoRestart->setChecked(v.autoRestart);
    txtDataDir->setText(v.dataDir);
    txtBackupDir->setText(v.backupDir);
    chkPlaySounds->setChecked(v.playSounds);
    for (size_t i = 0; i < txtSound.size(); ++i)
        txtSound[i]->setText(v.sounds[i]);
    chkConfirmToss->setChecked(v.confirmToss);
}

// Reads the controls of all tabs, whether or not they were opened. Texts are passed on exactly as
// typed, including the horizon, which stays a string so that CheckPreferences can judge it.
PreferenceValues dlgPreferences::values() const
{
    PreferenceValues v;
    v.editGrids = chkEditGrids->isChecked();
    v.showTips = chkShowTips->isChecked();
    v.showOpenItems = chkShowOpenItems->isChecked();
    v.showAllLocationsTab = chkShowAllLocationsTab->isChecked();
    v.showStatusBar = chkShowStatusBar->isChecked();
    v.showToolTips = chkShowToolTips->isChecked();
    v.reminderHorizon = txtReminderHorizon->text();
    v.defaultDatabase = txtDefaultDatabase->text();
    v.checkActionItems = chkCheckActionItems->isChecked();
    v.validateDatabase = chkValidateDatabase->isChecked();
    v.promptForBackup = chkPromptForBackup->isChecked();
    v.autoRestart = chkAutoRestart->isChecked();
    v.dataDir = txtDataDir->text();
    v.backupDir = txtBackupDir->text();
    v.playSounds = chkPlaySounds->isChecked();
    for (size_t i = 0; i < txtSound.size(); ++i)
        v.sounds[i] = txtSound[i]->text();
    v.confirmToss = chkConfirmToss->isChecked();
    return v;
}

// Shows the message, then brings the box at fault into view. The tab is switched before the focus
// is set, since a box on a hidden page could not show it. A problem with BackupDir, for example,
// selects tab 3 and puts the focus in txtBackupDir.
void dlgPreferences::showProblem(const PreferenceProblem& problem)
{
    ShowMessage(problem.message);
    QLineEdit* box = nullptr;
    switch (problem.field) {
    case PreferenceField::ReminderHorizon:
        SSTab1->setCurrentIndex(General);
        box = txtReminderHorizon;
        break;
    case PreferenceField::DefaultDatabase:
        SSTab1->setCurrentIndex(Startup);
        box = txtDefaultDatabase;
        break;
    case PreferenceField::DataDir:
        SSTab1->setCurrentIndex(Directories);
        box = txtDataDir;
        break;
    case PreferenceField::BackupDir:
        SSTab1->setCurrentIndex(Directories);
        box = txtBackupDir;
        break;
    // Leaves before box is used, as it is still null here. A new PreferenceField needs its own
    // case for the same reason.
    case PreferenceField::None: return;
    }
    box->setFocus(Qt::OtherFocusReason);
    // With the whole entry selected, typing replaces it at once.
    box->selectAll();
}

void dlgPreferences::btnOKClick()
{
    // Taken once, so that what is checked is exactly what is applied. Nothing is stored while a
    // problem remains, and the dialog stays open with the entries untouched.
    const PreferenceValues v = values();
    const PreferenceProblem problem = CheckPreferences(v);
    if (!problem.ok()) {
        showProblem(problem);
        return;
    }
    ApplyPreferences(v);
    accept();
}

void dlgPreferences::btnHelpClick()
{
    ShowHelp(1, 47);
}

void dlgPreferences::browseDatabase()
{
    const QString path = AskOpenFileName(QStringLiteral("Select a file"), QStringLiteral("Database"));
    // An empty path means the user cancelled; the box then keeps its text. The other pickers
    // follow the same rule.
    if (!path.isEmpty())
        txtDefaultDatabase->setText(path);
}

QString dlgPreferences::pickDirectory(const QString& start)
{
    QString chosen = prompter().directory(QStringLiteral("Pick a directory"), start);
    // Must come before the slash is added: a cancelled pick would otherwise become "/", which the
    // callers would take for a chosen root folder.
    if (chosen.isEmpty())
        return QString();
    // "/home/data" becomes "/home/data/", while the root "/" stays as it is.
    if (!chosen.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    return chosen;
}

void dlgPreferences::browseDataDir()
{
    // Starts from what the box shows now, which may be an edit not yet stored.
    const QString dir = pickDirectory(txtDataDir->text());
    if (!dir.isEmpty())
        txtDataDir->setText(dir);
}

void dlgPreferences::browseBackupDir()
{
    // Starts where the database directory box points, as the data and the
    // backups usually live side by side.
    const QString dir = pickDirectory(txtDataDir->text());
    if (!dir.isEmpty())
        txtBackupDir->setText(dir);
}

// The index is not checked here; it comes from the constructor's loop and so lies between 0 and 5.
void dlgPreferences::pickSound(int index)
{
    const QString path = AskOpenFileName(QStringLiteral("Pick a sound file"), QStringLiteral("Sound"));
    if (!path.isEmpty())
        txtSound[size_t(index)]->setText(path);
}

void dlgPreferences::playSound(int index)
{
    // Uses the text in the box, so a sound can be heard before OK stores it. The state of
    // chkPlaySounds is not consulted here.
    PlaySoundPreview(txtSound[size_t(index)]->text());
}

// OK, Cancel, Esc and the title bar's close button all end up here, so the position is remembered
// even when the preferences are not stored. It is saved before the base class hides the dialog.
void dlgPreferences::done(int result)
{
    SaveWindowPosition(this, kSection);
    QDialog::done(result);
}

void ShowPreferences(QWidget* parent)
{
    // Without a given parent the main window is used; if that is gone too, the pointer is null and
    // the dialog simply has no parent.
    dlgPreferences dialog(parent ? parent : mainWindowParts().window.data());
    // Read anew at each showing, so edits dropped by an earlier Cancel do not come back. The
    // result of exec() is not needed, as btnOKClick has already applied the values.
    dialog.fill(ReadPreferences());
    RestoreWindowPosition(&dialog, kSection);
    // Modal on the main window, the dialog stays above the program's windows
    // and lets the file dialogs it opens come in front of it.
    dialog.exec();
}

} // namespace ov
