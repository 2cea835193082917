#pragma once
// The "User Preferences" dialog: every option of [AppOptions], the default
// database, the data and backup directories and the sound of each event,
// on six tabs. It works on what its controls show and stores everything at
// once when OK is pressed; Cancel stores nothing.

#include "app/Preferences.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ov {

class dlgPreferences : public QDialog {
    Q_OBJECT
public:
    explicit dlgPreferences(QWidget* parent = nullptr);

    // Fills the controls (before showing).
    void fill(const PreferenceValues& values);
    // What the controls hold now.
    PreferenceValues values() const;

    enum Tab { General, Startup, Shutdown, Directories, Sounds, Confirmations };
    QTabWidget* SSTab1 = nullptr;

    // General
    QCheckBox* chkEditGrids = nullptr;
    QCheckBox* chkShowTips = nullptr;
    QCheckBox* chkShowOpenItems = nullptr;
    QCheckBox* chkShowAllLocationsTab = nullptr;
    QCheckBox* chkShowStatusBar = nullptr;
    QCheckBox* chkShowToolTips = nullptr;
    QLineEdit* txtReminderHorizon = nullptr;
    // Startup
    QLineEdit* txtDefaultDatabase = nullptr;
    QPushButton* btnBrowseDatabase = nullptr;
    QCheckBox* chkCheckActionItems = nullptr;
    QCheckBox* chkValidateDatabase = nullptr;
    // Shutdown
    QCheckBox* chkPromptForBackup = nullptr;
    QCheckBox* chkAutoRestart = nullptr;
    // Directories
    QLineEdit* txtDataDir = nullptr;
    QPushButton* btnBrowseDataDir = nullptr;
    QLineEdit* txtBackupDir = nullptr;
    QPushButton* btnBrowseBackupDir = nullptr;
    // Sounds
    QCheckBox* chkPlaySounds = nullptr;
    std::array<QLineEdit*, 6> txtSound{};
    std::array<QPushButton*, 6> btnPickSound{};
    std::array<QToolButton*, 6> btnPlaySound{};
    // Confirmations
    QCheckBox* chkConfirmToss = nullptr;

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

    void btnOKClick();
    void btnHelpClick();
    void browseDatabase();
    void browseDataDir();
    void browseBackupDir();
    void pickSound(int index);
    void playSound(int index);

    void done(int result) override;

private:
    QWidget* generalPage();
    QWidget* startupPage();
    QWidget* shutdownPage();
    QWidget* directoriesPage();
    QWidget* soundsPage();
    QWidget* confirmationsPage();
    QCheckBox* check(const QString& caption, const char* name, QWidget* page);
    // The picker's folder with a trailing "/", or empty when cancelled.
    QString pickDirectory(const QString& start);
    void showProblem(const PreferenceProblem& problem);
};

// View > Preferences: fills the dialog, restores its place and shows it
// modally.
void ShowPreferences(QWidget* parent = nullptr);

} // namespace ov
