#pragma once
// The engine's whole public interface in one include.
#include "engine/Constants.h"
#include "engine/Database.h"
#include "engine/ErrorList.h"
#include "engine/Field.h"
#include "engine/Index.h"
#include "engine/QueryDef.h"
#include "engine/Recordset.h"
#include "engine/TableDef.h"
#include "engine/Workspace.h"
