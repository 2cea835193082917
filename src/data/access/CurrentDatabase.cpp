#include "data/access/CurrentDatabase.h"

#include "engine/Database.h"

namespace ov {

std::shared_ptr<dao::Database>& currentDatabase()
{
    static std::shared_ptr<dao::Database> db;
    return db;
}

QString& CurrentDatabasePath()
{
    static QString path;
    return path;
}

namespace {
bool& readOnlyFlag()
{
    static bool readOnly = false;
    return readOnly;
}
} // namespace

bool CurrentDatabaseIsReadOnly()
{
    return readOnlyFlag() && currentDatabase();
}

void setCurrentDatabaseReadOnly(bool readOnly)
{
    readOnlyFlag() = readOnly;
}

bool isDatabaseOpen()
{
    const std::shared_ptr<dao::Database>& db = currentDatabase();
    return db && db->isOpen();
}

} // namespace ov
