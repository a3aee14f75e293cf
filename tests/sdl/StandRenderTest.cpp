#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "TestSupport.h"
#include "platform/Engine.h"

using namespace platform;
using namespace sdl_test;

namespace {

/// A panel with a stand: the stand camera draws a red box far below the world into its picture,
/// and a widget shows the picture inside the panel.
class StandRenderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        Engine::renderSettings.sky = false;
        Engine::renderSettings.fog = false;
        Engine::renderSettings.ambient = {0.4f, 0.4f, 0.4f};
        addCamera({0, 1, -5}, {0, 0, 0});
        addMesh(MeshShape::Box, {1.5f, 1, 0}, {1, 1, 1}, {0, 0, 1, 1});  // the world: a blue box right of the panel
        stand = addMesh(MeshShape::Box, {0, -500, 3}, {1.5f, 1.5f, 1.5f}, {1, 0, 0, 1});
        addLight(LightType::Point, {0, -499, 1}, {0, 0, 0}, {1, 1, 1}, 1.5f, 6);
        standCamera = addCamera({0, -500, 0}, {0, 0, 0}, "Untagged");
        standCamera->clearFlags = CameraClear::SolidColor;
        standCamera->backgroundColor = {0, 0, 0, 0};
        standCamera->farClipPlane = 20;
        standCamera->targetTexture = "stand";
        standCamera->targetSize = {128, 128};
        canvas = addCanvas();
        canvas->getComponent<Canvas>()->referenceResolution = {640, 360};
        // The panel's backdrop (green), the stand's picture over its left part.
        addImage(canvas, {0, 0}, {160, 180}, {300, 300}, {0, 0.6f, 0, 1});
        GameObject* shown = addWidget(canvas, "Stand", {0, 0}, {110, 180}, {160, 160});
        picture = shown->addComponent<RawImage>();
        picture->texture = "stand";
    }
    GameObject* stand = nullptr;
    Camera* standCamera = nullptr;
    GameObject* canvas = nullptr;
    RawImage* picture = nullptr;
};

} // namespace

TEST_F(StandRenderTest, TheStandDrawsIntoThePanelAndNotOnTheScreen) {
    frame();
    const sdl::Capture c = frame();
    // In the picture's middle: the lit red box, over the panel.
    const glm::vec3 model = meanColor(c, 100, 170, 20, 20);
    EXPECT_GT(model.r, 80);
    EXPECT_LT(model.g, 40);
    // The picture's clear corners let the green panel through.
    const glm::vec3 corner = meanColor(c, 34, 104, 6, 6);
    EXPECT_LT(corner.r, 30);
    EXPECT_GT(corner.g, 100);
    // The main view still shows the world's blue box, and the stand camera did not draw over it.
    const glm::vec3 world = meanColor(c, 403, 170, 20, 20);
    EXPECT_GT(world.b, 60);
    EXPECT_LT(world.r, 30);
}

TEST_F(StandRenderTest, TheStandTurnsAndAHiddenCameraLeavesNothingShown) {
    frame();
    const sdl::Capture before = frame();
    stand->transform().setEulerAngles({0, 40, 0});
    const sdl::Capture after = frame();
    // The turned box shows two faces with different light: the picture changed.
    const glm::vec3 a = meanColor(before, 60, 120, 100, 100);
    const glm::vec3 b = meanColor(after, 60, 120, 100, 100);
    EXPECT_GT(glm::length(a - b), 2.0f);

    standCamera->gameObject().setActive(false);
    frame();
    const sdl::Capture closed = frame();
    // No camera draws the picture: the widget shows nothing, the panel is plain green.
    const glm::vec3 middle = meanColor(closed, 100, 170, 20, 20);
    EXPECT_LT(middle.r, 30);
    EXPECT_GT(middle.g, 100);
}

TEST_F(StandRenderTest, APictureDrawnEveryOtherFrameStaysShownInBetween) {
    standCamera->targetEvery = 2;
    frame();
    frame();
    // Two frames in a row: one of them draws the turned box, the other keeps the picture as it is.
    stand->transform().setEulerAngles({0, 40, 0});
    const glm::vec3 a = meanColor(frame(), 100, 170, 20, 20);
    const glm::vec3 b = meanColor(frame(), 100, 170, 20, 20);
    EXPECT_GT(a.r, 80);  // never the bare panel: the kept picture still shows
    EXPECT_GT(b.r, 80);
    stand->transform().setEulerAngles({0, 0, 0});
    frame();
    const glm::vec3 c = meanColor(frame(), 60, 120, 100, 100);
    stand->transform().setEulerAngles({0, 40, 0});
    frame();
    const glm::vec3 d = meanColor(frame(), 60, 120, 100, 100);
    EXPECT_GT(glm::length(c - d), 2.0f);  // and within two frames it follows the stand
}
