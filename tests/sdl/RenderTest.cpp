#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <tuple>
#include <vector>

#include "SdlTestSupport.h"
#include "TestSupport.h"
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
    EXPECT_GT(window->sceneStats().meshesDrawn, 20);
    EXPECT_LT(window->sceneStats().drawCalls, window->sceneStats().meshesDrawn) << "alike meshes share draws";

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

namespace {

/// Pure colours: nothing lit, no fog, a black background unless a test says otherwise.
class SceneTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        Engine::renderSettings.sky = false;
        Engine::renderSettings.fog = false;
        camera = addCamera({0, 0, 0}, {0, 0, 0});
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    static GameObject* unlitBox(glm::vec3 position, glm::vec3 scale, glm::vec4 color, int layer = 0) {
        GameObject* o = addMesh(MeshShape::Box, position, scale, color, layer);
        o->getComponent<MeshRenderer>()->unlit = true;
        return o;
    }
    /// The colour drawn where `world` lands on the screen.
    glm::vec3 colorAt(const sdl::Capture& shot, glm::vec3 world) const {
        const glm::vec3 p = camera->worldToScreenPoint(world);
        return meanColor(shot, static_cast<int>(p.x) - 1, static_cast<int>(p.y) - 1, 3, 3);
    }
    Camera* camera = nullptr;
};

void expectColor(glm::vec3 actual, glm::vec3 expected255, const std::string& what, float tolerance = 3) {
    EXPECT_NEAR(actual.r, expected255.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected255.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected255.b, tolerance) << what;
}

} // namespace

// The picture must agree with the camera's rays: what the engine calls right is drawn on the right.
TEST_F(SceneTest, DrawnWhereTheCameraProjectsIt) {
    unlitBox({2, 1, 8}, {1, 1, 1}, {1, 0, 0, 1});
    unlitBox({-2, -1, 8}, {1, 1, 1}, {0, 0, 1, 1});
    const sdl::Capture shot = frame();
    const glm::vec3 right = camera->worldToScreenPoint({2, 1, 8});
    EXPECT_GT(right.x, 320);
    EXPECT_GT(right.y, 180);
    expectColor(colorAt(shot, {2, 1, 8}), {255, 0, 0}, "red box up and to the right");
    expectColor(colorAt(shot, {-2, -1, 8}), {0, 0, 255}, "blue box down and to the left");
    expectColor(colorAt(shot, {-2, 1, 8}), {0, 0, 0}, "nothing at the mirror image");
    // And a ray through the red pixels finds the red box.
    const Ray ray = camera->screenPointToRay({right.x, right.y});
    EXPECT_NEAR(glm::length(ray.at(glm::length(glm::vec3(2, 1, 8))) - glm::vec3(2, 1, 8)), 0, 0.1f);
}

// The screen has no depth buffer of its own: the view's buffer must hide what is behind at
// every scale, whatever order the boxes are drawn in, and come up to the screen unchanged.
TEST_F(SceneTest, NearerBoxesHideFartherOnesAtEveryViewScale) {
    unlitBox({-1, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});     // near, made first
    unlitBox({0, 0, 9}, {8, 4, 1}, {0, 0, 1, 1});      // a far wall behind both
    unlitBox({1, 0, 5}, {1, 1, 1}, {0, 1, 0, 1});      // near, made last
    for (float scale : {1.0f, 0.5f, 0.75f}) {
        window->setRenderScale(scale);
        const sdl::Capture shot = frame();
        const std::string at = "at view scale " + std::to_string(scale);
        expectColor(colorAt(shot, {-1, 0, 5}), {255, 0, 0}, "red box in front of the wall " + at, 0);
        expectColor(colorAt(shot, {1, 0, 5}), {0, 255, 0}, "green box in front of the wall " + at, 0);
        expectColor(colorAt(shot, {0, 1.5f, 9}), {0, 0, 255}, "the wall around them " + at, 0);
    }
}

