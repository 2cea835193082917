#pragma once
// A scratch program folder for one test: the program directory, the
// settings file and the log file point into a temporary folder that is
// removed afterwards; everything is put back on destruction.

#include <QString>
#include <QTemporaryDir>

namespace ovtest {

class TestProgramDir {
public:
    // iniContents, when given, is written to orvdesk.ini first.
    explicit TestProgramDir(const QByteArray& iniContents = QByteArray());
    ~TestProgramDir();
    TestProgramDir(const TestProgramDir&) = delete;
    TestProgramDir& operator=(const TestProgramDir&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString iniFile() const { return filePath(QStringLiteral("orvdesk.ini")); }
    QString logFile() const { return filePath(QStringLiteral("audit.txt")); }

    // Raw contents of a file in the folder (empty when missing).
    QByteArray read(const QString& name) const;
    bool write(const QString& name, const QByteArray& contents) const;

private:
    QTemporaryDir m_dir;
    QString m_oldLogFile, m_oldDataDir, m_oldBackupDir, m_oldSoundDir;
};

// Copies the built resource library (ovres) into the folder, which the
// wizards load their pictures from. False when it is not built.
bool copyResourceLibrary(const TestProgramDir& dir);

} // namespace ovtest
