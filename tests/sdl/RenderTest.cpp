#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/Engine.h"

using namespace platform;
using namespace sdl_test;

namespace {

class RenderTest : public WindowTest {
protected:
    int windowWidth() const override { return 1280; }
    int windowHeight() const override { return 720; }
};

/// A courtyard: floor, walls, pillars, a few bodies, two torches, the sun, fog and sky, and a HUD.
void buildLitScene() {
    RenderSettings& rs = Engine::renderSettings;
    rs.fog = true;
    rs.fogColor = {0.55f, 0.6f, 0.65f};
    rs.fogStart = 8;
    rs.fogEnd = 45;
    rs.sky = true;
    rs.ambient = {0.25f, 0.25f, 0.3f};
    addCamera({0, 1.7f, -6}, {8, 0, 0});
    addLight(LightType::Directional, {0, 10, 0}, {50, 30, 0}, {1, 0.95f, 0.85f}, 0.8f);
    addMesh(MeshShape::Plane, {0, 0, 10}, {4, 1, 4}, {0.45f, 0.4f, 0.32f, 1});
    for (int i = 0; i < 6; ++i) {
        const float z = 2.0f + static_cast<float>(i) * 6;
        addMesh(MeshShape::Cylinder, {-4, 1.5f, z}, {0.8f, 1.5f, 0.8f}, {0.7f, 0.68f, 0.62f, 1});
        addMesh(MeshShape::Cylinder, {4, 1.5f, z}, {0.8f, 1.5f, 0.8f}, {0.7f, 0.68f, 0.62f, 1});
    }
    addMesh(MeshShape::Box, {0, 1, 8}, {3, 2, 0.6f}, {0.55f, 0.3f, 0.2f, 1});
    addMesh(MeshShape::Box, {-1.5f, 0.5f, 3}, {1, 1, 1}, {0.3f, 0.5f, 0.8f, 1});
    addMesh(MeshShape::Sphere, {1.5f, 0.6f, 3}, {1.2f, 1.2f, 1.2f}, {0.8f, 0.2f, 0.2f, 1});
    addMesh(MeshShape::Capsule, {2.8f, 1, 5}, {0.8f, 1, 0.8f}, {0.3f, 0.7f, 0.3f, 1});
    for (float x : {-2.0f, 2.0f}) {
        addMesh(MeshShape::Box, {x, 1.2f, 7.6f}, {0.15f, 0.5f, 0.15f}, {0.3f, 0.2f, 0.1f, 1});
        GameObject* flame = addMesh(MeshShape::Sphere, {x, 1.55f, 7.5f}, {0.25f, 0.35f, 0.25f}, {1, 0.7f, 0.2f, 1});
        flame->getComponent<MeshRenderer>()->unlit = true;
        addLight(LightType::Point, {x, 1.6f, 7.2f}, {0, 0, 0}, {1, 0.6f, 0.25f}, 2.0f, 5);
    }

    GameObject* canvas = addCanvas();
    addImage(canvas, {0, 1}, {170, -40}, {300, 28}, {0.1f, 0.1f, 0.1f, 0.7f})->cornerRadius = 8;
    Image* hp = addImage(canvas, {0, 1}, {150, -40}, {260, 20}, {0.85f, 0.15f, 0.15f, 1});
    hp->fillMethod = FillMethod::Horizontal;
    hp->fillAmount = 0.7f;
    Image* ring = addImage(canvas, {0.5f, 0.5f}, {0, 0}, {60, 60}, {1, 1, 1, 0.8f});
    ring->fillMethod = FillMethod::Radial;
    ring->fillAmount = 0.6f;
    ring->cornerRadius = 30;
    addText(canvas, {1, 1}, {-170, -40}, {320, 40}, "Coins <color=#FFD700>1250</color>", 28)->alignment =
        TextAnchor::MiddleRight;
    addText(canvas, {0.5f, 0}, {0, 60}, {900, 50}, "Floor 3 — Этаж 3 — 第三层 — 三階", 30);
}

} // namespace

TEST_F(RenderTest, LitSceneWithHudHasStructure) {
    buildLitScene();
    const sdl::Capture shot = frame();
    ASSERT_TRUE(window->screenshot(outputPath("cryptwake-lit-scene.png")));
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_GT(distinctColors(shot), 400);
    EXPECT_GT(window->sceneStats().drawCalls, 20);

    // The sky: bluer at the top than at the horizon.
    const glm::vec3 top = meanColor(shot, 600, 700, 80, 10);
    EXPECT_GT(top.b, top.r);
    // The health bar is red where filled and the dark back beyond 70 %.
    const glm::vec3 filled = meanColor(shot, 40, 676, 40, 6);
    EXPECT_GT(filled.r, 150);
    EXPECT_LT(filled.g, 80);
    const glm::vec3 beyond = meanColor(shot, 270, 676, 20, 6);
    EXPECT_LT(beyond.r, 100);
}