TEST_F(SceneTest, HiddenAndParentedObjectsFollowTheHierarchy) {
    GameObject* parent = unlitBox({0, 0, 10}, {1, 1, 1}, {0, 1, 0, 1});
    auto child = std::make_unique<GameObject>("child");
    child->transform().localPosition = {3, 0, 0};
    child->addComponent<MeshRenderer>()->unlit = true;
    child->getComponent<MeshRenderer>()->color = {1, 1, 0, 1};
    parent->adoptChild(std::move(child));
    parent->transform().localPosition = {-1, 0, 10};

    sdl::Capture shot = frame();
    expectColor(colorAt(shot, {-1, 0, 10}), {0, 255, 0}, "parent");
    expectColor(colorAt(shot, {2, 0, 10}), {255, 255, 0}, "child placed by its parent's matrix");
    parent->setActive(false);
    shot = frame();
    expectColor(colorAt(shot, {2, 0, 10}), {0, 0, 0}, "child of a hidden parent");
    parent->setActive(true);
    parent->getComponent<MeshRenderer>()->setEnabled(false);
    shot = frame();
    expectColor(colorAt(shot, {-1, 0, 10}), {0, 0, 0}, "disabled renderer");
    expectColor(colorAt(shot, {2, 0, 10}), {255, 255, 0}, "its child still drawn");
}

// The gun camera: its own layer, drawn after a depth clear, so it shows even inside a wall.
TEST_F(SceneTest, DepthOnlyCameraDrawsItsLayerOverTheWorld) {
    constexpr int kGunLayer = 8;
    camera->cullingMask = ~(1u << kGunLayer);
    unlitBox({0, 0, 3}, {20, 20, 1}, {0, 0, 1, 1});                  // a wall close by
    unlitBox({0, 0, 6}, {1, 1, 1}, {1, 0, 0, 1}, kGunLayer);          // behind it, gun layer
    sdl::Capture shot = frame();
    expectColor(colorAt(shot, {0, 0, 6}), {0, 0, 255}, "main camera does not draw the gun layer");
    EXPECT_GT(window->sceneStats().culled, 0);

    Camera* gun = addCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    gun->clearFlags = CameraClear::DepthOnly;
    gun->depth = 1;
    gun->cullingMask = 1u << kGunLayer;
    shot = frame();
    expectColor(colorAt(shot, {0, 0, 6}), {255, 0, 0}, "gun camera over the wall");
    expectColor(colorAt(shot, {3, 3, 6}), {0, 0, 255}, "the wall elsewhere");
}

TEST_F(SceneTest, ScreenEffectsGreyAndTintWhatTheCameraDrew) {
    unlitBox({0, 0, 5}, {2, 2, 1}, {1, 0, 0, 1});
    struct Case {
        bool grayscale;
        glm::vec4 tint;
        glm::vec3 box;         // expected colour of the red box
        glm::vec3 background;  // of the black clear
    };
    const Case cases[] = {
        {false, {1, 1, 1, 0}, {255, 0, 0}, {0, 0, 0}},
        {true, {1, 1, 1, 0}, {76, 76, 76}, {0, 0, 0}},
        {false, {0, 0, 1, 0.5f}, {127, 0, 127}, {0, 0, 127}},
        {true, {1, 0, 0, 0.25f}, {121, 57, 57}, {64, 0, 0}},
    };
    for (const Case& c : cases) {
        camera->grayscale = c.grayscale;
        camera->tint = c.tint;
        const sdl::Capture shot = frame();
        const std::string what = std::string(c.grayscale ? "grey" : "colour") + " tint " + std::to_string(c.tint.a);
        expectColor(colorAt(shot, {0, 0, 5}), c.box, what + " box", 2);
        expectColor(meanColor(shot, 5, 5, 4, 4), c.background, what + " background", 2);
    }
}

