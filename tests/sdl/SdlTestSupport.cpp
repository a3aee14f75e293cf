/*
 * Gives the window tests a fresh engine with a real window, builders that fill a scene in code,
 * and ways to measure what was drawn. A test builds its scene after SetUp, calls frame() for a
 * capture and passes that to the colour helpers. The builders return plain pointers to objects
 * held elsewhere, so a test must not delete them. One more helper runs the game's binary as a
 * separate process.
 */
#include "SdlTestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stb_image.h>
#include <sys/wait.h>

#include "TestSupport.h"
#include "platform/Device.h"
#include "platform/Engine.h"

using namespace platform;

namespace sdl_test {

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The skip and the failed assertion both return from here at once, and GoogleTest still calls
// TearDown after either, so TearDown has to cope with a window that is null or did not open.
void WindowTest::SetUp() {
    if (!haveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    testing_support::resetEngine();
    window = std::make_unique<sdl::SdlFrontEnd>();
    window->useAudio = false;
    WindowOptions options;
    options.width = windowWidth();
    options.height = windowHeight();
    // The tests share one display: another test's window taking the focus must not pause this one.
    options.pauseWhenUnfocused = false;
    std::string error;
    ASSERT_TRUE(window->open(options, &error)) << error;
}

// The window goes first, while the engine it was opened over is still up. The console view is a
// global that outlives both, so it is put back to its defaults for the next test.
void WindowTest::TearDown() {
    window.reset();
    Engine::shutdown();
    ConsoleView::get() = ConsoleView{};
}

// Events come before the step so that input queued by the test counts in this very frame. The step
// is a fixed 1/60 s, whatever time really passed.
sdl::Capture WindowTest::frame() {
    window->pumpEvents();
    Engine::frame(1.0f / 60);
    window->render();
    return window->capture();
}

GameObject* addMesh(MeshShape shape, glm::vec3 position, glm::vec3 scale, glm::vec4 color, int layer) {
    GameObject* o = Engine::create("mesh");
    o->layer = layer;
    o->transform().localPosition = position;
    o->transform().localScale = scale;
    MeshRenderer* r = o->addComponent<MeshRenderer>();
    r->mesh = shape;
    r->color = color;
    return o;
}

Camera* addCamera(glm::vec3 position, glm::vec3 eulerDegrees, const std::string& tag) {
    GameObject* o = Engine::create("camera");
    o->tag = tag;
    o->transform().localPosition = position;
    o->transform().setLocalEulerAngles(eulerDegrees);
    return o->addComponent<Camera>();
}

Light* addLight(LightType type, glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 color, float intensity,
                float range) {
    GameObject* o = Engine::create("light");
    o->transform().localPosition = position;
    o->transform().setLocalEulerAngles(eulerDegrees);
    Light* l = o->addComponent<Light>();
    l->type = type;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    return l;
}

GameObject* addCanvas() {
    GameObject* o = Engine::create("canvas");
    o->addComponent<Canvas>();
    return o;
}

// Unlike the other builders this makes the object itself, finishes its layout and only then hands
// ownership to `parent`.
GameObject* addWidget(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size) {
    auto owned = std::make_unique<GameObject>(name);
    RectTransform* rt = owned->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return parent->adoptChild(std::move(owned));
}

Image* addImage(GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    Image* image = addWidget(parent, "image", anchor, position, size)->addComponent<Image>();
    image->color = color;
    return image;
}

Text* addText(GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const std::string& text,
              float fontSize, glm::vec4 color) {
    Text* t = addWidget(parent, "text", anchor, position, size)->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

// Packs the top five bits of each channel into 15 bits and ignores alpha. Red 8 and red 15 both
// shift to 1 and count as one colour; red 16 shifts to 2 and is another.
int distinctColors(const sdl::Capture& c) {
    std::set<int> seen;
    for (size_t i = 0; i + 3 < c.rgba.size(); i += 4) {
        seen.insert((c.rgba[i] >> 3) << 10 | (c.rgba[i + 1] >> 3) << 5 | (c.rgba[i + 2] >> 3));
    }
    return static_cast<int>(seen.size());
}

// An empty rectangle gives black rather than a division by zero.
glm::vec3 meanColor(const sdl::Capture& c, int x, int y, int width, int height) {
    glm::dvec3 sum(0);
    int n = 0;
    for (int py = y; py < y + height; ++py) {
        for (int px = x; px < x + width; ++px) {
            const auto p = c.atScreenPoint(px, py);
            sum += glm::dvec3(p[0], p[1], p[2]);
            ++n;
        }
    }
    return n > 0 ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(0);
}

std::string outputPath(const std::string& name) {
    const char* dir = std::getenv("CRYPTWAKE_TEST_OUTPUT");
    const std::filesystem::path base = dir != nullptr && *dir != '\0' ? std::filesystem::path(dir)
                                                                       : std::filesystem::temp_directory_path();
    // With an error code the call does not throw; the path is returned even when the folder could
    // not be made.
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    return (base / name).string();
}

platform::sdl::Capture loadPng(const std::string& path) {
    platform::sdl::Capture c;
    int channels = 0;
    // The last argument makes stb_image deliver four bytes a pixel whatever the file holds, so a 2
    // x 3 picture fills 24 bytes; `channels` only receives the file's own count.
    unsigned char* pixels = stbi_load(path.c_str(), &c.width, &c.height, &channels, 4);
    if (pixels == nullptr) return {};
    c.rgba.assign(pixels, pixels + static_cast<size_t>(c.width) * c.height * 4);
    stbi_image_free(pixels);
    return c;
}

// The arguments are joined on as plain text, so the caller supplies any quoting they need.
std::string runGame(const std::string& arguments, int* exitStatus) {
    // Other tests' windows on the same display take the focus; the run must not pause for them.
    const testing_support::CommandRun r =
        testing_support::runCommand(std::string(CRYPTWAKE_TEST_BINARY) + " --run-unfocused " + arguments);
    *exitStatus = r.exitCode;
    return r.output;
}

} // namespace sdl_test
