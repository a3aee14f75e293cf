#include <cmath>

#include "InputFixture.h"
#include "platform/Physics.h"

using namespace platform;
using input_test::ChestProbe;
using input_test::InputTest;

namespace {

/// The yaw turned between two readings, taking the wrap at 360 into account.
float turned(float before, float after) {
    float d = std::fmod(after - before, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

class MouseControlTest : public InputTest {
protected:
    /// Drags the mouse `frames` times by `step`, adding up the yaw turned frame by frame.
    float dragAndMeasure(glm::vec2 step, int frames) {
        float total = 0;
        glm::vec2 p = Input::mousePosition();
        for (int i = 0; i < frames; ++i) {
            const float before = look->xang;
            p += step;
            Input::setMousePosition(p);
            Engine::runFrames(1);
            total += turned(before, look->xang);
        }
        return total;
    }
    /// Presses the mouse at the screen centre and runs the ten ramp steps of a fresh drag.
    void startDragPastRamp() {
        Input::setMousePosition({640, 360});
        Input::setMouseButton(0, true);
        Engine::runFrames(1);  // step 1, no movement yet
        dragAndMeasure({1, 0}, 10);
        ASSERT_GT(look->startStep, 10);
    }
};

TEST_F(MouseControlTest, FullScreenDragTurnsOnceAroundAndHalfThatWhileFiring) {
    addPlayer();
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->maxTurnSpd, 360.0f / 1280);
    startDragPastRamp();
    EXPECT_NEAR(dragAndMeasure({20, 0}, 64), 360, 1e-2);  // 1280 pixels

    actor->state = GameActor::STATE_FIRE;  // the main fire button is held
    EXPECT_NEAR(dragAndMeasure({20, 0}, 64), 180, 1e-2);
    actor->onVice = true;  // the second button does not slow the view
    EXPECT_NEAR(dragAndMeasure({20, 0}, 64), 360, 1e-2);
}

TEST_F(MouseControlTest, SmallMovesAndAFreshDragTurnSlower) {
    addPlayer();
    startDragPastRamp();
    // A 2-pixel move is below 3 pixels: 40 % of the full rate.
    EXPECT_NEAR(dragAndMeasure({2, 0}, 10), 20 * 360.0f / 1280 * 0.4f, 1e-3);
    Input::setMouseButton(0, false);
    Engine::runFrames(1);
    // A fresh drag: step 2 moves 20 px x 0.15 = 3 px after the ramp, so 55 %.
    Input::setMouseButton(0, true);
    Engine::runFrames(1);
    EXPECT_NEAR(dragAndMeasure({20, 0}, 1), 20 * 360.0f / 1280 * 0.55f, 1e-3);
}

TEST_F(MouseControlTest, PitchStopsAtItsLimitsAndYawWraps) {
    addPlayer();
    startDragPastRamp();
    dragAndMeasure({0, 40}, 100);  // 4000 pixels up
    EXPECT_FLOAT_EQ(look->yangle, MouseControl::MAX_PITCH);
    dragAndMeasure({0, -40}, 200);
    EXPECT_FLOAT_EQ(look->yangle, MouseControl::MIN_PITCH);
    // The camera follows halfway each step; held still, it catches up with the target.
    dragAndMeasure({0, 0}, 30);
    EXPECT_NEAR(glm::abs(glm::dot(camera->transform().rotation(), look->q)), 1, 1e-4);
    EXPECT_LT(camera->transform().forward().y, -0.8f);  // looking down

    // Left turns keep their sign and stay within one turn.
    const float total = dragAndMeasure({-40, 0}, 60);  // 2400 pixels
    EXPECT_NEAR(total, -2400 * 360.0f / 1280, 1e-1);
    EXPECT_LT(look->xang, 0);
    EXPECT_GT(look->xang, -360);
}

TEST_F(MouseControlTest, MouseOnTheFireButtonTurnsTheViewOnlyWhileFiring) {
    addPlayer(hud());
    const glm::vec2 fire = {1280 - 160, 170};
    // Putting the gun away: the press cannot fire, so it does not look either.
    actor->state = GameActor::STATE_HOLSTER;
    actor->maxAniTime = 100;
    const float before = look->xang;
    mouseDrag(fire, {20, 0}, 20);
    EXPECT_FLOAT_EQ(look->xang, before);
    // A press on the stick's area never looks.
    mouseDrag({200, 200}, {20, 0}, 20);
    EXPECT_FLOAT_EQ(look->xang, before);
    // Already firing: the same press turns the view.
    actor->state = GameActor::STATE_FIRE;
    mouseDrag(fire, {20, 0}, 20);
    EXPECT_NE(look->xang, before);
}

TEST_F(MouseControlTest, TouchOnTheStickNeverLooksButOnTheFireButtonItDoes) {
    addPlayer(hud());
    Input::setMousePresent(false);
    const float before = look->xang;
    Input::touchDown(3, {200, 200});
    Engine::runFrames(1);
    for (int i = 1; i <= 30; ++i) {  // slides off the stick, across the screen
        Input::touchMove(3, {200.0f + 30 * i, 200});
        Engine::runFrames(1);
    }
    Input::touchUp(3, {1100, 200});
    Engine::runFrames(1);
    EXPECT_FLOAT_EQ(look->xang, before);

    Input::touchDown(4, {1280 - 160, 170});  // the fire button
    Engine::runFrames(1);
    for (int i = 1; i <= 10; ++i) {
        Input::touchMove(4, {1120.0f - 20 * i, 170});
        Engine::runFrames(1);
    }
    EXPECT_LT(look->xang, before);  // dragged left
    EXPECT_TRUE(look->drag);
    // A second finger on the open screen does not take the drag over.
    const int owner = look->fingerId;
    Input::touchDown(5, {640, 500});
    Engine::runFrames(1);
    EXPECT_EQ(look->fingerId, owner);
    // All fingers gone: the drag ends.
    Input::reset();
    Engine::runFrames(1);
    EXPECT_FALSE(look->drag);
    EXPECT_EQ(look->fingerId, -1);
}

class MouseControlTapTest : public MouseControlTest {
protected:
    /// A chest straight ahead of the camera at `distance`, and a wall to its left.
    ChestProbe* addChest(float distance) {
        addPlayer(R"(, {"name": "Chest", "tag": "chest", "position": [0, 1.6, )" + std::to_string(distance) +
                  R"(], "components": [{"type": "BoxCollider"}, {"type": "ChestProbe"}]},
                     {"name": "Wall", "position": [-2, 1.6, 3], "components": [{"type": "BoxCollider", "size": [2, 4, 1]}]},
                     {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]})");
        return Engine::find("Chest")->getComponent<ChestProbe>();
    }
};

TEST_F(MouseControlTapTest, QuickTouchOnAChestUnlocksIt) {
    ChestProbe* chest = addChest(3);
    mouseDrag({640, 360}, {0, 0}, 3);
    EXPECT_EQ(chest->unlocks, 1);
}

TEST_F(MouseControlTapTest, TapRules) {
    struct Case {
        const char* what;
        float distance;
        glm::vec2 end;
        int frames;  // held for this many frames (50 a second) before the release
        int unlocks;
    };
    const Case cases[] = {
        {"ends on another object", 3, {300, 360}, 3, 0},
        {"held longer than 0.3 s", 3, {640, 360}, 16, 0},
        {"held just under 0.3 s", 3, {640, 360}, 14, 1},
        {"beyond the tap reach", 6, {640, 360}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ChestProbe* chest = addChest(c.distance);
        Input::setMousePosition({640, 360});
        Input::setMouseButton(0, true);
        Engine::runFrames(c.frames);
        Input::setMousePosition(c.end);
        Input::setMouseButton(0, false);
        Engine::runFrames(1);
        EXPECT_EQ(chest->unlocks, c.unlocks);
        TearDown();
    }
}

TEST_F(MouseControlTest, ResetLevelsThePitchAndTakesTheCameraYaw) {
    addPlayer();
    startDragPastRamp();
    dragAndMeasure({0, 30}, 10);
    ASSERT_GT(look->yangle, 0);
    camera->transform().setEulerAngles({0, 90, 0});  // an arrival turns the camera
    look->Reset();
    EXPECT_FALSE(look->drag);
    EXPECT_EQ(look->yangle, 0);
    EXPECT_NEAR(look->xang, 90, 1e-3);
}

} // namespace

namespace {

TEST_F(MouseControlTest, ViewerRotationTurnsAboutTheConfLayerPivot) {
    addPlayer(R"(, {"name": "ConfLayer", "position": [0, 1.6, 4], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
                   {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]})");
    Root::HALF_WIDTH = 640;
    Root::HALF_HEIGHT = 360;
    ASSERT_TRUE(look->gameObject().invoke("RotatieViewerPC", "-12"));
    EXPECT_NEAR(glm::distance(look->lockObj, glm::vec3(0, 1.6f, 3)), 0, 1e-3);  // the box's near face
    const glm::vec3 eye = camera->transform().position();
    EXPECT_NEAR(glm::distance(eye, look->lockObj), 3, 1e-3);  // still as far from the pivot
    EXPECT_NEAR(Transform::toEuler(camera->transform().rotation()).y, 360 - look->ySpeed, 1e-3);
    look->RotatieViewerPC(5);
    EXPECT_NEAR(glm::distance(camera->transform().position(), glm::vec3(0, 1.6f, 0)), 0, 1e-3);
}

} // namespace
