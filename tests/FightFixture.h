#pragma once
// A small fight: a flat walled floor with a navigation mesh, the player with a camera, the scene
// manager and a fight map, two enemy kinds and a boss in the tables, and enemy templates written
// to a scratch assets folder (a body box tagged "enemy", a head sphere tagged "head", the six clips).
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/TargetEnemy.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "world/EnemyModelManager.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

namespace fight_test {

/// Runs the map's enemy step every fixed step, as the game root does.
class MapDriver : public platform::Component {
public:
    const char* typeName() const override { return "MapDriver"; }
    void FixedUpdate() override {
        if (SceneManager* s = SceneManager::inst) s->update();
    }
};

inline std::string enemyTemplate(const std::string& name, float height) {
    const float body = height * 0.8f;
    nlohmann::json clips = nlohmann::json::array();
    for (const char* c : {"idle", "walk", "run", "attack1", "attack2", "fallBack"})
        clips.push_back({{"name", c}, {"length", 1.0}});
    nlohmann::json o = {
        {"object",
         {{"name", name},
          {"components", {{{"type", "Animation"}, {"clips", clips}}, {{"type", "NavAgent"}, {"radius", 0.3}}}},
          {"children",
           {{{"name", "Body"}, {"tag", "enemy"}, {"position", {0, body / 2, 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {0.6, body, 0.5}}}, {{"type", "MeshRenderer"}, {"mesh", "box"}}}}},
            {{"name", "Head"}, {"tag", "head"}, {"position", {0, body + height * 0.1f, 0}},
             {"components", {{{"type", "SphereCollider"}, {"radius", height * 0.1f}}}}}}}}}};
    return o.dump();
}

/// A clip and the speed it plays at.
struct PlayingClip {
    std::string name;
    float speed = 0;
};

/// The clip `a` settles on once every fade has run its course (none when no single clip is left).
inline PlayingClip settledClip(platform::Animation& a) {
    a.advance(1);
    for (const platform::AnimationState& s : a.clips())
        if (s.enabled && s.weight > 0.99f) return {s.name, s.speed};
    return {};
}

/// A state entry, the state it leads to and the clip it settles on at which speed. A null `clip`
/// stands for either attack: the one the entry drew.
struct ClipCase {
    const char* what;
    std::function<void()> enter;
    int state;
    const char* clip;
    float speed;
};

/// Runs each entry in turn, reading the body's state through `tstate` and its clips from `a`.
inline void expectClips(platform::Animation& a, const int& tstate, int attack1, int attack2,
                        const std::vector<ClipCase>& cases) {
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.enter();
        const PlayingClip now = settledClip(a);
        if (c.clip == nullptr) {
            ASSERT_TRUE(tstate == attack1 || tstate == attack2);
            EXPECT_EQ(now.name, tstate == attack1 ? "attack1" : "attack2");
        } else {
            EXPECT_EQ(tstate, c.state);
            EXPECT_EQ(now.name, c.clip);
        }
        EXPECT_NEAR(now.speed, c.speed, 1e-4f);
    }
}

class FightFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        testing_support::registerBelowScreen();
        platform::ComponentRegistry::add<MapDriver>("MapDriver");
        platform::Device::setScreenSize(1280, 720);
        platform::Time::targetFrameRate = 50;
        platform::Time::fixedDeltaTime = 0.02f;
        platform::Random::seed(7);
        Root::resetShared();
        StoreManager::resetShared();
        SceneManager::resetLevelState();
        Enemy::resetShared();
        GameActor::god = false;
        DataTableManager::clear();
        oldAssets = platform::Resources::assetsDir();
        assets.write("Prefabs/Scenes/Enemy/3.json", enemyTemplate("Bride", 1.8f));
        assets.write("Prefabs/Scenes/Enemy/7.json", enemyTemplate("Spider", 0.8f));
        assets.write("Prefabs/Scenes/Enemy/boss/1.json", enemyTemplate("Giant", 3.0f));
        for (const char* shipped : {"Prefabs/item/0", "Prefabs/item/3", "Prefabs/item/chest_wood", "Prefabs/UI/bossBloodBar"}) {
            std::ifstream in(platform::Resources::pathOf(shipped, ".json"));
            assets.write(std::string(shipped) + ".json", std::string(std::istreambuf_iterator<char>(in), {}));
        }
        platform::Resources::setAssetsDir(assets.path());
        platform::Resources::clearCache();
        addEnemyKind(3, 1, 0, 50, 8, 1);   // a melee zombie, kind 1
        addEnemyKind(7, 2, 1, 30, 6, 0);   // a spitting spider, kind 2
        addEnemyKind(101, 0, 0, 700, 18, 4, 1);  // the chapter's boss
        addChapter(1, 1, 1, 101);
        auto level = std::make_unique<ModelLevel>();
        level->id = 1;
        level->exp = 1000000;
        level->hp = 1000;
        DataTableManager::levelTable.add(1, std::move(level));
        EnemyModelManager::init();
        StoreManager::actorInfo.fireModeAuto = false;
        buildLevel();
    }
    void TearDown() override {
        platform::Engine::shutdown();
        platform::Resources::setAssetsDir(oldAssets);
        platform::Resources::clearCache();
        DataTableManager::clear();
        Root::resetShared();
        StoreManager::resetShared();
        SceneManager::resetLevelState();
        GameActor::god = false;
    }

    static ModelEnemy& addEnemyKind(int id, int div, int atkMode, float hp, float atk, float def, int model = 0) {
        auto m = std::make_unique<ModelEnemy>();
        m->id = id;
        m->name = "Kind " + std::to_string(id);
        m->model = model;
        m->div = div;
        m->cryRange = 10;
        m->dentisy = 1;
        m->hp = hp;
        m->atk = atk;
        m->atkMode = atkMode;
        m->def = def;
        m->evd = 0;
        m->atkDist = 1.4f;
        m->walkSpeed = 0.6f;
        m->runSpeed = 3;
        m->scope = 7;
        m->money = 6;
        m->exp = 12;
        ModelEnemy& ref = *m;
        DataTableManager::enemyTable.add(id, std::move(m));
        return ref;
    }
    static ModelChapter& addChapter(int id, int level, int deep, int boss) {
        auto c = std::make_unique<ModelChapter>();
        c->id = id;
        c->level = level;
        c->deep = deep;
        c->boss = boss;
        c->hardp = 1;
        c->drop1 = 1;
        ModelChapter& ref = *c;
        DataTableManager::chapterTable.add(id, std::move(c));
        return ref;
    }

    /// A 40 x 40 floor walled round, the player at the origin looking along +z, the scene manager
    /// and an empty registered fight map; the level state is floor 1 of chapter 1 at level 3.
    void buildLevel() {
        SceneManager::mc = DataTableManager::chapterTable.get(1);
        SceneManager::curLevel = 3;
        SceneManager::deep = 1;
        const std::string text = R"({"objects": [
          {"name": "Level", "components": [{"type": "NavMeshSurface"}], "children": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "WallN", "position": [0, 1.5, 20], "components": [{"type": "BoxCollider", "size": [40, 3, 0.5]}]},
            {"name": "WallS", "position": [0, 1.5, -20], "components": [{"type": "BoxCollider", "size": [40, 3, 0.5]}]},
            {"name": "WallE", "position": [20, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.5, 3, 40]}]},
            {"name": "WallW", "position": [-20, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.5, 3, 40]}]}]},
          {"name": "Player", "position": [0, 0.9, 0],
           "components": [{"type": "GameActor"}],
           "children": [{"name": "Cam", "position": [0, 0.7, 0], "components": [{"type": "Camera"}]}]},
          {"name": "Manager", "components": [{"type": "SceneManager"}, {"type": "MapDriver"}]},
          {"name": "Map", "components": [{"type": "SceneMap"}]}
        ]})";
        for (auto& o : platform::Resources::buildObjects(nlohmann::json::parse(text), "fight test"))
            platform::Engine::add(std::move(o));
        actor = platform::Engine::find("Player")->getComponent<GameActor>();
        Root::actor.reset(actor);
        Root::mainCamera.reset(platform::Engine::find("Cam")->getComponent<platform::Camera>());
        Root::HALF_WIDTH = 640;
        Root::HALF_HEIGHT = 360;
        map = platform::Engine::find("Map")->getComponent<SceneMap>();
        platform::Engine::runFrames(1);
        scene = SceneManager::inst;
        scene->sceneMap.reset(map);
        actor->isActor = true;
        actor->hp = actor->maxHp = 1000;
        setStats();
        scene->lastMiss = true;
    }

    /// A plain, sure-hitting gun whose body shots roll exactly `atk` (the body roll tops out at
    /// 0.94 of the maximum), no armour piercing, no extras.
    void setAttack(float atk) {
        actor->m_minAtk = atk;
        actor->m_maxAtk = atk / 0.94f;
    }
    void setStats() {
        setAttack(20);
        actor->m_hit = 1;
        actor->m_head_shot_pct = 1.4f;
        actor->m_atk_pct = 1;
        actor->m_crit_pct = 0;
        actor->m_crit_damage = 1;
        actor->m_armor_dis = 0;
        actor->m_hate = 1;
        actor->m_blood_pct = 0;
    }

    /// An enemy of kind `id` standing at `at`, started and on the mesh.
    Enemy* enemyAt(int id, glm::vec3 at, bool elite = false, bool boss = false) {
        Enemy* e = map->spawnEnemy(id, elite, boss, at, 0, 0);
        EXPECT_NE(e, nullptr);
        if (e == nullptr) return nullptr;
        e->setBornPoint(at, 2, 2);
        platform::Engine::runFrames(1);  // it starts
        return e;
    }
    /// Turns the camera to look at `p`.
    void lookAt(glm::vec3 p) { Root::mainCamera->transform().lookAt(p); }

    bool runUntil(const std::function<bool()>& done, int maxFrames = 500) {
        return platform::Engine::runUntil(done, maxFrames);
    }
    static void steps(int n) { platform::Engine::runFrames(n); }

    testing_support::TempDir assets;
    std::string oldAssets;
    GameActor* actor = nullptr;
    SceneMap* map = nullptr;
    SceneManager* scene = nullptr;
};

} // namespace fight_test
