#include "combat/CombatComponents.h"

#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/GunFire.h"
#include "platform/Resources.h"

void registerCombatComponents() {
    using platform::ComponentRegistry;
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::add<GameActor>();
    ComponentRegistry::add<GamePet>();
    ComponentRegistry::add<GunFire>();
}
