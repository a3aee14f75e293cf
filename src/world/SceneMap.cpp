/*
 * Fills a fight level when its scene starts and keeps the enemies in it until they are swept away.
 * Start takes the spawn points under the scene's root, where a point can roll a chest, a group of
 * one kind, an elite and the boss; enemies already standing in the scene are set up afterwards.
 * Both routes end in addEnemy, which gives an enemy its key in the map that the update passes
 * walk. Level and chapter come from SceneManager's static state, so they have to be set before
 * Start runs.
 */
#include "world/SceneMap.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "combat/Enemy.h"
#include "core/DEF.h"
#include "core/Ports.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "world/BornPoint.h"
#include "world/EnemyModelManager.h"
#include "world/SceneManager.h"
#include "world/WorldPorts.h"

SceneMap* SceneMap::inst = nullptr;
std::string SceneMap::BORN_SCENE_NAME;

void SceneMap::read(const platform::FieldReader& f) {
    f.objectRef("enemyBornRoot", enemyBornRoot);
    f.objectRef("myTree", myTree);
}

// The floor is filled before Root is told that loading is finished, so the gun camera comes up on
// a populated map. BORN_SCENE_NAME has to be set before the level check, because the hall sends it
// as its own name.
void SceneMap::Start() {
    inst = this;
    setQuality();
    initFightMap();
    addPlacedEnemies();
    BORN_SCENE_NAME = DEF::getLLStr(2004);
    if (Root::inst != nullptr) {
        Root::inst->loadingMapFinish();
        Root::inst->showGunCamera();
    }
    if (SceneManager::curLevel == 0) {
        send(WorldPorts::get().sceneChange, BORN_SCENE_NAME, 0);
    } else if (const ModelChapter* chapter = SceneManager::mc) {
        send(WorldPorts::get().sceneChange, DEF::getLLStr(chapter->name), 2);
    }
}

void SceneMap::OnDisable() {
    // Both references are cleared only while they still point here; a map that started later may
    // have taken them over and must stay registered.
    if (inst == this) inst = nullptr;
    if (SceneManager::inst != nullptr && SceneManager::inst->sceneMap.get() == this) SceneManager::inst->sceneMap.reset();
}

void SceneMap::setQuality() {
    if (platform::GameObject* tree = myTree.get()) tree->setActive(StoreManager::actorInfo.qh);
}

int SceneMap::getEnemyNum() {
    const int level = SceneManager::curLevel;
    if (level <= 1) return DEF::randomInt(1, 3);
    if (level == 2) return 2;
    return DEF::randomInt(1, 4);
}

glm::vec2 SceneMap::spawnBox(const glm::vec3& scale, float yawDegrees) {
    float hx = scale.x / 2;
    float hz = scale.z / 2;
    // fmod keeps the sign, so abs lets -90 swap as 90 does. Scale (4, 1, 10) halves to 2 and 5;
    // yaw 270 leaves 90 and gives (5, 2), while yaw 180 leaves 0 and keeps (2, 5).
    const float d = std::fmod(yawDegrees, 180.0f);
    if (std::abs(d) >= 10) std::swap(hx, hz);
    return {hx, hz};
}

void SceneMap::initFightMap() {
    platform::GameObject* root = enemyBornRoot.get();
    // Returning here leaves the point list and the scene manager's reference as they were;
    // addEnemy can still register the map for a placed enemy.
    if (SceneManager::curLevel == 0 || root == nullptr) return;
    enemyGroupBornPoints.clear();
    for (const auto& child : root->children()) {
        BornPoint* p = child->getComponent<BornPoint>();
        if (p == nullptr) {
            platform::Log::error("fight map: spawn point '" + child->name + "' has no BornPoint");
            continue;
        }
        enemyGroupBornPoints.push_back(platform::Ref<BornPoint>(p));
    }
    SceneManager::caveBornPoint = enemyGroupBornPoints;
    float chestChance = DEF::GAME_VERSION == 11 ? 8 : 5;  // per cent, halved by every chest
    for (const platform::Ref<BornPoint>& ref : enemyGroupBornPoints)
        if (BornPoint* p = ref.get()) spawnAt(*p, chestChance);
    // Registers the map even when no point spawned an enemy.
    if (SceneManager::inst != nullptr) SceneManager::inst->sceneMap.reset(this);
}

