#pragma once
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace sdl_test {

/// True when there is an X display to open windows on (the CI runs these under xvfb-run).
bool haveDisplay();

/// A silent window of `width` x `height` over a fresh engine; skips the test without a display.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual int windowWidth() const { return 640; }
    virtual int windowHeight() const { return 360; }
    /// Runs one frame of the engine and draws it; returns what was drawn.
    platform::sdl::Capture frame();

    std::unique_ptr<platform::sdl::SdlFrontEnd> window;
};

// Small builders for scenes made in code.
platform::GameObject* addMesh(platform::MeshShape shape, glm::vec3 position, glm::vec3 scale, glm::vec4 color,
                              int layer = 0);
platform::Camera* addCamera(glm::vec3 position, glm::vec3 eulerDegrees, const std::string& tag = "MainCamera");
platform::Light* addLight(platform::LightType type, glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 color,
                          float intensity, float range = 8);
platform::GameObject* addCanvas();
/// A widget under `parent` anchored at `anchor` (0..1 of the parent), offset and sized in layout units.
platform::GameObject* addWidget(platform::GameObject* parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size);
platform::Image* addImage(platform::GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                          glm::vec4 color);
platform::Text* addText(platform::GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                        const std::string& text, float fontSize, glm::vec4 color = {1, 1, 1, 1});

/// Distinct colours in the capture (quantised to 5 bits a channel).
int distinctColors(const platform::sdl::Capture& capture);
/// The mean colour of a screen rectangle (pixels, origin lower-left), 0..255 per channel.
glm::vec3 meanColor(const platform::sdl::Capture& capture, int x, int y, int width, int height);

/// The start of an `--exec` script for a new player: the logo passes, then the introduction
/// is tapped away (the hall loads a frame later).
inline constexpr const char* PASS_INTRO = "wait 120; click Story; ";

/// Runs the real game in a window with `arguments` (after its binary) and returns what it
/// printed; `exitStatus` receives its exit status (-1 when it could not start).
std::string runGame(const std::string& arguments, int* exitStatus);

/// A PNG file as a capture; empty (0 x 0) when it cannot be read.
platform::sdl::Capture loadPng(const std::string& path);

/// Where test pictures go: $CRYPTWAKE_TEST_OUTPUT or the temp folder.
std::string outputPath(const std::string& name);

} // namespace sdl_test
