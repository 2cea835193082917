#pragma once
// Tests of the whole program through its main window: the program-wide state
// kept by one guard, a scratch program folder with its settings file and the
// resource library, a scratch data folder, and the window services the
// program's entry installs before its start sequence. At the end every window
// is closed, whatever the test left open.

#include "support/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class QAction;

namespace ovtest {

// The action of the main window's menus with that object name, or null.
QAction* menuAction(const QString& objectName);

// Chooses the menu entry as a user would: it must be there with that
// caption, visible and enabled.
void choose(const QString& objectName, const QString& caption);

// A new database in the folder, as /MakeEmpty makes it, holding a location
// "Cabinet" of five containers with "Lease" filed in 1 and "Warranty" in 2.
// With a category named, both are filed under it with an action date that
// has come (2026-12-01).
struct CabinetFile {
    QString path;
    int locID = 0;
    QList<int> filedIDs; // containers 1 and 2
    int openID = 0; // container 3, empty
};
// False (with a test failure) when the file could not be made.
bool makeCabinetDatabase(const QString& folder, CabinetFile& out, const QString& category = QString());

class WholeProgramTest : public ::testing::Test {
protected:
    // iniContents is the settings file of the scratch program folder.
    explicit WholeProgramTest(const QByteArray& iniContents);

    void SetUp() override;
    void TearDown() override;

    // Declared first, so it is put back last, after the windows are gone.
    ProgramStateGuard state;
    QTemporaryDir data;
    TestProgramDir dir;
    ScopedPrompter prompts;

private:
    QString m_oldCwd;
};

} // namespace ovtest
