// Frame cost of the desktop renderer on scenes shaped like the game's: the hall and a full tomb
// floor, with the HUD, at 1280x720. Needs a display (run under xvfb-run); the figure that matters
// is the median frame time (counter "median_ms").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/sdl/SdlFrontEnd.h"

using namespace platform;

namespace {

GameObject* box(glm::vec3 position, glm::vec3 size, glm::vec4 color, MeshShape shape = MeshShape::Box) {
    GameObject* o = Engine::create("part");
    o->transform().localPosition = position;
    o->transform().localScale = size;
    MeshRenderer* r = o->addComponent<MeshRenderer>();
    r->mesh = shape;
    r->color = color;
    return o;
}

void torch(glm::vec3 at) {
    box(at, {0.12f, 0.5f, 0.12f}, {0.3f, 0.2f, 0.1f, 1});
    box(at + glm::vec3(0, 0.35f, 0), {0.22f, 0.32f, 0.22f}, {1, 0.65f, 0.2f, 1}, MeshShape::Sphere)
        ->getComponent<MeshRenderer>()
        ->unlit = true;
    GameObject* l = Engine::create("torch light");
    l->transform().localPosition = at + glm::vec3(0, 0.5f, 0);
    Light* light = l->addComponent<Light>();
    light->type = LightType::Point;
    light->color = {1, 0.6f, 0.3f};
    light->intensity = 1.6f;
    light->range = 7;
}

void enemy(glm::vec3 at) {
    GameObject* body = box(at + glm::vec3(0, 0.7f, 0), {0.8f, 1.4f, 0.5f}, {0.35f, 0.45f, 0.3f, 1});
    body->tag = "enemy";
    box(at + glm::vec3(0, 1.65f, 0), {0.5f, 0.5f, 0.5f}, {0.5f, 0.6f, 0.45f, 1}, MeshShape::Sphere)->tag = "head";
}

Image* widget(GameObject* canvas, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    auto o = std::make_unique<GameObject>("widget");
    RectTransform* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    Image* image = o->addComponent<Image>();
    image->color = color;
    canvas->adoptChild(std::move(o));
    return image;
}

Text* label(GameObject* canvas, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const std::string& text,
            float fontSize) {
    auto o = std::make_unique<GameObject>("label");
    RectTransform* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    Text* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    canvas->adoptChild(std::move(o));
    return t;
}

/// The fight HUD: bars, joystick, fire button, item slots, read-outs, radar, aim ring.
void hud() {
    GameObject* canvas = Engine::create("HUD");
    canvas->addComponent<Canvas>();
    widget(canvas, {0, 1}, {170, -30}, {300, 26}, {0, 0, 0, 0.6f})->cornerRadius = 8;
    Image* hp = widget(canvas, {0, 1}, {160, -30}, {280, 18}, {0.85f, 0.15f, 0.15f, 1});
    hp->fillMethod = FillMethod::Horizontal;
    hp->fillAmount = 0.65f;
    Image* xp = widget(canvas, {0, 1}, {160, -56}, {280, 8}, {0.3f, 0.6f, 1, 1});
    xp->fillMethod = FillMethod::Horizontal;
    xp->fillAmount = 0.4f;
    label(canvas, {0, 1}, {160, -80}, {300, 30}, "Lv 12  <color=#FFD700>Coins 12500</color>", 22);
    label(canvas, {1, 1}, {-150, -30}, {280, 30}, "<color=#66CCFF>Diamonds 85</color>", 22);
    label(canvas, {0.5f, 1}, {0, -30}, {400, 36}, "Tomb 3 - Floor 7", 28);
    widget(canvas, {0, 0}, {150, 150}, {200, 200}, {1, 1, 1, 0.25f})->cornerRadius = 100;
    widget(canvas, {0, 0}, {150, 150}, {80, 80}, {1, 1, 1, 0.5f})->cornerRadius = 40;
    widget(canvas, {1, 0}, {-140, 140}, {150, 150}, {0.9f, 0.3f, 0.2f, 0.7f})->cornerRadius = 75;
    label(canvas, {1, 0}, {-140, 140}, {150, 40}, "FIRE", 30);
    for (int i = 0; i < 4; ++i) {
        widget(canvas, {1, 0}, {-340.0f - static_cast<float>(i) * 90, 60}, {76, 76}, {0.1f, 0.1f, 0.1f, 0.7f})
            ->cornerRadius = 10;
        std::string count = "x";
        count += std::to_string(i + 2);
        label(canvas, {1, 0}, {-320.0f - static_cast<float>(i) * 90, 35}, {40, 24}, count, 18);
    }
    Image* radar = widget(canvas, {1, 1}, {-100, -130}, {150, 150}, {0.1f, 0.2f, 0.1f, 0.6f});
    radar->cornerRadius = 75;
    Image* ring = widget(canvas, {0.5f, 0.5f}, {0, 0}, {56, 56}, {1, 1, 1, 0.7f});
    ring->fillMethod = FillMethod::Radial;
    ring->fillAmount = 0.7f;
    ring->cornerRadius = 28;
    widget(canvas, {0.5f, 0.5f}, {0, 0}, {6, 6}, {1, 0.2f, 0.2f, 1});
    label(canvas, {0.5f, 0.5f}, {0, 60}, {300, 30}, "Zombie  <color=#FF4040>12.5 m</color>", 20);
}

/// A tomb floor: nine rooms with doors, pillars and crates (about 200 boxes), 20 torches,
/// 30 enemies (body box and head sphere), fog to a view distance of 25.
Camera* buildFloor() {
    RenderSettings& rs = Engine::renderSettings;
    rs.sky = false;
    rs.fog = true;
    rs.fogColor = {0.04f, 0.04f, 0.06f};
    rs.fogStart = 4;
    rs.fogEnd = 24;
    rs.ambient = {0.22f, 0.2f, 0.24f};
    const glm::vec4 stone{0.5f, 0.47f, 0.42f, 1};
    const glm::vec4 floorColor{0.35f, 0.32f, 0.28f, 1};
    int torches = 0;
    int enemies = 0;
    for (int rx = 0; rx < 3; ++rx) {
        for (int rz = 0; rz < 3; ++rz) {
            const glm::vec3 c(static_cast<float>(rx) * 12, 0, static_cast<float>(rz) * 12);
            box(c + glm::vec3(0, -0.1f, 0), {12, 0.2f, 12}, floorColor);
            box(c + glm::vec3(0, 4.1f, 0), {12, 0.2f, 12}, stone * 0.7f);
            // Walls with a door in the middle of each: two segments per side.
            for (float side : {-1.0f, 1.0f}) {
                box(c + glm::vec3(side * 6, 2, -3.5f), {0.4f, 4, 5}, stone);
                box(c + glm::vec3(side * 6, 2, 3.5f), {0.4f, 4, 5}, stone);
                box(c + glm::vec3(-3.5f, 2, side * 6), {5, 4, 0.4f}, stone);
                box(c + glm::vec3(3.5f, 2, side * 6), {5, 4, 0.4f}, stone);
            }
            for (float px : {-3.0f, 3.0f}) {
                for (float pz : {-3.0f, 3.0f}) box(c + glm::vec3(px, 2, pz), {0.7f, 4, 0.7f}, stone * 1.1f);
            }
            for (int k = 0; k < 6; ++k) {
                const float a = static_cast<float>(k) * 1.05f + static_cast<float>(rx + rz);
                box(c + glm::vec3(std::cos(a) * 4.5f, 0.4f, std::sin(a) * 4.5f), {0.8f, 0.8f, 0.8f},
                    {0.45f, 0.3f, 0.18f, 1});
            }
            for (int t = 0; t < 3 && torches < 20; ++t, ++torches) {
                torch(c + glm::vec3(-5.5f + static_cast<float>(t) * 5.5f, 1.6f, 5.6f));
            }
            for (int e = 0; e < 4 && enemies < 30; ++e, ++enemies) {
                enemy(c + glm::vec3(-2 + static_cast<float>(e % 2) * 4, 0, -2 + static_cast<float>(e / 2) * 4));
            }
        }
    }
    for (; enemies < 30; ++enemies) enemy({12, 0, 12.0f + static_cast<float>(enemies % 3)});
    hud();
    GameObject* eye = Engine::create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().localPosition = {12, 1.7f, -4};
    Camera* camera = eye->addComponent<Camera>();
    camera->farClipPlane = 25;
    return camera;
}

/// The hall: a wide open court with columns, the tomb gate, shops, three characters, sky and sun.
Camera* buildHall() {
    RenderSettings& rs = Engine::renderSettings;
    rs.sky = true;
    rs.fog = true;
    rs.fogColor = {0.6f, 0.65f, 0.7f};
    rs.fogStart = 15;
    rs.fogEnd = 45;
    box({0, -0.1f, 0}, {40, 0.2f, 40}, {0.45f, 0.42f, 0.35f, 1});
    for (int i = 0; i < 8; ++i) {
        const float z = -14.0f + static_cast<float>(i) * 4;
        box({-10, 3, z}, {1, 6, 1}, {0.75f, 0.72f, 0.65f, 1}, MeshShape::Cylinder);
        box({10, 3, z}, {1, 6, 1}, {0.75f, 0.72f, 0.65f, 1}, MeshShape::Cylinder);
    }
    box({0, 3, 16}, {8, 6, 1}, {0.3f, 0.28f, 0.26f, 1});
    box({0, 2, 15.4f}, {3, 4, 0.2f}, {0.05f, 0.05f, 0.08f, 1});
    for (int s = 0; s < 3; ++s) {
        const float x = -6.0f + static_cast<float>(s) * 6;
        box({x, 0.6f, 8}, {3, 1.2f, 1.2f}, {0.5f, 0.35f, 0.2f, 1});
        box({x, 1.0f, 9.5f}, {0.8f, 1, 0.8f}, {0.3f + 0.2f * static_cast<float>(s), 0.3f, 0.6f, 1}, MeshShape::Capsule);
        box({x, 2.4f, 9.5f}, {0.5f, 0.5f, 0.5f}, {0.9f, 0.75f, 0.6f, 1}, MeshShape::Sphere);
    }
    for (int t = 0; t < 6; ++t) torch({-9.0f + static_cast<float>(t % 2) * 18, 1.5f, -10.0f + static_cast<float>(t / 2) * 10});
    GameObject* sun = Engine::create("sun");
    sun->transform().setLocalEulerAngles({50, 30, 0});
    Light* l = sun->addComponent<Light>();
    l->type = LightType::Directional;
    l->color = {1, 0.95f, 0.85f};
    l->intensity = 0.8f;
    hud();
    GameObject* eye = Engine::create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().localPosition = {0, 1.7f, -12};
    Camera* camera = eye->addComponent<Camera>();
    camera->farClipPlane = 45;
    return camera;
}

/// Opens the window, builds the scene and times whole frames: engine step, draw, swap.
void runFrames(benchmark::State& state, Camera* (*build)(), const char* name) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
        return;
    }
    Engine::shutdown();
    registerEngineComponents();
    Log::setQuiet(true);
    sdl::SdlFrontEnd window;
    window.useAudio = false;
    std::string error;
    if (!window.open(WindowOptions{}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Camera* camera = build();
    Time::targetFrameRate = 55;
    const glm::vec3 start = camera->transform().localPosition;
    std::vector<double> frames;
    long frame = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        // Look around a little so culling and lighting change from frame to frame.
        const float yaw = 25.0f * std::sin(static_cast<float>(frame) * 0.05f);
        camera->transform().setLocalEulerAngles({5, yaw, 0});
        camera->transform().localPosition = start;
        window.pumpEvents();
        Engine::frame(1.0f / 55);
        window.render();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        ++frame;
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        const double median = frames[frames.size() / 2];
        state.counters["median_ms"] = median * 1000;
        state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)] * 1000;
        state.counters["fps_at_median"] = 1.0 / median;
    }
    state.counters["scene_draws"] = window.sceneStats().drawCalls;
    // To look at what was timed: CRYPTWAKE_BENCH_SHOTS=folder writes the last frame there.
    if (const char* shots = std::getenv("CRYPTWAKE_BENCH_SHOTS"); shots != nullptr && *shots != '\0') {
        window.screenshot(std::string(shots) + "/" + name + ".png");
    }
    state.counters["culled"] = window.sceneStats().culled;
    Engine::shutdown();
}

void BM_HallFrame(benchmark::State& state) { runFrames(state, buildHall, "bench-hall"); }
void BM_TombFloorFrame(benchmark::State& state) { runFrames(state, buildFloor, "bench-floor"); }

} // namespace

BENCHMARK(BM_HallFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_TombFloorFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

BENCHMARK_MAIN();