TEST_F(SceneTest, ClearsWithSkyFogOrBackground) {
    RenderSettings& rs = Engine::renderSettings;
    rs.skyTop = {0, 0, 1};
    rs.skyBottom = {1, 1, 1};
    rs.fogColor = {0.2f, 0.4f, 0.6f};
    camera->backgroundColor = {0.5f, 0, 0, 1};

    camera->clearFlags = CameraClear::Sky;
    rs.sky = true;
    sdl::Capture shot = frame();
    const glm::vec3 top = meanColor(shot, 300, 350, 40, 8);
    const glm::vec3 horizon = meanColor(shot, 300, 178, 40, 4);
    EXPECT_GT(top.b - top.r, horizon.b - horizon.r) << "sky bluer overhead";
    EXPECT_GT(horizon.r, 200) << "sky pale at the horizon";

    rs.sky = false;
    rs.fog = true;
    shot = frame();
    expectColor(meanColor(shot, 10, 10, 4, 4), {51, 102, 153}, "no sky, fog: the fog's colour");
    rs.fog = false;
    shot = frame();
    expectColor(meanColor(shot, 10, 10, 4, 4), {127, 0, 0}, "no sky, no fog: the camera's background");
    camera->clearFlags = CameraClear::SolidColor;
    rs.sky = true;
    shot = frame();
    expectColor(meanColor(shot, 10, 10, 4, 4), {127, 0, 0}, "solid colour");
}

TEST_F(SceneTest, FogThickensWithDistanceAndEndsAtTheViewDistance) {
    RenderSettings fog;
    fog.sky = false;
    fog.fog = true;
    fog.fogColor = {0, 0, 0};
    fog.fogStart = 10;
    fog.fogEnd = 30;
    struct Case {
        float distance;
        float far;
        float brightness;  // 0..255 of a white box seen through the fog
    };
    const Case cases[] = {
        {5, 100, 255},   // before the fog starts
        {20, 100, 127},  // halfway
        {20, 25, 85},    // the view distance pulls the fog's end in: (25 - 20) / (25 - 10)
        {40, 100, 0},    // past the end: fog only
    };
    for (const Case& c : cases) {
        Engine::shutdown();
        testing_support::resetEngine();
        Engine::renderSettings = fog;
        camera = addCamera({0, 0, 0}, {0, 0, 0});
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = {1, 0, 1, 1};
        camera->farClipPlane = c.far;
        unlitBox({0, 0, c.distance}, {4, 4, 0.1f}, {1, 1, 1, 1});
        const sdl::Capture shot = frame();
        const glm::vec3 seen = colorAt(shot, {0, 0, c.distance});
        EXPECT_NEAR(seen.r, c.brightness, 3) << "box at " << c.distance << " far " << c.far;
    }
    // Beyond the far plane nothing is drawn: the background shows.
    Engine::shutdown();
    testing_support::resetEngine();
    camera = addCamera({0, 0, 0}, {0, 0, 0});
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {1, 0, 1, 1};
    camera->farClipPlane = 20;
    unlitBox({0, 0, 25}, {4, 4, 0.1f}, {1, 1, 1, 1});
    expectColor(colorAt(frame(), {0, 0, 25}), {255, 0, 255}, "past the view distance");
}

