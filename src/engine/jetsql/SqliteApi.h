#pragma once
// The SQLite interface the collation and the jet_* functions are written
// against. In the engine they call SQLCipher directly; compiled into the
// loadable extension (OV_SQLITE_EXTENSION, see src/engine/extension) the same
// calls go through the routines of the library that loads it.

#ifdef OV_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
