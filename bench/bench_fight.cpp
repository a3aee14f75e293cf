// The fight's fixed step, headless, on a large open floor: every enemy chasing the player through
// the crowd, their sight and leash tests, the map's enemy step, and the aim scan's rays in
// automatic fire. Reports microseconds per enemy per step at 50, 200 and 1000 enemies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/Components.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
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

void BM_FightStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::shutdown();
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
    for (auto _ : state) Engine::runFrames(1);
    int chasing = 0;
    for (const Enemy* e : map->enemies()) chasing += e->tstate == Enemy::STATE_CATCH_ENEMY;
    state.counters["enemies"] = count;
    state.counters["chasing"] = chasing;
    state.counters["us_per_enemy"] = benchmark::Counter(static_cast<double>(count),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    GameActor::god = false;
    Engine::shutdown();
    DataTableManager::clear();
    SceneManager::resetLevelState();
}
BENCHMARK(BM_FightStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
