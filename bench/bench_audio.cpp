// Cost of the desktop mixer per game frame with every source of the sound manager busy: the
// eight pooled effects, the gun, the boss cry, the ambience, the music and the three footstep
// sources, all on the shipped clips. The counter "frame_pct" is the share of a 55 fps frame in
// percent (Google Benchmark prints it with an "s", as it does every inverted rate).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"

using namespace platform;

namespace {

constexpr int kRate = 48000;
constexpr int kFramesPerGameFrame = kRate / 55;

AudioSource* source(const std::string& clip, bool loop, float volume) {
    AudioSource* s = Engine::create("source")->addComponent<AudioSource>();
    s->clip = AudioClip::load(clip);
    s->loop = loop;
    s->volume = volume;
    s->play();
    return s;
}

void BM_MixFullPoolOneFrame(benchmark::State& state) {
    std::vector<AudioSource*> sources;
    const char* effects[] = {"sound/zombieIdle", "sound/tigerCry", "sound/trexCry2", "sound/wolfCry",
                             "sound/zombieDead", "sound/raptorCry2", "sound/tomb1", "sound/openBox"};
    // Looping, so every source stays busy however long the benchmark runs.
    for (const char* e : effects) sources.push_back(source(e, true, 0.4f));
    sources.push_back(source("sound/gun2", true, 0.7f));
    sources.push_back(source("sound/bossCry", true, 0.5f));
    sources.push_back(source("sound/env/mainBG", true, 0.3f));
    sources.push_back(source("sound/bgMain", true, 0.3f));
    for (const char* f : {"sound/foot/m1", "sound/foot/m2", "sound/foot/m3"}) sources.push_back(source(f, true, 0.45f));
    std::vector<float> out(2 * kFramesPerGameFrame);
    for (auto _ : state) {
        mixAudio(sources, out.data(), kFramesPerGameFrame, kRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["sources"] = static_cast<double>(sources.size());
    // Seconds per mix over the 1/55 s of a frame, in percent: elapsed / (iterations / 5500).
    state.counters["frame_pct"] = benchmark::Counter(static_cast<double>(state.iterations()) / 5500.0,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::shutdown();
}
BENCHMARK(BM_MixFullPoolOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
