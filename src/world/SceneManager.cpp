/*
 * Turns every request to travel into new static level state followed by a level change of the game
 * root. Each transition has curLevel and nextStep in place before changeLevel, so the code that
 * runs there sees the destination. chooseScene maps level, chapter and depth to a scene name, and
 * SceneEntry reads nextStep to place the player. The enabled instance also lends its combat
 * answers to ActorPorts and passes the periodic steps on to the registered map.
 */
#include "world/SceneManager.h"

#include "combat/ActorPorts.h"
#include "combat/Enemy.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Log.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "world/BornPoint.h"
#include "world/SceneMap.h"

SceneManager* SceneManager::inst = nullptr;
int SceneManager::curLevel = 0;
int SceneManager::deep = 1;
ModelChapter* SceneManager::mc = nullptr;
int SceneManager::nextStep = 0;
bool SceneManager::hadBoss = false;
int SceneManager::bossLevelId = 0;
int SceneManager::bossLevel = 0;
int SceneManager::isDeathCave = 0;
int SceneManager::isForgetTemple = 0;
int SceneManager::isTower = 0;
int SceneManager::isTreasureRoom = 0;
std::vector<platform::Ref<BornPoint>> SceneManager::caveBornPoint;

void SceneManager::OnEnable() {
    inst = this;
    ActorPorts::Scene& scene = ActorPorts::get().scene;
    scene.fightInProgress = [] { return isFightState(); };
    // The callback holds a raw pointer to this instance, so OnDisable has to clear it.
    scene.aimTest = [this] { testTarget(); };
    scene.enemyPoison = [](const GameObj& attacker, int& posionAtk, float& rate) {
        const auto* enemy = dynamic_cast<const Enemy*>(&attacker);
        // For an attacker that is no enemy, or an enemy without a record, both output arguments
        // stay untouched.
        if (enemy == nullptr || enemy->me == nullptr) return false;
        posionAtk = enemy->me->posionAtk;
        rate = enemy->poisonRate;
        return true;
    };
}

void SceneManager::OnDisable() {
    // When another manager has been enabled since, inst and the ports belong to that one, and
    // clearing them would cut it off.
    if (inst != this) return;
    inst = nullptr;
    ActorPorts::Scene& scene = ActorPorts::get().scene;
    scene.fightInProgress = nullptr;
    scene.aimTest = nullptr;
    scene.enemyPoison = nullptr;
}

void SceneManager::changeLevel() {
    if (Root::inst != nullptr) Root::inst->changeLevel();
}

void SceneManager::goTomb(ModelChapter& c) {
    curLevel = c.level;
    mc = &c;
    // goDown adds one, which makes the first floor 1.
    deep = 0;
    goDown();
    AnalyticsManager::log("goTomb_" + std::to_string(c.id));
}

void SceneManager::goDown() {
    isForgetTemple = 0;
    deep += 1;
    hadBoss = false;
    nextStep = 2;
    platform::Log::info("godown " + std::to_string(curLevel));
    StoreManager::actorInfo.curDarkTombLevel = curLevel;
    changeLevel();
    StoreManager::save();
}

void SceneManager::goUp() {
    isForgetTemple = 0;
    // A boss level has no floor above it, so going up ends in the hall. The -1 that gotoLevel
    // leaves does not count as a boss level.
    if (bossLevelId > 0) {
        gotoHall();
        return;
    }
    nextStep = 1;
    curLevel -= 1;
    StoreManager::actorInfo.curDarkTombLevel = curLevel;
    platform::Log::info("goup  " + std::to_string(curLevel));
    changeLevel();
}

void SceneManager::gotoHall() {
    isForgetTemple = 0;
    bossLevelId = 0;
    isDeathCave = 0;
    isTreasureRoom = 0;
    hadBoss = false;
    nextStep = 0;
    curLevel = 0;
    platform::Log::info("go to hall ");
    changeLevel();
    AnalyticsManager::log("goJungle");
}

