// Cost of animating the shipped creature templates: every kind and boss in turn, each playing a
// clip, stepped as one frame of the game steps them. The figure that matters is the time per
// creature per frame ("us_per_creature").
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/UI.h"

using namespace platform;

namespace {

const char* const kTemplates[] = {
    "Prefabs/Scenes/Enemy/1",  "Prefabs/Scenes/Enemy/2",  "Prefabs/Scenes/Enemy/3",      "Prefabs/Scenes/Enemy/4",
    "Prefabs/Scenes/Enemy/5",  "Prefabs/Scenes/Enemy/6",  "Prefabs/Scenes/Enemy/7",      "Prefabs/Scenes/Enemy/8",
    "Prefabs/Scenes/Enemy/10", "Prefabs/Scenes/Enemy/11", "Prefabs/Scenes/Enemy/12",     "Prefabs/Scenes/Enemy/13",
    "Prefabs/Scenes/Enemy/20", "Prefabs/Scenes/Enemy/21", "Prefabs/Scenes/Enemy/boss/1", "Prefabs/Scenes/Enemy/boss/2",
};
const char* const kClips[] = {"idle", "walk", "run", "attack1", "attack2"};

void BM_AnimateCreatures(benchmark::State& state) {
    Engine::shutdown();
    registerEngineComponents();
    const int count = static_cast<int>(state.range(0));
    std::vector<Animation*> animations;
    for (int i = 0; i < count; ++i) {
        GameObject* o = Resources::instantiate(kTemplates[i % std::size(kTemplates)]);
        if (o == nullptr) {
            state.SkipWithError("a creature template is missing");
            return;
        }
        Animation* a = o->getComponent<Animation>();
        a->play(kClips[i % std::size(kClips)]);
        animations.push_back(a);
    }
    // Half of them cross-fading, as enemies changing state do.
    for (int i = 0; i < count; i += 2) animations[i]->crossFade("walk", 0.3f);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (Animation* a : animations) a->advance(1.0f / 55);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["us_per_creature"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * count);
    Engine::shutdown();
}

} // namespace

BENCHMARK(BM_AnimateCreatures)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
