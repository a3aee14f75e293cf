// The fight's fixed step, headless, on a large open floor: every enemy chasing the player through
// the crowd, their sight and leash tests, the map's enemy step, and the aim scan's rays in
// automatic fire. Reports microseconds per enemy per step at 50, 200 and 1000 enemies, and again
// with the pet fighting and spits and chain-lightning bolts in flight.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/Components.h"
#include "combat/Bullet.h"
#include "combat/BulletLightning.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/GunManager.h"
#include "combat/TargetEnemy.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

using namespace platform;

namespace {

/// Runs what the game root runs each fixed step for the fight: the scene manager's enemy step,
/// and every fifth step (0.1 s) the aim scan.
class FightDriver : public Component {
public:
    const char* typeName() const override { return "FightDriver"; }
    void FixedUpdate() override {
        if (SceneManager::inst == nullptr) return;
        SceneManager::inst->update();
        if (GamePet* pet = Root::pet.get()) pet->update();
        if (++steps % 5 == 0) SceneManager::inst->testTarget();
    }
    int steps = 0;
};

void addKind() {
    auto m = std::make_unique<ModelEnemy>();
    m->id = 3;
    m->name = "Walker";
    m->div = 1;
    m->cryRange = 10;
    m->hp = 60;
    m->atk = 8;
    m->atkDist = 0.2f;  // they press round the player and keep chasing
    m->walkSpeed = 0.6f;
    m->runSpeed = 3;
    m->scope = 200;
    DataTableManager::enemyTable.add(3, std::move(m));
    auto c = std::make_unique<ModelChapter>();
    c->id = 1;
    c->hardp = 1;
    SceneManager::mc = c.get();
    DataTableManager::chapterTable.add(1, std::move(c));
}

/// The player at the origin with its camera at eye height, looking along +z.
GameActor* makePlayer() {
    GameObject* player = Engine::create("Player");
    player->transform().setPosition({0, 0.9f, 0});
    auto* actor = player->addComponent<GameActor>();
    GameObject* cam = player->adoptChild(std::make_unique<GameObject>("Cam"));
    cam->transform().localPosition = {0, 0.7f, 0};
    Root::mainCamera.reset(cam->addComponent<Camera>());
    Root::HALF_WIDTH = 640;
    Root::HALF_HEIGHT = 360;
    return actor;
}

Enemy* makeEnemy(SceneMap& map, glm::vec3 at) {
    GameObject* o = Engine::create("Enemy");
    o->tag = "enemy";
    auto* box = o->addComponent<BoxCollider>();
    box->size = {0.6f, 1.6f, 0.5f};
    box->center = {0, 0.8f, 0};
    GameObject* head = o->adoptChild(std::make_unique<GameObject>("HeadHit"));
    head->tag = "head";
    head->transform().localPosition = {0, 1.75f, 0};
    head->addComponent<SphereCollider>()->radius = 0.18f;
    auto* ani = o->addComponent<Animation>();
    for (const char* clip : {"idle", "walk", "run", "attack1", "attack2", "fallBack"}) ani->addClip(clip, 1);
    o->transform().setPosition(at);
    auto* e = o->addComponent<Enemy>();
    e->init(3, false, false, 3);
    e->setBornPoint(at, 1, 1);
    map.addEnemy(e);
    return e;
}

/// The floor, the player, the scene manager and `count` enemies already after the player, the
/// crowd moving. Returns the map.
SceneMap* setUpFight(int count) {
    Engine::shutdown();
    platform::registerEngineComponents();  // the spit and bolt templates are made of them
    registerGameComponents();
    DataTableManager::clear();
    Random::seed(3);
    Device::setScreenSize(1280, 720);
    Time::targetFrameRate = 50;
    Time::fixedDeltaTime = 0.02f;
    SceneManager::resetLevelState();
    SceneManager::curLevel = 3;
    StoreManager::actorInfo.fireModeAuto = true;
    addKind();
    // A 120 x 120 floor, walled round.
    GameObject* level = Engine::create("Level");
    level->addComponent<NavMeshSurface>();
    auto solid = [&](glm::vec3 p, glm::vec3 size) {
        GameObject* o = level->adoptChild(std::make_unique<GameObject>("Solid"));
        o->transform().localPosition = p;
        o->addComponent<BoxCollider>()->size = size;
    };
    solid({0, -0.5f, 0}, {120, 1, 120});
    solid({0, 1.5f, 60}, {120, 3, 0.5f});
    solid({0, 1.5f, -60}, {120, 3, 0.5f});
    solid({60, 1.5f, 0}, {0.5f, 3, 120});
    solid({-60, 1.5f, 0}, {0.5f, 3, 120});
    GameActor* actor = makePlayer();
    GameObject* manager = Engine::create("Manager");
    manager->addComponent<SceneManager>();
    manager->addComponent<FightDriver>();
    auto* map = Engine::create("Map")->addComponent<SceneMap>();
    Engine::runFrames(1);
    Root::actor.reset(actor);
    actor->isActor = true;
    actor->hp = actor->maxHp = 1e9f;
    GameActor::god = true;
    SceneManager::inst->sceneMap.reset(map);
    Navigation::bake();
    // Rings round the player, 8 to 50 away, every one already after the player.
    for (int i = 0; i < count; ++i) {
        const float a = 2.399963f * static_cast<float>(i);  // golden angle: an even spread
        const float r = 8 + 42 * std::sqrt(static_cast<float>(i) / static_cast<float>(count));
        Enemy* e = makeEnemy(*map, {r * std::cos(a), 0, r * std::sin(a)});
        e->outDis = 1e6f;
    }
    Engine::runFrames(2);
    for (Enemy* e : map->enemies()) e->tgt->addHate(*e, actor, 1);
    Engine::runFrames(20);  // paths planned, the crowd moving
    return map;
}

void reportFight(benchmark::State& state, const SceneMap& map, int count) {
    int chasing = 0;
    for (const Enemy* e : map.enemies()) chasing += e->tstate == Enemy::STATE_CATCH_ENEMY;
    state.counters["enemies"] = count;
    state.counters["chasing"] = chasing;
    state.counters["us_per_enemy"] = benchmark::Counter(static_cast<double>(count),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void tearDownFight() {
    GameActor::god = false;
    Root::pet.reset();
    Engine::shutdown();
    DataTableManager::clear();
    SceneManager::resetLevelState();
}

void BM_FightStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SceneMap* map = setUpFight(count);
    for (auto _ : state) Engine::runFrames(1);
    reportFight(state, *map, count);
    tearDownFight();
}
BENCHMARK(BM_FightStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// A biting pet beside the player on its own crowd agent, its fight on.
GamePet* makePet() {
    auto m = std::make_unique<ModelPet>();
    m->id = 1;
    m->modelID = 1;
    m->hp = 200;
    m->atk_min = 1;
    m->atk_max = 1;
    m->runSpeed = 4;
    m->atkDist = 1.2f;
    m->type = 1;
    DataTableManager::petTable.add(1, std::move(m));
    std::shared_ptr<Pet> info = GunManager::createPet(1, 1);
    info->onFight = true;
    StoreManager::actorInfo.petList = {info};
    StoreManager::actorInfo.fight = true;
    GameObject* o = Engine::create("Pet");
    o->transform().setPosition({1.5f, 0, 0});
    auto* ani = o->addComponent<Animation>();
    for (const char* clip : {"idle", "walk", "run", "attack1", "attack2", "fallBack"}) ani->addClip(clip, 1);
    auto* pet = o->addComponent<GamePet>();
    pet->setPetInfo(info);
    Root::pet.reset(pet);
    return pet;
}

/// Keeps `spits` enemy spits flying at the player and `bolts` chain-lightning bolts jumping
/// between the enemies: each step the landed or expired ones are replaced.
class Projectiles {
public:
    Projectiles(SceneMap& map, int spits, int bolts) : map_(map), spits_(spits), bolts_(bolts) {}
    void topUp() {
        prune(flyingSpits_);
        prune(flyingBolts_);
        const std::vector<Enemy*> all = map_.enemies();
        if (all.empty()) return;
        SceneManager* scene = SceneManager::inst;
        while (static_cast<int>(flyingSpits_.size()) < spits_) {
            Enemy* from = all[next_++ % all.size()];
            scene->bulletShot(from, from->transform().position(), 1, Root::actor.get(), 6);
            flyingSpits_.emplace_back(newest<Bullet>());
        }
        while (static_cast<int>(flyingBolts_.size()) < bolts_) {
            Enemy* to = all[next_++ % all.size()];
            scene->launchLightning(to->transform().position() + glm::vec3(4, 1, 0), *to, 0.6f);
            flyingBolts_.emplace_back(newest<BulletLightning>());
        }
    }
    int inFlight() const { return static_cast<int>(flyingSpits_.size() + flyingBolts_.size()); }

private:
    template <typename T>
    static Component* newest() {
        const std::vector<T*> all = Engine::findComponents<T>();
        return all.empty() ? nullptr : all.back();
    }
    static void prune(std::vector<Ref<Component>>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Component>& r) { return !r; }), list.end());
    }
    SceneMap& map_;
    int spits_;
    int bolts_;
    size_t next_ = 0;
    std::vector<Ref<Component>> flyingSpits_;
    std::vector<Ref<Component>> flyingBolts_;
};

