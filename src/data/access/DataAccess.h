#pragma once
// The data-access routines in one include.
#include "db/ZeroLength.h"
#include "db/access/AccessHooks.h"
#include "db/access/CurrentDatabase.h"
#include "db/access/Lookups.h"
#include "db/access/ProgramExit.h"
#include "db/access/QueryUpkeep.h"
#include "db/access/RecordCreation.h"
#include "db/access/RecordNumbers.h"
#include "db/access/Recordsets.h"
#include "db/access/SqlText.h"
