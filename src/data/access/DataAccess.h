#pragma once
// The data-access routines in one include.
#include "data/ZeroLength.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/ProgramExit.h"
#include "data/access/QueryUpkeep.h"
#include "data/access/RecordCreation.h"
#include "data/access/RecordNumbers.h"
#include "data/access/Recordsets.h"
#include "data/access/SqlText.h"