/// The same step with the pet fighting beside the player and 20 spits and 5 bolts in flight.
void BM_FightStepWithPetAndProjectiles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SceneMap* map = setUpFight(count);
    for (Enemy* e : map->enemies()) e->maxHp = e->hp = 1e9f;  // the bolts and the bites kill nobody
    makePet();
    Projectiles flying(*map, 20, 5);
    Engine::runFrames(2);
    double inFlight = 0;
    for (auto _ : state) {
        state.PauseTiming();
        flying.topUp();
        inFlight += flying.inFlight();
        state.ResumeTiming();
        Engine::runFrames(1);
    }
    reportFight(state, *map, count);
    state.counters["in_flight"] = inFlight / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    tearDownFight();
}
BENCHMARK(BM_FightStepWithPetAndProjectiles)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// The automatic-fire aim scan when nothing is under the aim: all 17 rays through the enemies' floor.
void BM_AimScanAutoFire(benchmark::State& state) {
    Engine::shutdown();
    registerGameComponents();
    DataTableManager::clear();
    Device::setScreenSize(1280, 720);
    SceneManager::resetLevelState();
    SceneManager::curLevel = 3;
    StoreManager::actorInfo.fireModeAuto = true;
    addKind();
    GameObject* floor = Engine::create("Floor");
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->addComponent<BoxCollider>()->size = {120, 1, 120};
    GameActor* actor = makePlayer();
    auto* scene = Engine::create("Manager")->addComponent<SceneManager>();
    auto* map = Engine::create("Map")->addComponent<SceneMap>();
    Engine::runFrames(1);
    Root::actor.reset(actor);
    scene->sceneMap.reset(map);
    // Enemies all round, none in front of the camera.
    for (int i = 0; i < 200; ++i) {
        const float a = 0.6f + 5.0f * static_cast<float>(i) / 200.0f;
        makeEnemy(*map, {10 * std::sin(a), 0, 10 * std::cos(a)});
    }
    Engine::runFrames(1);
    for (auto _ : state) scene->testTarget();
    state.counters["rays"] = 17;
    Engine::shutdown();
    DataTableManager::clear();
    SceneManager::resetLevelState();
}
BENCHMARK(BM_AimScanAutoFire)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
