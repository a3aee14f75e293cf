// Frame cost of the real game at 1280x720, unpaced: the hall (hall1) and the first tomb floor
// (1-1) as a new player reaches them, with the pet, the HUD and the gun firing (flashes, smoke,
// hits), and the floor's enemies as the game spawns them; then the fight on that floor: a crowd of
// brides around the player (who takes no damage), at least 20 of them alive to the last frame,
// with the pet, the hits' floating numbers and the HUD. The view sweeps left and right so culling
// and lighting change from frame to frame. And the hall with the fullest bags, a gear panel open
// against none (counters p50_hall_ms, p50_panel_ms, p99_panel_ms, ratio). Needs a display (run
// under xvfb-run).
// Counters: p50_ms, p90_ms, p99_ms, fps (frames over their total time), scene_draws,
// scene_triangles and scene_occluded (meshes left out behind others, of the last frame),
// mean_triangles (sent per frame, over the timed frames), agents,
// bakes (times the still geometry was baked since the window opened), baked_triangles and
// baked_vertices (in the still geometry's buffers, seen or not), view_scale, cpu_ms (the
// processor time of all the program's threads, rasterisers too, per frame: steadier than the
// clock on a loaded machine), raster_ms (the same for the software rasteriser's worker threads alone),
// and for the fight enemies_alive (the fewest alive in any timed frame).
// The autoplay floor: the game playing itself from the hall into chapter 1 through the player's
// own input, timed from its first engagement on the floor: a real fight as a player has it.
// CRYPTWAKE_BENCH_EXEC="cmd; cmd" runs console commands once the floor is in (e.g. to spawn more);
// CRYPTWAKE_BENCH_SCALE sets the 3D view scale (default: the game's automatic one);
// CRYPTWAKE_BENCH_SHOTS=folder writes the last frame of each scene there.
// CRYPTWAKE_BENCH_FRAMES=file writes each timed frame's milliseconds and triangles sent, a line each
// (the fight differs from run to run, and the time follows the triangles).
// CRYPTWAKE_BENCH_PARTS=1 waits out each part of every frame and reports view_ms, upscale_ms,
// hud_ms and present_ms (the mean per frame); the frame times then count the parts end to end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Components.h"
#include "autoplay/AutoPlayer.h"
#include "combat/Enemy.h"
#include "core/Console.h"
#include "core/DEF.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "ui/LoadingCameraStory.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

using namespace platform;

namespace {

constexpr int kFrames = 900;  // timed frames per scene (about 16 s of game at 55 fps)
// The fight: enough brides that the gun leaves 20 or more standing after the timed frames.
constexpr int kFightSpawn = 34;
constexpr std::uint64_t kSeed = 1;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Seconds on a core of the software rasteriser's worker threads (named llvmpipe-N) so far; 0
/// where there are none (a GPU) or the system does not say.
double rasteriserSeconds() {
    std::error_code ec;
    double total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("llvmpipe", 0) != 0) continue;
        std::ifstream sched(task.path() / "schedstat");
        double runNanoseconds = 0;
        if (sched >> runNanoseconds) total += runNanoseconds * 1e-9;
    }
    return total;
}

int enemiesAlive() {
    const SceneMap* map = SceneManager::inst != nullptr ? SceneManager::inst->sceneMap.get() : nullptr;
    if (map == nullptr) return 0;
    int alive = 0;
    for (const Enemy* e : map->enemies()) alive += e->isDead ? 0 : 1;
    return alive;
}

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : fallback;
}

/// The game as the program starts it, in a window, with a new profile in a scratch home folder.
class GameSession {
public:
    static GameSession* get(std::string* error) {
        if (!session() && failure().empty()) {
            auto s = std::make_unique<GameSession>();
            if (s->start(&failure())) session() = std::move(s);
        }
        if (error != nullptr) *error = failure();
        return session().get();
    }
    /// Ends the game while the engine's own statics still live.
    static void close() { session().reset(); }

