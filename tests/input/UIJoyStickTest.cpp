/*
 * Plays the on-screen movement stick through simulated touches and keys, and checks the stick's
 * numbers, the knob's place on screen, the player's walk and the view's sway. The fixture builds a
 * player on a flat floor and looks up the knob and the stick's background once for the tests. A
 * test sets input, runs frames so the engine can act on it, and then reads the results. The flags
 * onMove and moveMode belong to UIJoyStick itself, not to the stick object, so they are read
 * through the class.
 */
#include <glm/geometric.hpp>

#include "InputFixture.h"
#include "platform/CharacterController.h"

using namespace platform;
using input_test::InputTest;

namespace {

class UIJoyStickTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The extra object joins the same JSON list as the hud. The floor is 1 high and centred at
        // y = -0.5, so its top lies at y = 0, and it reaches 100 out from the origin along x and
        // z.
        addPlayer(hud() + R"(, {"name": "Floor", "position": [0, -0.5, 0],
                                 "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})");
        // Stops the setup here when there is no stick, because the base is read through it below.
        ASSERT_NE(stick, nullptr);
        knob = Engine::find("JoyAim")->getComponent<RectTransform>();
        base = &stick->bg->gameObject();
    }
    glm::vec2 knobCentre() const { return knob->screenRect().center(); }

    RectTransform* knob = nullptr;
    GameObject* base = nullptr;
};

TEST_F(UIJoyStickTest, RadiusAndRestPointComeFromTheLayout) {
    EXPECT_FLOAT_EQ(stick->r, 90);
    EXPECT_EQ(stick->initPosition, glm::vec3(130, 140, 0));
    EXPECT_FALSE(base->activeSelf());
    EXPECT_FALSE(UIJoyStick::onMove);
}

TEST_F(UIJoyStickTest, FingerFarOutsideKeepsTheKnobOnTheCircle) {
    Input::touchDown(1, {300, 250});
    Engine::runFrames(1);
    EXPECT_TRUE(UIJoyStick::onMove);
    EXPECT_TRUE(base->activeSelf());
    EXPECT_NEAR(glm::distance(knobCentre(), glm::vec2(300, 250)), 0, 1e-3);

    // The offset (3000, 4000) is 5000 long, so its direction is (0.6, 0.8). Cut to the radius of
    // 90, it puts the knob (54, 72) from where the finger went down.
    Input::touchMove(1, {300 + 3000, 250 + 4000});
    Engine::runFrames(1);
    EXPECT_FLOAT_EQ(stick->speedPct, 1);
    EXPECT_FALSE(UIJoyStick::moveMode);
    EXPECT_NEAR(stick->moveDis.x, 0.6f, 1e-5);
    EXPECT_NEAR(stick->moveDis.y, 0.8f, 1e-5);
    EXPECT_NEAR(glm::distance(knobCentre(), glm::vec2(300 + 54, 250 + 72)), 0, 1e-3);

    // Back inside the radius: the knob is under the finger, a slow walk below 0.65.
    Input::touchMove(1, {300 + 45, 250});
    Engine::runFrames(1);
    // 45 of 90 is half deflection. moveDis shrinks with it, so it carries the strength of the push
    // as well as its direction.
    EXPECT_NEAR(stick->speedPct, 0.5f, 1e-5);
    EXPECT_TRUE(UIJoyStick::moveMode);
    EXPECT_NEAR(stick->moveDis.x, 0.5f, 1e-5);

    Input::touchUp(1, {345, 250});
    Engine::runFrames(1);
    EXPECT_FALSE(UIJoyStick::onMove);
    EXPECT_TRUE(UIJoyStick::moveMode);
    EXPECT_EQ(stick->speedPct, 0);
    EXPECT_FALSE(base->activeSelf());
    EXPECT_NEAR(glm::distance(knobCentre(), glm::vec2(130, 140)), 0, 1e-3);
}

TEST_F(UIJoyStickTest, FingerHeldStillMovesNothingButHoldsTheStick) {
    const glm::vec3 start = actor->transform().position();
    Input::touchDown(1, {200, 200});
    Engine::runFrames(50);
    EXPECT_TRUE(UIJoyStick::onMove);
    EXPECT_EQ(stick->moveDis, glm::vec3(0));
    EXPECT_EQ(stick->speedPct, 0);
    const glm::vec3 now = actor->transform().position();
    // Height is left out, so settling on the floor does not count as walking.
    EXPECT_NEAR(glm::distance(glm::vec2(now.x, now.z), glm::vec2(start.x, start.z)), 0, 1e-4);
    // The walking sway waits too: a held stick without deflection changes nothing.
    EXPECT_EQ(look->bstate, 2);
}

