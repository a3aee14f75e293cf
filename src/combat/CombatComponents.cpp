/*
 * Registers the combat component types and hands SharedState a named function for each piece of
 * static combat state, which puts it back to its starting value.
 */
#include "combat/CombatComponents.h"

#include "combat/ActorPorts.h"
#include "combat/BossBloodView.h"
#include "combat/Bullet.h"
#include "combat/BulletLightning.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/Gatling.h"
#include "combat/HallPet.h"
#include "combat/GunFire.h"
#include "combat/LoseBlood.h"
#include "core/SharedState.h"
#include "platform/Resources.h"

void registerCombatComponents() {
    using platform::ComponentRegistry;
    // Makes a second call do nothing, so no type or reset function is added twice.
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::add<GameActor>();
    ComponentRegistry::add<GamePet>();
    ComponentRegistry::add<HallPet>();
    ComponentRegistry::add<Gatling>();
    ComponentRegistry::add<GunFire>();
    ComponentRegistry::add<Enemy>();
    ComponentRegistry::add<BossBloodView>();
    ComponentRegistry::add<Bullet>();
    ComponentRegistry::add<BulletLightning>();
    ComponentRegistry::add<LoseBlood>();
    SharedState::join("ActorPorts", [] { ActorPorts::get() = ActorPorts(); });
    // These statics hold game times; a stamp later than the current clock would keep `cryCoolDown`
    // refusing sounds until the clock had passed it.
    SharedState::join("Enemy", [] {
        Enemy::lastBlastTime = 0;
        Enemy::lastCryTime = 0;
    });
    SharedState::join("GameActor", [] { GameActor::god = false; });
}