    GameSession() = default;
    ~GameSession() {
        Engine::shutdown();
        window_.reset();
        Preferences::close();
        std::error_code ec;
        if (!home_.empty()) std::filesystem::remove_all(home_, ec);
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// One frame as the program runs it, without the pacing wait.
    void frame() {
        window_->pumpEvents();
        Console::runQueued();
        Engine::frame(1.0f / 55);
        window_->render();
    }

    /// Runs frames until the scene `name` is in and has settled. False when it never comes.
    bool reach(const std::string& name) {
        for (int i = 0; i < 3000 && Engine::activeSceneName() != name; ++i) {
            tapThroughIntroduction();
            frame();
        }
        if (Engine::activeSceneName() != name) return false;
        for (int i = 0; i < 120; ++i) frame();  // arrival, the pet, the first spawns
        return true;
    }

    sdl::SdlFrontEnd& window() { return *window_; }

private:
    // A new profile starts with the introduction, which waits for a tap once its text is in.
    static void tapThroughIntroduction() {
        if (Engine::activeSceneName() != "story" || !Engine::pendingSceneName().empty()) return;
        LoadingCameraStory* intro = Engine::findComponent<LoadingCameraStory>();
        if (intro != nullptr && intro->next && intro->next->activeInHierarchy()) intro->clickScreen();
    }
    static std::unique_ptr<GameSession>& session() {
        static std::unique_ptr<GameSession> s;
        return s;
    }
    static std::string& failure() {
        static std::string f;
        return f;
    }
    bool start(std::string* error) {
        char pattern[] = "/tmp/cryptwake-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return fail(error, "no scratch home folder");
        home_ = pattern;
        if (!Preferences::open(home_, error)) return false;
        Log::setQuiet(true);
        if (!Settings::load(DEF::GAME_VERSION, error)) return false;
        Device::setScreenSize(1280, 720);
        registerGame();
        window_ = std::make_unique<sdl::SdlFrontEnd>();
        window_->useAudio = false;
        WindowOptions w;
        w.pauseWhenUnfocused = false;
        w.renderScale = std::strtof(envOr("CRYPTWAKE_BENCH_SCALE", "0").c_str(), nullptr);
        if (!window_->open(w, error)) return false;
        Random::seed(kSeed);  // the same game every run
        if (!Engine::loadScene("logo")) return fail(error, "the logo scene is missing");
        return reach("hall1") || fail(error, "the hall never came");
    }
    static bool fail(std::string* error, const std::string& what) {
        *error = what;
        return false;
    }

    std::string home_;
    std::unique_ptr<sdl::SdlFrontEnd> window_;
};

/// The counters every scene reports, from its frame times and the processor seconds they took.
void report(benchmark::State& state, GameSession& game, std::vector<double>& frames, double cpu, double raster,
            int fewestAlive, const std::string& shotName);

/// Times the session's current scene while the view sweeps and the gun fires.
void timeFrames(benchmark::State& state, GameSession& game, const std::string& shotName) {
    std::vector<double> frames;
    int fewestAlive = enemiesAlive();
    const double cpuBegin = processSeconds();
    const double rasterBegin = rasteriserSeconds();
    frames.reserve(kFrames);
    game.window().timeParts(envOr("CRYPTWAKE_BENCH_PARTS", "") == "1");
    Console::execute("fire on");
    int frame = 0;
    long long triangles = 0;
    std::vector<int> frameTriangles;  // sent in each timed frame
    for (auto _ : state) {
        // A steady turn, reversed every 150 frames: rooms and doorways come and go.
        Console::execute((frame / 150) % 2 == 0 ? "look 8 0 1" : "look -8 0 1");
        const auto begin = std::chrono::steady_clock::now();
        game.frame();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        fewestAlive = std::min(fewestAlive, enemiesAlive());
        triangles += game.window().sceneStats().triangles;
        frameTriangles.push_back(game.window().sceneStats().triangles);
        ++frame;
    }
    if (const std::string dump = envOr("CRYPTWAKE_BENCH_FRAMES", ""); !dump.empty()) {
        std::ofstream out(dump);
        for (size_t i = 0; i < frames.size(); ++i) out << frames[i] * 1000 << ' ' << frameTriangles[i] << '\n';
    }
    state.counters["mean_triangles"] = frame > 0 ? static_cast<double>(triangles) / frame : 0;
    const double cpu = processSeconds() - cpuBegin;
    const double raster = rasteriserSeconds() - rasterBegin;
    Console::execute("fire off");
    const sdl::SdlFrontEnd::PartTimes parts = game.window().partTimes();
    game.window().timeParts(false);
    if (parts.frames > 0) {
        const double perFrame = 1000.0 / parts.frames;
        state.counters["view_ms"] = parts.view * perFrame;
        state.counters["upscale_ms"] = parts.upscale * perFrame;
        state.counters["hud_ms"] = parts.hud * perFrame;
        state.counters["present_ms"] = parts.present * perFrame;
    }
    report(state, game, frames, cpu, raster, fewestAlive, shotName);
}

void report(benchmark::State& state, GameSession& game, std::vector<double>& frames, double cpu, double raster,
            int fewestAlive, const std::string& shotName) {
    double total = 0;
    for (double f : frames) total += f;
    state.counters["p50_ms"] = nearestRankPercentile(frames, 50) * 1000;
    state.counters["p90_ms"] = nearestRankPercentile(frames, 90) * 1000;
    state.counters["p99_ms"] = nearestRankPercentile(frames, 99) * 1000;
    state.counters["fps"] = total > 0 ? static_cast<double>(frames.size()) / total : 0;
    state.counters["scene_draws"] = game.window().sceneStats().drawCalls;
    state.counters["scene_triangles"] = game.window().sceneStats().triangles;
    state.counters["scene_occluded"] = game.window().sceneStats().occluded;
    state.counters["agents"] = Navigation::agentCount();
    state.counters["view_scale"] = game.window().renderScale();
    state.counters["bakes"] = game.window().sceneStats().bakes;
    state.counters["baked_triangles"] = game.window().sceneStats().bakedTriangles;
    state.counters["baked_vertices"] = game.window().sceneStats().bakedVertices;
    state.counters["enemies_alive"] = fewestAlive;
    state.counters["cpu_ms"] = frames.empty() ? 0 : cpu * 1000 / static_cast<double>(frames.size());
    state.counters["raster_ms"] = frames.empty() ? 0 : raster * 1000 / static_cast<double>(frames.size());
    const std::string shots = envOr("CRYPTWAKE_BENCH_SHOTS", "");
    if (!shots.empty()) game.window().screenshot(shots + "/" + shotName + ".png");
}

GameSession* session(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
        return nullptr;
    }
    std::string error;
    GameSession* game = GameSession::get(&error);
    if (game == nullptr) state.SkipWithError(("the game did not start: " + error).c_str());
    return game;
}