void SceneManager::gotoTower(int max) {
    isForgetTemple = 0;
    isTower = max;
    nextStep = 2;
    curLevel = max;
    changeLevel();
}

void SceneManager::gotoDeathCave(int dcid, int max) {
    isForgetTemple = 0;
    isDeathCave = dcid;
    nextStep = 2;
    curLevel = max;
    changeLevel();
}

void SceneManager::gotoForgetTemple(int max) {
    // The temple is a scene of its own; every other transition leaves it.
    isForgetTemple = 1;
    nextStep = 2;
    curLevel = max;
    changeLevel();
}

void SceneManager::gotoLevel(int level) {
    isForgetTemple = 0;
    curLevel = level;
    bossLevelId = -1;
    // Past the last level the hall is loaded instead, and gotoHall also replaces the -1 and the
    // level set just above.
    if (curLevel > DEF::TOTAL_DARK_TOOM_LEVEL) {
        gotoHall();
        return;
    }
    hadBoss = false;
    nextStep = 2;
    platform::Log::info("godown " + std::to_string(curLevel));
    changeLevel();
    StoreManager::actorInfo.curDarkTombLevel = curLevel;
}

void SceneManager::gotoBossLevel(int id) {
    // The lookup comes before any state is written, so an unknown id leaves the current floor as
    // it was.
    const ModelEnemy* e = DataTableManager::enemyTable.get(id);
    if (e == nullptr) {
        platform::Log::warn("gotoBossLevel: no enemy record " + std::to_string(id));
        return;
    }
    isForgetTemple = 0;
    bossLevel = e->level;
    bossLevelId = id;
    nextStep = 2;
    curLevel = e->level;
    changeLevel();
}

void SceneManager::gotoTreasureRoom(int max) {
    isForgetTemple = 0;
    isTreasureRoom = 1;
    nextStep = 2;
    curLevel = max;
    changeLevel();
}

std::string SceneManager::chooseScene(int curLevel, const ModelChapter* mc, int deep) {
    // The order matters: level 0 wins even over the temple flag, and the temple needs no chapter.
    if (curLevel == 0) return "hall1";
    if (isForgetTemple > 0) return "temple";
    if (mc == nullptr) return "";
    // These chapters have one scene whatever `deep` says.
    switch (mc->id) {
        case 1: return "1-1";
        case 2: return "f2";
        case 3: return "2-7";
        case 6: return "f2";
        default: break;
    }
    // randomInt leaves out its upper bound, so 1 and 8 give 1 to 7.
    if (mc->deep == 1) return "2-" + std::to_string(DEF::randomInt(1, 8));
    if (mc->deep == 2) {
        if (deep == 1) return "n_1_" + std::to_string(DEF::randomInt(1, 7));
        if (deep == 2) return "2-" + std::to_string(DEF::randomInt(1, 8));
    }
    return "";
}

void SceneManager::update() {
    // Between clear and the next regEnemyGroup the reference is empty and the step does nothing.
    if (SceneMap* map = sceneMap.get()) map->updateEnemy();
}

void SceneManager::updateDeadEnemy() {
    if (SceneMap* map = sceneMap.get()) map->updateDeadEnemy();
}

void SceneManager::regEnemyGroup(SceneMap* map) { sceneMap.reset(map); }

void SceneManager::clear() { sceneMap.reset(); }

// Static state outlives the scene and its manager, so it has to be reset by hand. inst and the
// ports are left alone, since OnEnable and OnDisable manage them.
void SceneManager::resetLevelState() {
    curLevel = 0;
    deep = 1;
    mc = nullptr;
    nextStep = 0;
    hadBoss = false;
    bossLevelId = 0;
    bossLevel = 0;
    isDeathCave = 0;
    isForgetTemple = 0;
    isTower = 0;
    isTreasureRoom = 0;
    caveBornPoint.clear();
}