void SceneMap::spawnAt(BornPoint& p, float& chestChance) {
    const glm::vec3 at = p.transform().position();
    // The chance is shared by the points through the reference: from 5 it goes to 2.5 and then
    // 1.25 as chests fall, hence the comparison in float.
    if (static_cast<float>(DEF::randomInt(0, 100)) < chestChance) {
        if (SceneManager::inst != nullptr) SceneManager::inst->initChest(at);
        chestChance /= 2;
    }
    const glm::vec2 box = spawnBox(p.transform().localScale, p.transform().eulerAngles().y);
    int n = getEnemyNum();
    bool elitePoint = false;
    // Level 1 has no elite points. The larger group is cut to a whole number, so 3 becomes 4 and 1
    // stays 1.
    if (SceneManager::curLevel != 1 && DEF::randomInt(0, 100) < 10) {
        elitePoint = true;
        n = static_cast<int>(n * 1.5f);
    }
    const ModelChapter* chapter = SceneManager::mc;
    const auto list = chapter != nullptr ? EnemyModelManager::levelDic.find(chapter->id) : EnemyModelManager::levelDic.end();
    if (list != EnemyModelManager::levelDic.end() && !list->second.empty()) {
        const std::vector<int>& kinds = list->second;
        // One kind is drawn for the whole point. The list's size is the upper bound of the draw,
        // so the index is valid only while randomInt stays below its second argument.
        const int id = kinds[DEF::randomInt(0, static_cast<float>(kinds.size()))];
        const ModelEnemy* record = DataTableManager::enemyTable.get(id);
        // Density scales the group and the fraction is dropped: 3 at 0.5 gives 1, and 1 at 0.5
        // gives 0, which leaves the point without enemies, the elite included. A missing record
        // counts as density 0.
        const int count = DEF::getDarkTombLevel() == 1 ? 1 : static_cast<int>(n * (record != nullptr ? record->dentisy : 0));
        // With isDeathCave at 1 or more, a point is filled only when the draw reaches 80; one left
        // empty can still get the boss below.
        if (count >= 1 && (SceneManager::isDeathCave < 1 || DEF::randomInt(0, 100) >= 80)) {
            for (int i = 0; i < count; ++i) spawnEnemy(id, false, false, at, box.x, box.y);
            if (elitePoint) spawnEnemy(id, true, false, at, box.x, box.y);
        }
    } else {
        platform::Log::error("fight map: no enemy list for chapter " + std::to_string(chapter != nullptr ? chapter->id : 0));
    }
    // Stays 0 unless the current depth is the chapter's own, which rules the boss out on other
    // floors. The flag is raised before the spawn, so later points do not try again.
    const int boss = chapter != nullptr && chapter->deep == SceneManager::deep ? chapter->boss : 0;
    if (!SceneManager::hadBoss && p.bossRatio >= 1 && boss > 0) {
        SceneManager::hadBoss = true;
        platform::Log::info("init boss  " + std::to_string(boss));
        if (Enemy* e = spawnEnemy(boss, false, true, at, box.x, box.y)) e->bossId = boss;
    }
}

Enemy* SceneMap::spawnEnemy(int id, bool elite, bool boss, const glm::vec3& at, float hx, float hz) {
    const ModelEnemy* record = DataTableManager::enemyTable.get(id);
    if (record == nullptr) {
        platform::Log::error("fight map: there is no enemy record " + std::to_string(id));
        return nullptr;
    }
    const std::string path = boss ? "Prefabs/Scenes/Enemy/boss/" + std::to_string(record->model)
                                  : "Prefabs/Scenes/Enemy/" + std::to_string(id);
    platform::GameObject* body = platform::Resources::instantiate(path);
    if (body == nullptr) return nullptr;  // the loader has said what is missing
    Enemy* e = body->getComponent<Enemy>();
    if (e == nullptr) e = body->addComponent<Enemy>();
    e->init(id, elite, boss, SceneManager::curLevel, 0, 0);
    // The offset is flat, and a half extent of 0 keeps the enemy on the centre of that axis
    // without a draw.
    const float ox = hx > 0 ? DEF::random(-hx, hx) : 0;
    const float oz = hz > 0 ? DEF::random(-hz, hz) : 0;
    // The position has to be set before the effect plays, because the dust is placed at the body.
    // The born point below keeps the centre `at`, not this scattered position.
    body->transform().setPosition(at + glm::vec3(ox, 0, oz));
    // Dust rises where it appears, for one turn of the effect's loop.
    if (SceneManager* scene = SceneManager::inst) scene->playEffect(scene->bornEftPref, body->transform().position(), 1.2f);
    addEnemy(e);
    e->setBornPoint(at, hx, hz);
    return e;
}