TEST_F(UIJoyStickTest, SecondFingerOnTheAreaDoesNotTakeTheStick) {
    Input::touchDown(1, {200, 200});
    Engine::runFrames(1);
    Input::touchDown(2, {400, 300});
    Input::touchMove(1, {200, 245});
    Engine::runFrames(1);
    // Taken for the stick's finger, this point would pull the stick down and left; y stays at 45 /
    // 90 = 0.5 only if the first finger alone counts.
    Input::touchMove(2, {50, 50});
    Engine::runFrames(1);
    EXPECT_NEAR(stick->moveDis.y, 0.5f, 1e-5);
    Input::touchUp(2, {50, 50});
    Engine::runFrames(1);
    EXPECT_TRUE(UIJoyStick::onMove);
}

TEST_F(UIJoyStickTest, HeldStickWalksTheWayTheCameraFaces) {
    camera->transform().setEulerAngles({0, 90, 0});  // facing +X
    const glm::vec3 start = actor->transform().position();
    Input::touchDown(1, {200, 200});
    Engine::runFrames(1);
    Input::touchMove(1, {200, 200 + 90});  // full forward
    Engine::runFrames(50);                  // one second
    const glm::vec3 moved = actor->transform().position() - start;
    const float speed = actor->fs->walkSpeed;
    // walkSpeed is a distance per second, so one second at full deflection covers about one
    // walkSpeed.
    EXPECT_NEAR(moved.x, speed * 1.0f, speed * 0.1f);
    EXPECT_NEAR(moved.z, 0, 0.05f);
    // Walking sways the view and bobs the rig root within the sway's range.
    EXPECT_NE(look->bstate, 2);
    EXPECT_LE(std::abs(look->bangle), look->range + look->startrspeed);
}

TEST_F(UIJoyStickTest, PanelTakingTheScreenStopsMovementAtOnce) {
    Input::touchDown(1, {200, 200});
    Engine::runFrames(1);
    Input::touchMove(1, {200, 290});
    Engine::runFrames(25);
    ASSERT_NE(look->bstate, 2);
    // Opening a panel clears the stick's flag while the finger is still down.
    UIJoyStick::onMove = false;
    // This frame lets the cleared flag take effect before the position to compare with is read.
    Engine::runFrames(1);
    const glm::vec3 stopped = actor->transform().position();
    Input::touchMove(1, {210, 290});  // the finger goes on moving
    Engine::runFrames(25);
    const glm::vec3 now = actor->transform().position();
    EXPECT_NEAR(glm::distance(glm::vec2(now.x, now.z), glm::vec2(stopped.x, stopped.z)), 0, 1e-4);
    EXPECT_EQ(look->bstate, 2);
    EXPECT_EQ(look->bangle, 0);
}

TEST_F(UIJoyStickTest, SwayRestartsOnARandomSideEachTimeWalkingStarts) {
    int left = 0;
    int right = 0;
    // Each side must come up at least 6 times in 30 starts. If both are equally likely, a run
    // misses that about once in 3000.
    for (int i = 0; i < 30; ++i) {
        Input::touchDown(1, {200, 200});
        Engine::runFrames(1);
        Input::touchMove(1, {200, 290});
        Engine::runFrames(2);
        if (look->bstate == 1) ++left;
        if (look->bstate == 3) ++right;
        EXPECT_TRUE(look->bstate == 1 || look->bstate == 3);
        Input::touchUp(1, {200, 290});
        Engine::runFrames(2);  // the release, then the next fixed step's sway
        EXPECT_EQ(look->bstate, 2);
    }
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
}

TEST_F(UIJoyStickTest, HidingTheHudReleasesTheStick) {
    Input::touchDown(1, {200, 200});
    Engine::runFrames(1);
    ASSERT_TRUE(UIJoyStick::onMove);
    // No frame runs before the checks, so the release has to happen within setActive itself.
    Engine::find("GameUI")->setActive(false);
    EXPECT_FALSE(UIJoyStick::onMove);
    EXPECT_FALSE(base->activeSelf());
}

TEST_F(UIJoyStickTest, KeysWalkAtFullSpeedWhileTheStickIsFree) {
    // With no yaw, forward is +Z, so the W key's walk shows up in z alone.
    camera->transform().setEulerAngles({0, 0, 0});
    const glm::vec3 start = actor->transform().position();
    Input::setKey(Key::W, true);
    Engine::runFrames(50);
    Input::setKey(Key::W, false);
    EXPECT_NEAR(actor->transform().position().z - start.z, actor->fs->walkSpeed, actor->fs->walkSpeed * 0.1f);
    EXPECT_FALSE(UIJoyStick::onMove);
}

} // namespace
