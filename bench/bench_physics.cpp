// Costs of the engine's physics and navigation on a floor-sized level: the shot ray, the
// automatic-fire aim scan, one movement-controller step, and one crowd step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/CharacterController.h"
#include "platform/Engine.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Time.h"

using namespace platform;

namespace {

/// A 60 x 60 floor with `pillars` boxes on a grid, all under one navigation surface.
GameObject* buildLevel(int pillars) {
    // The benchmark library calls a benchmark function again for each argument and while it
    // settles on an iteration count, and BM_BakeLevel builds inside its loop, so the previous
    // level is torn down first. Without this the levels would pile up.
    Engine::shutdown();
    GameObject* level = Engine::create("Level");
    level->addComponent<NavMeshSurface>();
    GameObject* floor = level->adoptChild(std::make_unique<GameObject>("Floor"));
    // The box is 1 thick and centred at y = -0.5, so its top face lies at y = 0. The pillars are 2
    // high and centred at y = 1, so they stand on it.
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->addComponent<BoxCollider>()->size = {60, 1, 60};
    // Truncated, so the grid may need an extra row: 50 pillars give side 7, 49 of them fill rows 0
    // to 6, and the last one starts row 7 at z = 25, still inside the floor's edge at 30.
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(pillars))));
    for (int i = 0; i < pillars; ++i) {
        GameObject* p = level->adoptChild(std::make_unique<GameObject>("Pillar"));
        p->transform().localPosition = {-25 + 50.0f * static_cast<float>(i % side) / side, 1,
                                        -25 + 50.0f * static_cast<float>(i / side) / side};
        p->addComponent<BoxCollider>()->size = {0.8f, 2, 0.8f};
    }
    return level;
}

void BM_ShotRay(benchmark::State& state) {
    buildLevel(static_cast<int>(state.range(0)));
    const Ray ray{{-28, 1, -28}, glm::normalize(glm::vec3(1, 0, 1))};
    // Pillar 0 stands at (-25, -25) on this diagonal, its near corner about 3.7 units along the
    // ray. DoNotOptimize keeps the compiler from dropping a result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(Physics::raycast(ray, 12));
    Engine::shutdown();
}
BENCHMARK(BM_ShotRay)->Arg(50)->Arg(500);

void BM_AimScan17Rays(benchmark::State& state) {
    buildLevel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // One iteration is the whole fan, so the reported time is per scan, not per ray. The
        // angles run from 0 to 0.32 radians, about 18 degrees to one side.
        for (int i = 0; i < 17; ++i) {
            const float a = 0.02f * static_cast<float>(i);
            benchmark::DoNotOptimize(Physics::raycast(Ray{{0, 1, 0}, {std::sin(a), 0, std::cos(a)}}, 12));
        }
    }
    Engine::shutdown();
}
BENCHMARK(BM_AimScan17Rays)->Arg(50)->Arg(500);

void BM_ControllerStep(benchmark::State& state) {
    buildLevel(static_cast<int>(state.range(0)));
    GameObject* player = Engine::create("Player");
    player->transform().localPosition = {0.5f, 1.02f, 0.5f};
    auto* c = player->addComponent<CharacterController>();
    MoveInput input;
    input.stickHeld = true;
    input.speedPct = 1;
    float t = 0;
    for (auto _ : state) {
        // t only turns the stick: at 0.02 radians a step it comes full circle about every 314
        // steps, always at unit length.
        t += 0.02f;
        input.stick = {std::sin(t), std::cos(t)};
        c->step(0.02f, input, {0, 0, 1}, {1, 0, 0});
    }
    Engine::shutdown();
}
BENCHMARK(BM_ControllerStep)->Arg(50)->Arg(500);

/// One crowd step with `range(0)` agents on the floor, each walking to the spot opposite its own.
void BM_CrowdStep(benchmark::State& state) {
    buildLevel(50);
    const int count = static_cast<int>(state.range(0));
    // Rounded up so that all agents fit in side x side cells: 50 agents give side 8 and a spacing
    // of 6.75. The 0.5 below puts each one in the middle of its cell.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float spacing = 54.0f / static_cast<float>(side);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject* o = Engine::create("Zombie");
        o->transform().localPosition = {-27 + spacing * (static_cast<float>(i % side) + 0.5f), 0,
                                        -27 + spacing * (static_cast<float>(i / side) + 0.5f)};
        auto* a = o->addComponent<NavAgent>();
        a->radius = 0.3f;
        agents.push_back(a);
    }
    Navigation::update(0.02f);  // places them
    state.counters["placed"] = Navigation::agentCount();
    int step = 0;
    for (auto _ : state) {
        // Step 0 gives the first destinations, and each 200 steps (4 simulated seconds) the agents
        // are sent to the mirror image of where they are by then. The cost of setting them is part
        // of the measured time.
        if (step++ % 200 == 0) {
            for (NavAgent* a : agents) {
                const glm::vec3 p = a->transform().position();
                a->setDestination({-p.x, 0, -p.z});
            }
        }
        Navigation::update(0.02f);
    }
    // A lost agent would make the step look cheaper than it is, so such a run is reported as an
    // error.
    if (Navigation::agentCount() < count) state.SkipWithError("the crowd did not hold every agent");
    Engine::shutdown();
}
BENCHMARK(BM_CrowdStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BakeLevel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Built with the clock stopped, so the time is the bake's alone, and built anew each time
        // so that no iteration meets a level already baked.
        buildLevel(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(Navigation::bake());
    }
    Engine::shutdown();
}
BENCHMARK(BM_BakeLevel)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
