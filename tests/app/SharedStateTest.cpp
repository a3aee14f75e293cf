// One reset puts every class's shared state back as a fresh process has it.
#include <gtest/gtest.h>

#include <functional>

#include "app/Components.h"
#include "combat/ActorPorts.h"
#include "core/DEF.h"
#include "core/EventManager.h"
#include "core/Root.h"
#include "core/SharedState.h"
#include "data/DataTableManager.h"
#include "input/UIJoyStick.h"
#include "profile/ProfileNotices.h"
#include "profile/StoreManager.h"
#include "world/EnemyModelManager.h"
#include "world/MaskManager.h"
#include "world/SceneManager.h"
#include "world/WorldPorts.h"

namespace {

// One piece of shared state: `dirty` moves it away from its starting value and `fresh` tells
// whether it is back. The dirty value must differ from the starting one, or the row would pass
// without a reset.
struct Case {
    const char* what;
    std::function<void()> dirty;
    std::function<bool()> fresh;
};

TEST(SharedState, ResetAllPutsBackEveryClassesSharedState) {
    registerGameComponents();
    // Read before anything is changed and captured by value below, because the reset must bring
    // back the edition this process started with, whichever it is.
    const int edition = DEF::GAME_VERSION;
    const Case cases[] = {
        {"the edition and the free-shop time the HUD lowers",
         [] {
             // Switches to the other edition, so the value changes from 10 as well as from 11.
             DEF::GAME_VERSION = DEF::GAME_VERSION == 10 ? 11 : 10;
             DEF::MAX_FREE_SHOP_TIME = 60;
             DEF::ON_TREASURE_INTRO = true;
         },
         [edition] { return DEF::GAME_VERSION == edition && DEF::MAX_FREE_SHOP_TIME == 180 && !DEF::ON_TREASURE_INTRO; }},
        {"the root's handshake and sign-in", [] { Root::inited = Root::UIReady = Root::actorReady = true; },
         [] { return !Root::inited && !Root::UIReady && !Root::actorReady; }},
        {"the level state", [] { SceneManager::curLevel = 4, SceneManager::deep = 3, SceneManager::isDeathCave = 1; },
         [] { return SceneManager::curLevel == 0 && SceneManager::deep == 1 && SceneManager::isDeathCave == 0; }},
        {"the profile", [] { StoreManager::actorInfo.coin = 77, StoreManager::saveFlag = true; },
         [] { return StoreManager::actorInfo.coin == ActorInfo().coin && !StoreManager::saveFlag; }},
        {"the stick", [] { UIJoyStick::onMove = true, UIJoyStick::moveMode = false; },
         [] { return !UIJoyStick::onMove && UIJoyStick::moveMode; }},
        {"the mask hint", [] { MaskManager::onHint = true; }, [] { return !MaskManager::onHint; }},
        {"the enemy lists", [] { EnemyModelManager::levelDic[1] = {5}; }, [] { return EnemyModelManager::levelDic.empty(); }},
        {"a loaded table", [] { DataTableManager::levelTable.add(1, std::make_unique<ModelLevel>()); },
         [] { return DataTableManager::levelTable.get(1) == nullptr; }},
        {"the port slots", [] {
             // Handlers that do nothing still make a slot non-empty, so the check sees whether the
             // reset emptied the slot itself.
             ActorPorts::get().hud.onHit = [] {};
             ProfileNotices::get().tip = [](const std::string&) {};
             WorldPorts::get().closePanel = [] {};
         },
         [] { return !ActorPorts::get().hud.onHit && !ProfileNotices::get().tip && !WorldPorts::get().closePanel; }},
        {"the event listeners",
         [] { EventManager::getInstance().addEventListener(EventManager::EVENT_REF_USER_INFO, EventDelegate([](const void*) {})); },
         [] { return !EventManager::getInstance().hasEventListener(EventManager::EVENT_REF_USER_INFO); }},
    };
    // All the state is changed first, then one call resets it, then each row is checked. Resetting
    // row by row would not show that a single call covers all of it. A failed row does not stop
    // the rest, so one run names each class that was left behind.
    for (const Case& c : cases) c.dirty();
    SharedState::resetAll();
    for (const Case& c : cases) EXPECT_TRUE(c.fresh()) << c.what;
}

} // namespace