void SceneMap::updateEnemy() {
    // Walks a copy of the list, so an enemy added during the pass gets its first step in the next
    // one.
    for (Enemy* e : enemies()) e->update();
}

void SceneMap::updateDeadEnemy() {
    remList.clear();
    // Keys are only collected here and erased afterwards, since erasing the current entry would
    // break this loop. Entries whose enemy no longer exists are collected too.
    for (auto& [key, ref] : enemyMap) {
        Enemy* e = ref.get();
        if (e == nullptr) {
            remList.push_back(key);
            continue;
        }
        if (!e->isDead) continue;
        // Temple enemies sink a little on each pass until their time is up. They neither count in
        // `dead` nor go through deadLogic here.
        if (e->isTemple) {
            e->transform().translate(glm::vec3(0, -0.04f, 0));
            if (e->deadTime > 3) remList.push_back(key);
            if (e->isBoss && SceneManager::inst != nullptr) SceneManager::inst->stopBossCry();
            continue;
        }
        // The first pass after a death only runs the death handling; removal is considered from
        // the next pass on, so deadLogic comes before the destroy however large deadTime already
        // is.
        if (!e->hadeDrop) {
            e->hadeDrop = true;
            dead += 1;
            e->deadLogic();
        } else if (e->deadTime > 3) {
            remList.push_back(key);
        }
    }
    for (int key : remList) {
        auto it = enemyMap.find(key);
        if (it == enemyMap.end()) continue;
        if (Enemy* e = it->second.get()) {
            if (e->isTemple) e->destroyIcon();
            platform::Engine::destroy(&e->gameObject());
        }
        enemyMap.erase(it);
    }
    remList.clear();
}

BornPoint* SceneMap::getNearBornPoint(const Enemy& e) const {
    const glm::vec3 home = e.getBornPoint();
    const float y = e.transform().position().y;
    BornPoint* best = nullptr;
    float bestDistance = 0;
    for (const platform::Ref<BornPoint>& ref : enemyGroupBornPoints) {
        BornPoint* p = ref.get();
        if (p == nullptr || p->hp <= 0) continue;
        const glm::vec3 pp = p->transform().position();
        // Height is compared with where the enemy stands now, while the distance below is measured
        // from its home.
        if (std::abs(pp.y - y) > 1) continue;
        const float d = glm::distance(pp, home);
        if (d > 20) continue;
        // `bestDistance` means nothing until `best` is set. On a tie the earlier point in the list
        // stays.
        if (best == nullptr || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

void SceneMap::addEnemy(Enemy* en) {
    if (en == nullptr) return;
    // Keys only count up and are not reused after a removal, which keeps map order equal to the
    // order of adding.
    enemyMap[nextKey_++] = platform::Ref<Enemy>(en);
    if (SceneManager::inst != nullptr && !SceneManager::inst->sceneMap) SceneManager::inst->sceneMap.reset(this);
}

void SceneMap::addPlacedEnemies() {
    if (SceneManager::curLevel == 0) return;
    for (Enemy* e : platform::Engine::findComponents<Enemy>()) {
        // The `inited` test also passes over the enemies initFightMap has just spawned, so they
        // are not added twice.
        if (e->inited || e->enemyId <= 0) continue;
        const int id = e->enemyId;
        e->init(id, e->isElite, e->isBoss, SceneManager::curLevel, 0, 0);
        if (!e->inited) continue;  // no such record: said by init, and it stays out of the fight
        if (e->isBoss) e->bossId = id;
        e->setBornPoint(e->transform().position(), 0, 0);
        addEnemy(e);
    }
}

std::vector<Enemy*> SceneMap::enemies() const {
    std::vector<Enemy*> out;
    out.reserve(enemyMap.size());
    for (const auto& entry : enemyMap)
        if (Enemy* e = entry.second.get()) out.push_back(e);
    return out;
}
