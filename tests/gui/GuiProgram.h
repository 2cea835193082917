#pragma once
// The program as its entry sets it up, for the runs under a real X server:
// a folder of its own with the sample database, a settings file as the first
// run writes it (no start-up tips, no backup question, sounds counted instead
// of played) and the hooks main() installs before its start sequence.

#include "ui/QtPrompter.h"

#include <QString>
#include <QTemporaryDir>

#include <iosfwd>

class QAction;

// Texts in failure messages as text.
void PrintTo(const QString& text, std::ostream* out);

namespace guitest {

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    QString programFolder() const { return root + QStringLiteral("/Program"); }

    QTemporaryDir dir;
    QString root;
    QString database;
    bool sampleMade = false;
    int soundsPlayed = 0;
    ov::QtPrompter prompter;
};

// The main window's menu entry of that object name, or null.
QAction* menuEntry(const char* objectName);

} // namespace guitest
