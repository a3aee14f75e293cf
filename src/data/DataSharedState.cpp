/*
 * Registers emptying of the loaded tables under the name "DataTableManager".
 */
#include "data/DataSharedState.h"

#include "core/SharedState.h"
#include "data/DataTableManager.h"

void registerDataSharedState() { SharedState::join("DataTableManager", [] { DataTableManager::clear(); }); }
