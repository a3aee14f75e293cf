/*
 * Sets up what the rest of the program needs from the world code, in a single guarded call.
 * Component types go into the registry so scene and prefab files can name them, and the renderer
 * gets its floor zone hook. SharedState receives callbacks that put the world's static state back
 * to empty; they are only handed over here and do not run as part of registration.
 */
#include "world/WorldComponents.h"

#include "core/SharedState.h"
#include "platform/Resources.h"
#include "world/EnemyModelManager.h"
#include "world/BornPoint.h"
#include "world/DelayItem.h"
#include "world/DropedItem.h"
#include "world/FlagItem.h"
#include "world/FloorZones.h"
#include "world/HallManager.h"
#include "world/LoadingCamera.h"
#include "world/MaskManager.h"
#include "world/RoomItem.h"
#include "world/SceneEntry.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"
#include "world/WorldPorts.h"
#include "world/TreasureBox.h"

void registerWorldComponents() {
    using platform::ComponentRegistry;
    // The flag lives as long as the process, so fixtures that register again in each SetUp still
    // join every reset callback just once.
    static bool done = false;
    if (done) return;
    done = true;
    // Tomb floors draw room by room, through their doorways.
    platform::RenderZones::describe = describeFloorZones;
    ComponentRegistry::add<SceneManager>();
    ComponentRegistry::add<SceneMap>();
    ComponentRegistry::add<LoadingCamera>();
    ComponentRegistry::add<SceneEntry>();
    ComponentRegistry::add<HallManager>();
    ComponentRegistry::add<MaskManager>();
    ComponentRegistry::add<BornPoint>();
    ComponentRegistry::add<DropedItem>();
    ComponentRegistry::add<RoomItem>();
    SharedState::join("SceneManager", [] {
        SceneManager::inst = nullptr;
        SceneManager::resetLevelState();
    });
    SharedState::join("HallManager", [] { HallManager::inst = nullptr; });
    SharedState::join("MaskManager", [] {
        MaskManager::inst = nullptr;
        MaskManager::onHint = false;
    });
    SharedState::join("SceneMap", [] {
        SceneMap::inst = nullptr;
        SceneMap::BORN_SCENE_NAME.clear();
    });
    SharedState::join("EnemyModelManager", [] { EnemyModelManager::levelDic.clear(); });
    // Assigning a fresh WorldPorts empties all slots together, so a slot added to the struct later
    // needs no change here.
    SharedState::join("WorldPorts", [] { WorldPorts::get() = WorldPorts(); });
    ComponentRegistry::add<TreasureBox>();
    ComponentRegistry::add<DelayItem>();
    ComponentRegistry::add<FlagItem>();
}