/// The session, back in the hall and settled there; none (the benchmark skipped) when it cannot be.
GameSession* hallSession(benchmark::State& state) {
    GameSession* game = session(state);
    if (game == nullptr) return nullptr;
    if (Engine::activeSceneName() != "hall1") Console::execute("goto_hall");
    if (!game->reach("hall1")) {
        state.SkipWithError("the hall never came");
        return nullptr;
    }
    return game;
}

void BM_HallFrame(benchmark::State& state) {
    GameSession* game = hallSession(state);
    if (game == nullptr) return;
    timeFrames(state, *game, "bench-hall1");
}

void BM_TombFloorFrame(benchmark::State& state) {
    GameSession* game = session(state);
    if (game == nullptr) return;
    Console::execute("goto_chapter 1");
    if (!game->reach("1-1")) {
        state.SkipWithError("floor 1-1 never came");
        return;
    }
    const std::string extra = envOr("CRYPTWAKE_BENCH_EXEC", "");
    if (!extra.empty()) {
        Console::execute(extra);
        for (int i = 0; i < 60; ++i) game->frame();
    }
    timeFrames(state, *game, "bench-floor1-1");
}

void BM_FightFrame(benchmark::State& state) {
    GameSession* game = session(state);
    if (game == nullptr) return;
    if (Engine::activeSceneName() != "1-1") {
        Console::execute("goto_chapter 1");
        if (!game->reach("1-1")) {
            state.SkipWithError("floor 1-1 never came");
            return;
        }
    }
    // In the middle room, away from the way up (the crowd would push the player back up it).
    Random::seed(kSeed);  // the same fight whichever scenes ran before
    Console::execute("pos -0.4 0.1 -0.5; god on; spawn 3 " + std::to_string(kFightSpawn));
    for (int i = 0; i < 120; ++i) game->frame();  // they close in and the fight begins
    timeFrames(state, *game, "bench-fight1-1");
}

