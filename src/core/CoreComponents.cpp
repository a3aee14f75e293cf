#include "core/CoreComponents.h"

#include "core/LocalText.h"
#include "core/Root.h"
#include "core/StateManage.h"
#include "platform/Resources.h"

void registerCoreComponents() {
    using platform::ComponentRegistry;
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::add<Root>();
    ComponentRegistry::add<LocalText>();
    ComponentRegistry::add<StateManage>();
}
