/*
 * Redirects the program's folders, settings file and log to a temporary folder for as long as a
 * TestProgramDir lives. The old log, data, backup and sound paths are remembered and put back,
 * while the program folder and the settings path are set to empty strings at the end. The file
 * helpers work on names relative to that folder.
 */
#include "support/TestEnvironment.h"

#include "platform/ProgramDir.h"
#include "common/Settings.h"

#include <QDir>
#include <QFile>

namespace ovtest {

TestProgramDir::TestProgramDir(const QByteArray& iniContents)
{
    ov::setProgramDir(m_dir.path());
    ov::setIniFilePath(iniFile());
    ov::Directories& d = ov::directories();
    m_oldLogFile = d.LogFile;
    m_oldDataDir = d.DataDir;
    m_oldBackupDir = d.BackupDir;
    m_oldSoundDir = d.SoundDir;
    d.LogFile = logFile();
    // The three folder entries carry a trailing slash, which QTemporaryDir::path() does not give.
    d.DataDir = m_dir.path() + QLatin1Char('/');
    d.BackupDir = m_dir.path() + QLatin1Char('/');
    d.SoundDir = m_dir.path() + QLatin1Char('/');
    if (!iniContents.isEmpty())
        write(QStringLiteral("orvdesk.ini"), iniContents);
}

TestProgramDir::~TestProgramDir()
{
    ov::Directories& d = ov::directories();
    d.LogFile = m_oldLogFile;
    d.DataDir = m_oldDataDir;
    d.BackupDir = m_oldBackupDir;
    d.SoundDir = m_oldSoundDir;
    ov::setIniFilePath(QString());
    ov::setProgramDir(QString());
}

QByteArray TestProgramDir::read(const QString& name) const
{
    QFile f(filePath(name));
    // An empty file and one that cannot be opened look the same to the caller.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TestProgramDir::write(const QString& name, const QByteArray& contents) const
{
    QFile f(filePath(name));
    // A write that takes fewer bytes than given counts as a failure too.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
}

bool copyResourceLibrary(const TestProgramDir& dir)
{
    const QDir program(QStringLiteral(OV_TEST_PROGRAM_DIR));
    // The pattern leaves the suffix open, as it differs between platforms; the first match that
    // copies is enough.
    for (const QString& name : program.entryList({QStringLiteral("ovres.*")}, QDir::Files)) {
        const QString target = dir.filePath(name);
        // QFile::copy does not overwrite, so an older copy has to go first.
        QFile::remove(target);
        if (QFile::copy(program.filePath(name), target))
            return true;
    }
    return false;
}

} // namespace ovtest