/// The hall with the item bag open, every kind of item in it and its 84 slots scrolled by the wheel
/// every frame, against the same hall, still, without a panel. Counters: p50_ms and p90_ms with the
/// bag, hall_p50_ms without, ratio (the two medians).
void BM_HallItemBagOpen(benchmark::State& state) {
    GameSession* game = hallSession(state);
    if (game == nullptr) return;
    Console::execute("give items 99");
    for (int i = 0; i < 120; ++i) game->frame();  // the reward banners come and go
    auto timed = [&game] {
        const auto begin = std::chrono::steady_clock::now();
        game->frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    std::vector<double> hall;
    for (int i = 0; i < kFrames / 3; ++i) hall.push_back(timed());
    Console::execute("click btnBag");
    for (int i = 0; i < 30; ++i) game->frame();
    Input::setMousePosition({400, 360});
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        Input::addMouseWheel((frame / 40) % 2 == 0 ? -1.0f : 1.0f);  // down the bag and back up
        frames.push_back(timed());
        ++frame;
    }
    const double withBag = nearestRankPercentile(frames, 50);
    const double without = nearestRankPercentile(hall, 50);
    state.counters["p50_ms"] = withBag * 1000;
    state.counters["p90_ms"] = nearestRankPercentile(frames, 90) * 1000;
    state.counters["hall_p50_ms"] = without * 1000;
    state.counters["ratio"] = without > 0 ? withBag / without : 0;
    const std::string shots = envOr("CRYPTWAKE_BENCH_SHOTS", "");
    if (!shots.empty()) game->window().screenshot(shots + "/bench-item-bag.png");
}

void BM_AutoplayFloorFrame(benchmark::State& state) {
    GameSession* game = session(state);
    if (game == nullptr) return;
    if (Engine::activeSceneName() != "hall1") Console::execute("goto_hall");
    if (!game->reach("hall1")) {
        state.SkipWithError("the hall never came");
        return;
    }
    AutoPlayer::Settings settings;
    settings.chapter = 1;
    settings.keepPlaying = true;
    settings.typeLine = [](const std::string& line) { Console::execute(line); };
    AutoPlayer player(settings);
    auto frame = [&] {
        player.step(1.0f / 55);
        game->frame();
    };
    // To the gate, into the chapter, up to the first fight.
    for (int i = 0; i < 6000 && !(player.fighting() && Engine::activeSceneName() == "1-1"); ++i) frame();
    if (!player.fighting()) {
        state.SkipWithError("autoplay met no enemy on floor 1-1");
        return;
    }
    std::vector<double> frames;
    frames.reserve(kFrames);
    int fewestAlive = enemiesAlive();
    const double cpuBegin = processSeconds();
    const double rasterBegin = rasteriserSeconds();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        frame();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        fewestAlive = std::min(fewestAlive, enemiesAlive());
    }
    state.counters["kills"] = player.kills;
    report(state, *game, frames, processSeconds() - cpuBegin, rasteriserSeconds() - rasterBegin, fewestAlive,
           "bench-autoplay1-1");
}

/// The hall with the fullest bags (25 guns, 25 pets, 48 pieces of equipment), in blocks of 100
/// frames with no panel and 100 with the gun bag, the pet bag (its pet walking on the stand) or
/// the equipment panel open; both measured in the same run, so the ratio holds on a busy machine.
void BM_HallGearPanelFrame(benchmark::State& state) {
    static const char* const panels[] = {"gunbag", "petbag", "equip"};
    const std::string panel = panels[state.range(0)];
    GameSession* game = hallSession(state);
    if (game == nullptr) return;
    Console::execute("gift gun 204 3 25; gift pet 2 3 25; gift equip 101 2 48");
    for (int i = 0; i < 30; ++i) game->frame();
    std::vector<double> hall;
    std::vector<double> open;
    int frame = 0;
    for (auto _ : state) {
        const bool panelShown = (frame / 100) % 2 == 1;
        if (frame % 100 == 0) Console::execute(panelShown ? "panel " + panel : "panel close");
        const auto begin = std::chrono::steady_clock::now();
        game->frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // The first frames of a block build or free the panel's cells: timed, but not counted.
        if (frame % 100 >= 5) (panelShown ? open : hall).push_back(seconds);
        ++frame;
    }
    Console::execute("panel close");
    const double hallMs = nearestRankPercentile(hall, 50) * 1000;
    const double openMs = nearestRankPercentile(open, 50) * 1000;
    state.counters["p50_hall_ms"] = hallMs;
    state.counters["p50_panel_ms"] = openMs;
    state.counters["p99_panel_ms"] = nearestRankPercentile(open, 99) * 1000;
    state.counters["ratio"] = hallMs > 0 ? openMs / hallMs : 0;
}

} // namespace

BENCHMARK(BM_HallGearPanelFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1200);
BENCHMARK(BM_HallFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);
BENCHMARK(BM_TombFloorFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);
BENCHMARK(BM_AutoplayFloorFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);
BENCHMARK(BM_HallItemBagOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames / 3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GameSession::close();
    return 0;
}
