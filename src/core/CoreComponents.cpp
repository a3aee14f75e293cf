/*
 * Registers the core component types and hands SharedState a named reset callback for each core
 * module with shared state. Calls after the first do nothing.
 */
#include "core/CoreComponents.h"

#include "core/LocalText.h"
#include "core/DEF.h"
#include "core/EventManager.h"
#include "core/Root.h"
#include "core/RootPorts.h"
#include "core/SharedState.h"
#include "core/StateManage.h"
#include "platform/Resources.h"

void registerCoreComponents() {
    using platform::ComponentRegistry;
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a nested call would return at once instead of registering
    // twice.
    done = true;
    ComponentRegistry::add<Root>();
    ComponentRegistry::add<LocalText>();
    ComponentRegistry::add<StateManage>();
    SharedState::join("Root", [] { Root::resetShared(); });
    SharedState::join("RootPorts", [] { RootPorts::get() = RootPorts(); });
    SharedState::join("DEF", [] { DEF::resetShared(); });
    SharedState::join("EventManager", [] { EventManager::getInstance().removeAll(); });
}
