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

bool isDatabaseOpen()
{
    const std::shared_ptr<dao::Database>& db = currentDatabase();
    return db && db->isOpen();
}

} // namespace ov
