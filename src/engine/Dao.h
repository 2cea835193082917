#pragma once
// The engine's whole public interface in one include.
#include "db/engine/Constants.h"
#include "db/engine/Database.h"
#include "db/engine/ErrorList.h"
#include "db/engine/Field.h"
#include "db/engine/Index.h"
#include "db/engine/QueryDef.h"
#include "db/engine/Recordset.h"
#include "db/engine/TableDef.h"
#include "db/engine/Workspace.h"