// Fog, grey and unlit glow are compiled into separate shader variants, for moving and baked meshes,
// with and without lights that move: each variant must still fog what lies beyond (flash and all),
// grey every colour and leave glow unlit.
TEST_F(SceneTest, FogGreyAndGlowHoldInEveryShaderVariant) {
    for (const bool fog : {false, true}) {
        for (const bool grey : {false, true}) {
            for (const bool baked : {false, true}) {
                Engine::shutdown();
                testing_support::resetEngine();
                RenderSettings& rs = Engine::renderSettings;
                rs.sky = false;
                rs.fog = fog;
                rs.fogColor = {0, 0, 1};
                rs.fogStart = 10;
                rs.fogEnd = 30;
                rs.ambient = {0.3f, 0.3f, 0.3f};
                camera = addCamera({0, 0, 0}, {0, 0, 0});
                camera->clearFlags = CameraClear::SolidColor;
                camera->backgroundColor = {0, 0, 0, 1};
                camera->grayscale = grey;
                unlitBox({-2, 0, 5}, {1, 1, 1}, {0.5f, 0.5f, 0, 1});
                addMesh(MeshShape::Box, {0, 0, 5}, {1, 1, 1}, {1, 1, 1, 1});
                addMesh(MeshShape::Box, {8, 0, 40}, {2, 2, 2}, {1, 1, 1, 1});
                addMesh(MeshShape::Box, {-8, 0, 40}, {2, 2, 2}, {1, 1, 1, 1});  // no flash near
                // Flashes, each reaching one box only: white at the glow and the far box, red at the near box.
                Light* flashes[] = {addLight(LightType::Point, {-2, 0, 4}, {0, 0, 0}, {1, 1, 1}, 2, 1.2f),
                                    addLight(LightType::Point, {0, 0, 4}, {0, 0, 0}, {1, 0, 0}, 2, 1.2f),
                                    addLight(LightType::Point, {8, 0, 38.5f}, {0, 0, 0}, {1, 1, 1}, 2, 1.2f)};
                // They flicker, so they stay lights that move, lit per pixel.
                auto flicker = [&flashes](int i) {
                    for (Light* l : flashes) l->transform().localPosition.y = (i % 2 == 0) ? 0.001f : -0.001f;
                };
                int frames = baked ? sdl::SceneRenderer::kSettleFrames + 3 : 1;
                sdl::Capture shot;
                for (int i = 0; i < frames; ++i) {
                    flicker(i);
                    shot = frame();
                }
                const std::string what = std::string(fog ? "fog" : "no fog") + (grey ? ", grey" : ", colour") +
                                         (baked ? ", baked" : ", moving");
                ASSERT_EQ(window->sceneStats().bakedMeshes, baked ? 4 : 0) << what;

                expectColor(colorAt(shot, {-2, 0, 4.5f}), grey ? glm::vec3(113) : glm::vec3(127, 127, 0),
                            what + ": the glow keeps its colour, whatever light is near");
                const glm::vec3 lit = colorAt(shot, {0, 0, 4.5f});
                if (grey) {
                    expectColor(lit, glm::vec3(lit.g), what + ": the flash greyed too");
                    EXPECT_GT(lit.g, 0.3f * 255 + 10) << what << ": the flash still lights";
                } else {
                    EXPECT_GT(lit.r, lit.g + 40) << what << ": the red flash lights the near box";
                }
                const glm::vec3 far = colorAt(shot, {8, 0, 39});
                const glm::vec3 dark = colorAt(shot, {-8, 0, 39});
                if (fog) {
                    const glm::vec3 fogSeen = grey ? glm::vec3(29) : glm::vec3(0, 0, 255);
                    expectColor(far, fogSeen, what + ": past the fog's end only fog shows, flash and all");
                    expectColor(dark, fogSeen, what + ": past the fog's end only fog shows");
                } else {
                    EXPECT_GT(far.g, dark.g + 60) << what << ": the far box lit by its flash";
                    expectColor(dark, glm::vec3(76), what + ": ambient only");
                }
            }
        }
    }
}

// Fog per vertex would be wrong across a big face: a wide wall, moving or baked, is fogged by each
// pixel's own distance.
TEST_F(SceneTest, AWideWallIsFoggedByEachPixelsDistance) {
    RenderSettings& rs = Engine::renderSettings;
    rs.fog = true;
    rs.fogColor = {0, 0, 0};
    rs.fogStart = 10;
    rs.fogEnd = 30;
    unlitBox({0, 0, 12.05f}, {40, 4, 0.1f}, {1, 1, 1, 1});  // its face 12 m away
    sdl::Capture shot = frame();
    for (int pass = 0; pass < 2; ++pass) {
        const char* what = pass == 0 ? "moving" : "baked";
        EXPECT_NEAR(colorAt(shot, {0, 0, 12}).r, (30 - 12) / 20.0f * 255, 4) << what << ": before the camera";
        EXPECT_NEAR(colorAt(shot, {6, 0, 12}).r, (30 - std::sqrt(12 * 12 + 6 * 6.0f)) / 20 * 255, 4)
            << what << ": off to the side";
        for (int i = 0; i < sdl::SceneRenderer::kSettleFrames + 2; ++i) shot = frame();
        ASSERT_EQ(window->sceneStats().bakedMeshes, 1);
    }
}

