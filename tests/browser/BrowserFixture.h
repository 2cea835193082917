#pragma once
// A filing database per test, opened as the program's database, with a
// scripted prompter, a fixed clock, recorded sounds and a scratch program
// folder; the browser is closed after each test.

#include "data/SecretStore.h"
#include "support/FilingFixture.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

class QTimer;

namespace ov {
class frmBrowser;
}

namespace browsertest {

// Records each item or transfer wizard the browser opens while it lives and
// cancels it unfinished: items as "MODE locID [position]", transfers as the
// containers (Items.ID) handed over.
class WizardRecorder {
public:
    // The wizards load their pictures from the program folder.
    explicit WizardRecorder(const ovtest::TestProgramDir& dir);
    ~WizardRecorder();
    WizardRecorder(const WizardRecorder&) = delete;
    WizardRecorder& operator=(const WizardRecorder&) = delete;

    QStringList items;
    QList<QList<int>> transfers;
    // Runs while a wizard is open, after it was recorded (what the test has
    // the wizard do).
    std::function<void()> whileOpen;

private:
    QTimer* m_timer;
};

class BrowserTest : public ::testing::Test, protected ovtest::FilingRows {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dbPath() const { return dir.filePath(QStringLiteral("browser.ovd")); }
    int makeCategory(const QString& name);
    int scalar(const QString& sql);
    QVariant field(int locID, int number, const QString& name);
    // Opens the browser and waits for it.
    ov::frmBrowser* openBrowser(const QString& viewType = QString(), const QString& tab = QString());
    QStringList shownTabs() const; // captions of the inner tabs shown now
    void clickRowHeader(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void setOption(const QString& key, const QString& value);

    const QDateTime fixedNow{QDate(2026, 12, 21), QTime(9, 30, 15)};
    ovtest::TestProgramDir dir{QByteArray("[AppOptions]\r\nPlaySounds=-1\r\nEditGrids=-1\r\n")};
    ovtest::ScopedPrompter prompts;
    // After the folder: the open database is closed before the folder goes.
    ovtest::ProgramStateGuard state{fixedNow};
    ov::MemorySecretStore& secrets = state.secrets;
    QStringList& sounds = state.sounds; // event names played, in order
};

} // namespace browsertest
