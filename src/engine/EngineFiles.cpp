/*
 * Forwards the file-level services (lock files, exclusive holds, file probing and health checks)
 * to the detail layer, so that callers need only the public header.
 */
#include "engine/EngineFiles.h"

#include "engine/detail/FileProbe.h"
#include "engine/detail/LockFile.h"
#include "engine/detail/Salvage.h"

namespace dao {

QString LockFilePathFor(const QString& databasePath)
{
    return detail::LockFile::lockPathFor(databasePath);
}

LockFileState InspectLockFile(const QString& databasePath)
{
    return detail::inspectLockFile(databasePath);
}

FileHold::FileHold() : m_hold(std::make_unique<detail::ExclusiveHold>()) { }
// Defined here and not in the header, where ExclusiveHold is only declared: unique_ptr needs the
// complete type to delete it. The constructor makes the hold object, so the methods use m_hold
// without a null test.
FileHold::~FileHold() = default;
int FileHold::take(const QString& databasePath)
{
    return m_hold->take(databasePath);
}
void FileHold::adoptOnClose(const QString& databasePath)
{
    m_hold->adoptOnClose(databasePath);
}
void FileHold::cancelAdoption()
{
    m_hold->cancelAdoption();
}
bool FileHold::held() const
{
    return m_hold->held();
}
void FileHold::release()
{
    m_hold->release();
}

FileKind ProbeFile(const QString& path)
{
    return detail::probeFile(path);
}

bool PlainFileHasTable(const QString& path, const QString& table)
{
    return detail::plainFileHasTable(path, table);
}

FileHealth CheckDatabaseFile(const QString& path, const QString& password, bool full)
{
    return detail::checkDatabaseFile(path, password, full);
}

} // namespace dao