// Round meshes take coarser cuts as they shrink on the screen; at every size the outline stays
// within the renderer's bound of the true circle (on the mean about two thirds of the worst).
TEST_F(SceneTest, RoundMeshesKeepTheirOutlineWithinTheBoundAtEverySize) {
    window->setRenderScale(1);
    GameObject* ball = addMesh(MeshShape::Sphere, {0, 0, 5}, {1, 1, 1}, {1, 1, 1, 1});
    ball->getComponent<MeshRenderer>()->unlit = true;
    const float focal = 360 * 0.5f / std::tan(glm::radians(30.0f));  // pixels a unit spans one unit away
    int firstTriangles = 0;
    int lastTriangles = 1 << 30;
    for (const float across : {150.0f, 104.0f, 90.0f, 60.0f, 41.0f, 26.0f, 20.0f, 14.0f, 9.0f}) {
        const float distance = focal / across;  // the unit sphere is 1 across
        ball->transform().localPosition = {0, 0, distance};
        const sdl::Capture shot = frame();
        int covered = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) covered += shot.at(x, y)[0] > 127 ? 1 : 0;
        }
        const float radius = focal * 0.5f / std::sqrt(distance * distance - 0.25f);
        const float pi = 3.14159265f;
        // The mean gap between the true circle and the drawn outline, in pixels.
        const float stray = (pi * radius * radius - static_cast<float>(covered)) / (2 * pi * radius);
        EXPECT_LT(std::fabs(stray), 0.8f * sdl::SceneRenderer::kOutlineStrayPixels) << across << " px across";
        const int triangles = window->sceneStats().triangles;
        EXPECT_LE(triangles, lastTriangles) << across << " px across: no finer than when bigger";
        if (firstTriangles == 0) firstTriangles = triangles;
        lastTriangles = triangles;
    }
    EXPECT_LT(lastTriangles * 6, firstTriangles) << "a speck far off takes a small part of the close-up's triangles";
}

