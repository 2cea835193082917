// The loadable SQLite extension orvane-sqlite: the collation JETTEXT that
// every text column of a filing database is declared with, and the jet_*
// functions of translated statements, for the sqlcipher command-line tool
// and any other SQLite program:
//
//   sqlcipher Sample.ovd
//   sqlite> PRAGMA key = '...';
//   sqlite> .load /path/to/Program/orvane-sqlite
//
// It is the engine's own code (src/engine/jetsql), compiled against the
// routines of the library that loads it.

#include "engine/jetsql/JetSql.h"
#include "engine/jetsql/SqliteApi.h"

SQLITE_EXTENSION_INIT1

namespace {

int initialize(sqlite3* db, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    jetsql::registerFunctions(db);
    return SQLITE_OK;
}

} // namespace

// The entry point SQLite looks for in "orvane-sqlite.so", and the generic one.
extern "C" __attribute__((visibility("default"))) int sqlite3_orvanesqlite_init(sqlite3* db, char**,
                                                                                const sqlite3_api_routines* api)
{
    return initialize(db, api);
}

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char**,
                                                                             const sqlite3_api_routines* api)
{
    return initialize(db, api);
}