TEST_F(SceneTest, LightsAndTintShadeLitMeshes) {
    Engine::renderSettings.ambient = {0.2f, 0.2f, 0.2f};
    camera->transform().setLocalEulerAngles({90, 0, 0});  // looking straight down
    camera->transform().localPosition = {0, 10, 0};
    addMesh(MeshShape::Plane, {0, 0, 0}, {2, 1, 2}, {1, 1, 1, 1});
    Light* torch = addLight(LightType::Point, {3, 1, 0}, {0, 0, 0}, {1, 0.5f, 0}, 1, 4);
    sdl::Capture shot = frame();
    const glm::vec3 under = colorAt(shot, {3, 0, 0});
    const glm::vec3 far = colorAt(shot, {-6, 0, 0});
    expectColor(far, {51, 51, 51}, "ambient only out of the torch's range");
    EXPECT_GT(under.r, 200) << "torch light under the torch";
    EXPECT_GT(under.r, under.g + 60) << "in the torch's colour";

    torch->gameObject().setActive(false);
    addLight(LightType::Directional, {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, 0.5f);  // shining straight down
    MeshRenderer* plane = Engine::findComponent<MeshRenderer>();
    plane->tint = {0, 1, 0, 1};  // the renderer tint the game sets
    shot = frame();
    expectColor(colorAt(shot, {0, 0, 0}), {0, 178, 0}, "sun and ambient, tinted green");
}

// What stands still is baked; the picture must not change for it, and must follow when a baked
// light goes out (a torch shot) or a baked mesh moves.
TEST_F(SceneTest, StillGeometryIsBakedAndBakedAgainWhenALightGoesOutOrAMeshMoves) {
    Engine::renderSettings.ambient = {0.2f, 0.2f, 0.2f};
    camera->transform().setLocalEulerAngles({90, 0, 0});
    camera->transform().localPosition = {0, 10, 0};
    addMesh(MeshShape::Plane, {0, 0, 0}, {2, 1, 2}, {1, 1, 1, 1});
    GameObject* crate = addMesh(MeshShape::Box, {-4, 0.5f, 0}, {1, 1, 1}, {0.2f, 0.2f, 1, 1});
    Light* torch = addLight(LightType::Point, {3, 1, 0}, {0, 0, 0}, {1, 0.5f, 0}, 1, 4);
    const glm::vec3 before = colorAt(frame(), {3, 0, 0});
    for (int i = 0; i < sdl::SceneRenderer::kSettleFrames + 2; ++i) frame();
    sdl::Capture shot = frame();
    ASSERT_GE(window->sceneStats().bakedMeshes, 2) << "plane and crate baked";
    EXPECT_GE(window->sceneStats().bakedBatches, 1);
    const int bakes = window->sceneStats().bakes;
    expectColor(colorAt(shot, {3, 0, 0}), before, "the torch's pool looks the same baked", 6);
    expectColor(colorAt(shot, {-6, 0, 0}), {51, 51, 51}, "ambient only out of its range");

    torch->gameObject().setActive(false);
    shot = frame();
    EXPECT_GT(window->sceneStats().bakes, bakes);
    expectColor(colorAt(shot, {3, 0, 0}), {51, 51, 51}, "the light is gone from the bake at once");

    crate->transform().localPosition = {-4, 0.5f, 3};
    shot = frame();
    EXPECT_LT(colorAt(shot, {-4, 1, 0}).b, 80) << "nothing left where the crate stood";
    EXPECT_GT(colorAt(shot, {-4, 1, 3}).b, 40) << "drawn where it went";
}

// A still ball is drawn one by one, with the cut its size on the screen needs; only where more
// still lights reach it than a moving mesh takes per vertex is it baked, keeping every light.
TEST_F(SceneTest, StillRoundShapesAreBakedOnlyWhereMoreLightsReachThemThanAMovingMeshTakes) {
    glm::vec3 withFour(0);
    for (const int lights : {4, 5}) {
        Engine::shutdown();
        testing_support::resetEngine();
        Engine::renderSettings.sky = false;
        Engine::renderSettings.fog = false;
        Engine::renderSettings.ambient = {0.1f, 0.1f, 0.1f};
        camera = addCamera({0, 0, 0}, {0, 0, 0});
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        const glm::vec3 at(0, 0, 30);
        addMesh(MeshShape::Sphere, at, {1, 1, 1}, {1, 1, 1, 1});
        for (int i = 0; i < lights; ++i) {
            const float a = 0.6f * static_cast<float>(i);
            addLight(LightType::Point, at + glm::vec3(std::sin(a), std::cos(a), -1.2f), {0, 0, 0}, {0.3f, 0.3f, 0.3f}, 1, 3);
        }
        sdl::Capture shot;
        for (int i = 0; i < sdl::SceneRenderer::kSettleFrames + 2; ++i) shot = frame();
        const std::string what = std::to_string(lights) + " lights";
        const glm::vec3 front = colorAt(shot, at + glm::vec3(0, 0, -0.5f));
        if (lights <= sdl::kMaxVertexLights) {
            EXPECT_EQ(window->sceneStats().bakedMeshes, 0) << what;
            EXPECT_LT(window->sceneStats().triangles, 200) << what << ": a speck's cut, not the finest";
            withFour = front;
        } else {
            EXPECT_EQ(window->sceneStats().bakedMeshes, 1) << what;
            EXPECT_GT(front.r, withFour.r + 2) << what << ": the fifth light shows";
        }
    }
}

// Still geometry is baked square by square of the ground, and a square behind the camera or
// wholly behind a wall is not drawn.
TEST_F(SceneTest, StillSquaresBehindTheCameraOrAWallAreNotDrawn) {
    unlitBox({0, 0, 8}, {1, 1, 1}, {1, 0, 0, 1});
    unlitBox({0, 0, -8}, {1, 1, 1}, {0, 1, 0, 1});  // behind the camera
    unlitBox({0, 0, 12}, {8, 8, 0.5f}, {0, 0, 1, 1});
    unlitBox({0, 0, 20}, {1, 1, 1}, {1, 1, 0, 1});  // behind the wall
    for (int i = 0; i < sdl::SceneRenderer::kSettleFrames + 2; ++i) frame();
    const sdl::Capture shot = frame();
    ASSERT_EQ(window->sceneStats().bakedBatches, 4) << "one square each";
    EXPECT_EQ(window->sceneStats().drawCalls, 2) << "the box and the wall";
    expectColor(colorAt(shot, {0, 0, 7.5f}), {255, 0, 0}, "the box before the wall");
    expectColor(colorAt(shot, {2, 2, 11.75f}), {0, 0, 255}, "the wall");
}

TEST_F(SceneTest, TranslucentMeshesBlendOverWhatIsBehind) {
    unlitBox({0, 0, 8}, {4, 4, 1}, {1, 0, 0, 1});
    unlitBox({0, 0, 5}, {1, 1, 1}, {0, 1, 0, 0.5f});
    expectColor(colorAt(frame(), {0, 0, 5}), {127, 127, 0}, "half green over red");
}

TEST_F(SceneTest, ScreenshotWritesAPngAndReportsAPathItCannotWrite) {
    unlitBox({0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
    frame();
    testing_support::TempDir dir;
    EXPECT_TRUE(window->screenshot(dir.file("shot.png")));
    EXPECT_GT(std::filesystem::file_size(dir.file("shot.png")), 100u);
    EXPECT_FALSE(window->screenshot(dir.file("no/such/folder/shot.png")));
}

namespace {

/// A small enemy of three parts under one parent: body, head and arm.
GameObject* addEnemy(glm::vec3 at) {
    GameObject* body = addMesh(MeshShape::Box, at, {1, 1, 0.5f}, {0.6f, 0.6f, 0.6f, 1});
    for (auto [shape, offset, scale] : {std::tuple{MeshShape::Sphere, glm::vec3(0, 0.9f, 0), glm::vec3(0.7f)},
                                        std::tuple{MeshShape::Box, glm::vec3(0.7f, 0, 0), glm::vec3(0.3f, 0.8f, 0.3f)}}) {
        auto part = std::make_unique<GameObject>("part");
        part->transform().localPosition = offset;
        part->transform().localScale = scale / glm::vec3(1, 1, 0.5f);
        MeshRenderer* r = part->addComponent<MeshRenderer>();
        r->mesh = shape;
        r->color = {0.6f, 0.6f, 0.6f, 1};
        body->adoptChild(std::move(part));
    }
    return body;
}

void setTint(const GameObject& enemy, glm::vec4 tint) {
    std::vector<MeshRenderer*> parts;
    enemy.getComponentsInChildren(parts);
    for (MeshRenderer* r : parts) r->tint = tint;
}

} // namespace

// Parts of many enemies go into shared instanced draws: each part must still be drawn with its own
// colour and lights, and only while it is shown.
TEST_F(SceneTest, EnemiesDrawnTogetherKeepTheirOwnTintLightsAndDeaths) {
    Engine::renderSettings.ambient = {0.5f, 0.5f, 0.5f};
    GameObject* a = addEnemy({-3, -0.5f, 8});
    GameObject* b = addEnemy({0, -0.5f, 8});
    addEnemy({3, -0.5f, 8});
    addLight(LightType::Point, {3, -0.5f, 6}, {0, 0, 0}, {1, 1, 1}, 1, 2.5f);  // reaches the third only
    const glm::vec3 bodyA(-3, -0.5f, 7.75f), bodyB(0, -0.5f, 7.75f), bodyC(3, -0.5f, 7.75f);
    const glm::vec3 headA(-3, 0.4f, 7.65f), headB(0, 0.4f, 7.65f);

    sdl::Capture shot = frame();
    EXPECT_EQ(window->sceneStats().meshesDrawn, 9);
    EXPECT_LT(window->sceneStats().drawCalls, 9) << "parts lit alike share a draw";
    expectColor(colorAt(shot, bodyA), {77, 77, 77}, "ambient only");
    expectColor(colorAt(shot, bodyB), colorAt(shot, bodyA), "lit as the first");
    EXPECT_GT(colorAt(shot, bodyC).r, colorAt(shot, bodyB).r + 8) << "the light's own enemy is brighter";

    setTint(*a, {1, 0.2f, 0.2f, 1});  // the hit flash
    shot = frame();
    for (const glm::vec3& p : {bodyA, headA}) {
        const glm::vec3 c = colorAt(shot, p);
        EXPECT_GT(c.r, 60);
        EXPECT_LT(c.g, 25) << "the hit enemy flashes red";
    }
    expectColor(colorAt(shot, bodyB), {77, 77, 77}, "the next enemy is not tinted");
    expectColor(colorAt(shot, headB), colorAt(shot, bodyB), "nor its head", 20);

    b->setActive(false);  // killed
    shot = frame();
    EXPECT_EQ(window->sceneStats().meshesDrawn, 6);
    for (const glm::vec3& p : {bodyB, headB}) expectColor(colorAt(shot, p), {0, 0, 0}, "the killed enemy's parts are gone");
    EXPECT_LT(colorAt(shot, bodyA).g, 25) << "the first still drawn, still red";
    EXPECT_GT(colorAt(shot, bodyC).r, 85) << "the third still drawn and lit";
}

// A crowd bigger than two parts of the view is sent to the rasterisers in pieces: every one of its
// meshes must still be drawn once, in its own place and colour.
class CrowdSceneTest : public SceneTest {
protected:
    int windowWidth() const override { return 1280; }
    int windowHeight() const override { return 720; }
};

TEST_F(CrowdSceneTest, ACrowdSentInPartsDrawsEveryMeshOnce) {
    const glm::vec4 colors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    std::vector<std::pair<glm::vec3, glm::vec4>> boxes;
    // Boxes, which have one cut at any size: 12 triangles each, over two parts' worth.
    constexpr int kRows = 44;
    constexpr int kColumns = 78;
    constexpr float kStep = 0.2f;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const glm::vec3 at(kStep * (static_cast<float>(column) - (kColumns - 1) * 0.5f),
                               kStep * (static_cast<float>(row) - (kRows - 1) * 0.5f), 8);
            const glm::vec4 color = colors[(row + column) % 3];
            addMesh(MeshShape::Box, at, {0.14f, 0.14f, 0.14f}, color)->getComponent<MeshRenderer>()->unlit = true;
            boxes.emplace_back(at, color);
        }
    }
    window->setRenderScale(1);
    const sdl::Capture shot = frame();
    const sdl::SceneRenderer::Stats& stats = window->sceneStats();
    EXPECT_EQ(stats.meshesDrawn, kRows * kColumns);
    EXPECT_GT(stats.triangles, 2 * sdl::SceneRenderer::kTrianglesPerPart) << "big enough to be cut";
    EXPECT_EQ(stats.triangles, 12 * kRows * kColumns) << "each box sent once";
    for (const auto& [at, color] : boxes) {
        expectColor(colorAt(shot, at), glm::vec3(color) * 255.0f, "the box at " + std::to_string(at.x) + ", " +
                                                                      std::to_string(at.y), 0);
    }
}

// Meshes wholly behind an opaque wall are not sent to be drawn, while it moves and once it is
// baked; one that peeks out past it is drawn, and a see-through wall hides nothing.
TEST_F(SceneTest, MeshesBehindAWallAreLeftOutAndThoseThatPeekOutAreDrawn) {
    Engine::renderSettings.ambient = {0.5f, 0.5f, 0.5f};
    GameObject* wall = unlitBox({0, 0, 5}, {3, 3, 0.2f}, {0, 0, 1, 1});
    GameObject* hidden = addEnemy({0, -0.5f, 10});
    GameObject* peeker = addEnemy({3.2f, -0.5f, 9});  // its arm out past the wall's edge
    const glm::vec3 arm(3.9f, -0.5f, 8.85f);
    // Enemies sway as they walk, so they are never baked.
    auto sway = [&](int i) {
        const float x = (i % 2 == 0) ? 0.001f : -0.001f;
        hidden->transform().localPosition.x += x;
        peeker->transform().localPosition.x += x;
    };

    sdl::Capture shot = frame();
    EXPECT_EQ(window->sceneStats().occluded, 3) << "the hidden enemy's three parts";
    expectColor(colorAt(shot, arm), {77, 77, 77}, "the arm peeking out is drawn");
    expectColor(colorAt(shot, {0, 0, 5}), {0, 0, 255}, "the wall in front");

    for (int i = 0; i < sdl::SceneRenderer::kSettleFrames + 2; ++i) {
        sway(i);
        frame();
    }
    sway(1);
    shot = frame();
    ASSERT_EQ(window->sceneStats().bakedMeshes, 1) << "the wall alone baked";
    EXPECT_EQ(window->sceneStats().occluded, 3) << "a baked wall hides as well";
    expectColor(colorAt(shot, arm), {77, 77, 77}, "the arm still drawn");

    wall->getComponent<MeshRenderer>()->color.a = 0.5f;
    shot = frame();
    EXPECT_EQ(window->sceneStats().occluded, 0) << "nothing hides behind glass";
    expectColor(colorAt(shot, {0, -0.5f, 9.75f}), {38, 38, 166}, "the enemy behind shows through", 6);
}
