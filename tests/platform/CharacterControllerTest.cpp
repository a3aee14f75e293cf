#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "platform/Camera.h"
#include "platform/CharacterController.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Time.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;
const glm::vec3 kForward{0, 0, 1};
const glm::vec3 kRight{1, 0, 0};

class CharacterControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        Time::targetFrameRate = 50;
        // A floor whose top is at y = 0.
        solid("Floor", {0, -0.5f, 0}, {40, 1, 40});
    }
    void TearDown() override { Engine::shutdown(); }

    static GameObject* solid(const std::string& name, glm::vec3 position, glm::vec3 size, glm::vec3 euler = {0, 0, 0}) {
        GameObject* o = Engine::create(name);
        o->transform().localPosition = position;
        o->transform().localRotation = Transform::fromEuler(euler);
        o->addComponent<BoxCollider>()->size = size;
        return o;
    }
    /// A body 2 tall and 0.5 wide whose centre is at its object's origin, feet at `feet`.
    CharacterController* body(glm::vec3 feet = {0, 0.01f, 0}) {
        GameObject* o = Engine::create("Player");
        o->transform().localPosition = feet + glm::vec3(0, 1, 0);
        auto* c = o->addComponent<CharacterController>();
        c->walkSpeed = 5;
        return c;
    }
    static glm::vec3 feet(const CharacterController* c) { return c->transform().position() - glm::vec3(0, 1, 0); }
    static void run(CharacterController* c, int steps, const MoveInput& input = {}) {
        for (int i = 0; i < steps; ++i) c->step(kStep, input, kForward, kRight);
    }
    static MoveInput stick(glm::vec2 s, float pct) {
        MoveInput in;
        in.stickHeld = true;
        in.stick = s;
        in.speedPct = pct;
        return in;
    }
};

TEST_F(CharacterControllerTest, FallsOntoTheFloorAndStaysThereUnderGravity) {
    CharacterController* c = body({0, 1.5f, 0});
    run(c, 5);
    EXPECT_FALSE(c->isGrounded);
    EXPECT_LT(c->velocity.y, 0);
    run(c, 60);
    EXPECT_TRUE(c->isGrounded);
    EXPECT_NEAR(feet(c).y, c->skinWidth, 0.01f);
    // Standing: the stick-to-ground speed is held, and the body neither sinks nor creeps.
    run(c, 200);
    EXPECT_TRUE(c->isGrounded);
    EXPECT_FLOAT_EQ(c->velocity.y, -c->stickToGroundForce);
    EXPECT_NEAR(feet(c).y, c->skinWidth, 0.01f);
    EXPECT_NEAR(feet(c).x, 0, 1e-4f);
    EXPECT_NEAR(feet(c).z, 0, 1e-4f);
}

TEST_F(CharacterControllerTest, WalksIntoAWallAndSlidesAlongIt) {
    solid("Wall", {0, 1, 3}, {20, 2, 0.5f});  // near face at z = 2.75
    CharacterController* c = body();
    run(c, 3);
    // Straight at it: stops one radius (and the skin) short, does not drift sideways.
    Input::setKey(Key::W, true);
    run(c, 60);
    EXPECT_NEAR(feet(c).z, 2.75f - c->radius - c->skinWidth, 0.02f);
    EXPECT_NEAR(feet(c).x, 0, 1e-3f);
    // At 45 degrees: the part along the wall remains.
    Input::setKey(Key::D, true);
    const float x0 = feet(c).x;
    run(c, 50);
    const float slid = feet(c).x - x0;
    EXPECT_NEAR(slid, 5 * std::sqrt(0.5f) * 50 * kStep, 0.1f);
    EXPECT_LT(feet(c).z, 2.75f - c->radius);
    EXPECT_TRUE(c->collisionFlags & COLLIDED_SIDES);
    EXPECT_TRUE(c->isGrounded);
}

TEST_F(CharacterControllerTest, SlidesOutOfACornerWithoutPassingEitherWall) {
    solid("WallN", {0, 1, 3}, {20, 2, 0.5f});
    solid("WallE", {3, 1, 0}, {0.5f, 2, 20});
    CharacterController* c = body();
    run(c, 3);
    Input::setKey(Key::W, true);
    Input::setKey(Key::D, true);
    run(c, 150);
    EXPECT_NEAR(feet(c).z, 2.75f - c->radius - c->skinWidth, 0.02f);
    EXPECT_NEAR(feet(c).x, 2.75f - c->radius - c->skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, DoesNotPassThroughAThinWallAtFullSpeed) {
    solid("Sheet", {0, 1, 2}, {20, 2, 0.02f});
    CharacterController* c = body();
    c->walkSpeed = 60;  // more than a metre per step
    run(c, 3);
    Input::setKey(Key::W, true);
    run(c, 100);
    EXPECT_LT(feet(c).z, 2 - c->radius);
    EXPECT_GT(feet(c).z, 2 - c->radius - 0.05f);
}

TEST_F(CharacterControllerTest, WalksDownARampWithoutFloatingAndBackUp) {
    // A 20 degree ramp falling away along +Z: its top surface passes through y = 0 at z = 0
    // and drops tan(20) per unit of z; the floor is lowered out of the way.
    Engine::find("Floor")->transform().localPosition = {0, -20, 0};
    const float slope = glm::radians(20.0f);
    solid("Ramp", glm::vec3(0, -0.5f * std::cos(slope), -0.5f * std::sin(slope)), {10, 1, 60}, {20, 0, 0});
    CharacterController* c = body({0, 0.05f, 0});
    run(c, 10);
    ASSERT_TRUE(c->isGrounded);
    Input::setKey(Key::W, true);
    for (int i = 0; i < 100; ++i) {
        c->step(kStep, MoveInput{}, kForward, kRight);
        const float surface = -std::tan(slope) * feet(c).z;
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_TRUE(c->isGrounded);
        // The capsule's round bottom touches the slope a little off its lowest point.
        const float lift = c->radius * (1 / std::cos(slope) - 1);
        ASSERT_NEAR(feet(c).y, surface + lift, 0.05f);
    }
    EXPECT_GT(feet(c).z, 8);
    EXPECT_NEAR(c->groundNormal.y, std::cos(slope), 1e-2f);
    // Walking down follows the slope at the walking speed.
    const float z0 = feet(c).z;
    run(c, 10);
    EXPECT_NEAR(glm::length(glm::vec2(0, feet(c).z - z0)) / std::cos(slope), 5 * 10 * kStep, 0.05f);
    // And back up.
    Input::setKey(Key::W, false);
    Input::setKey(Key::S, true);
    run(c, 100);
    EXPECT_LT(feet(c).z, z0 - 5);
    EXPECT_TRUE(c->isGrounded);
}

TEST_F(CharacterControllerTest, ClimbsASmallStepButNotABlockOrASteepSlope) {
    solid("Step", {0, 0.1f, 10}, {4, 0.2f, 16});   // 0.2 high from z = 2, under the step offset
    solid("Block", {6, 0.4f, 3}, {4, 0.8f, 2});    // 0.8 high from z = 2
    // Rises at 60 degrees; its face leaves the floor at z = 3.71.
    solid("Steep", {12, 0, 4}, {4, 0.5f, 6}, {-60, 0, 0});
    struct Case {
        float x;
        bool climbs;
        float maxZ;  // where the body must stop when it does not climb
    };
    for (const Case& k : {Case{0, true, 0}, Case{6, false, 2 - 0.5f}, Case{12, false, 3.71f}}) {
        SCOPED_TRACE("x = " + std::to_string(k.x));
        Input::reset();
        CharacterController* c = body({k.x, 0.01f, 0});
        run(c, 3);
        Input::setKey(Key::W, true);
        run(c, 60);
        if (k.climbs) {
            EXPECT_GT(feet(c).z, 5.0f);
            EXPECT_NEAR(feet(c).y, 0.2f + c->skinWidth, 0.03f);
            EXPECT_TRUE(c->isGrounded);
        } else {
            EXPECT_LT(feet(c).y, 0.35f);
            EXPECT_LT(feet(c).z, k.maxZ);
        }
        Engine::destroy(&c->gameObject());
        Engine::runFrames(1);
    }
}

TEST_F(CharacterControllerTest, JoystickIsLimitedToLengthOneAndScaledBySpeedPct) {
    struct Case {
        glm::vec2 stick;
        float pct;
        glm::vec3 velocity;  // horizontal
    };
    const float d = 5 * std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 1}, 1, {0, 0, 5}},
        {{1, 1}, 1, {d, 0, d}},            // the corner of the square is not faster
        {{2, 0}, 1, {5, 0, 0}},
        {{0.3f, 0}, 0.5f, {2.5f, 0, 0}},   // a small deflection: direction only, speed from speedPct
        {{0, -1}, 0.25f, {0, 0, -1.25f}},
        {{0, 0}, 0, {0, 0, 0}},            // held still: nothing moves
    };
    Input::setKey(Key::A, true);  // ignored while the stick is held
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.stick.x) + "," + std::to_string(k.stick.y) + " at " + std::to_string(k.pct));
        CharacterController* c = body();
        run(c, 3);
        const glm::vec3 start = feet(c);
        run(c, 10, stick(k.stick, k.pct));
        EXPECT_NEAR(c->velocity.x, k.velocity.x, 1e-3f);
        EXPECT_NEAR(c->velocity.z, k.velocity.z, 1e-3f);
        const glm::vec3 moved = feet(c) - start;
        EXPECT_NEAR(moved.x, k.velocity.x * 10 * kStep, 1e-2f);
        EXPECT_NEAR(moved.z, k.velocity.z * 10 * kStep, 1e-2f);
        EXPECT_FALSE(c->moving);
        Engine::destroy(&c->gameObject());
        Engine::runFrames(1);
    }
}

TEST_F(CharacterControllerTest, KeysGiveFullSpeedAndRaiseTheMovingFlag) {
    struct Case {
        std::vector<Key> keys;
        glm::vec3 velocity;
        bool moving;
    };
    const float d = 5 * std::sqrt(0.5f);
    const Case cases[] = {
        {{}, {0, 0, 0}, false},
        {{Key::W}, {0, 0, 5}, true},
        {{Key::S}, {0, 0, -5}, true},
        {{Key::A}, {-5, 0, 0}, true},
        {{Key::W, Key::D}, {d, 0, d}, true},
        {{Key::W, Key::S}, {0, 0, 0}, true},  // held, though they cancel
    };
    CharacterController* c = body();
    run(c, 3);
    for (const Case& k : cases) {
        Input::reset();
        for (Key key : k.keys) Input::setKey(key, true);
        run(c, 2);
        SCOPED_TRACE(std::to_string(k.keys.size()) + " keys");
        EXPECT_NEAR(c->velocity.x, k.velocity.x, 1e-3f);
        EXPECT_NEAR(c->velocity.z, k.velocity.z, 1e-3f);
        EXPECT_EQ(c->moving, k.moving);
    }
    // Keys can be switched off for a step driven only by the stick.
    Input::setKey(Key::W, true);
    MoveInput none;
    none.readKeys = false;
    run(c, 1, none);
    EXPECT_FALSE(c->moving);
    EXPECT_NEAR(glm::length(glm::vec2(c->velocity.x, c->velocity.z)), 0, 1e-4f);
}

TEST_F(CharacterControllerTest, MovementFollowsTheMainCameraHeadingFlattened) {
    GameObject* cam = Engine::create("Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    cam->transform().localRotation = Transform::fromEuler({40, 90, 0});  // looking down and to +X
    CharacterController* c = body();
    c->step(kStep, MoveInput{});
    Input::setKey(Key::W, true);
    c->step(kStep, MoveInput{});
    EXPECT_NEAR(c->velocity.x, 5, 1e-3f);
    EXPECT_NEAR(c->velocity.z, 0, 1e-3f);
}

TEST_F(CharacterControllerTest, DeadControllerOnlyFalls) {
    CharacterController* c = body({0, 2, 0});
    c->dead = true;
    Input::setKey(Key::W, true);
    run(c, 5);
    EXPECT_FALSE(c->moving);
    EXPECT_NEAR(feet(c).z, 0, 1e-5f);
    EXPECT_LT(feet(c).y, 2);
    run(c, 5, stick({0, 1}, 1));
    EXPECT_NEAR(feet(c).z, 0, 1e-5f);
    run(c, 100);
    EXPECT_TRUE(c->isGrounded);
    EXPECT_NEAR(feet(c).y, c->skinWidth, 0.01f);
    EXPECT_NEAR(feet(c).z, 0, 1e-5f);
}

TEST_F(CharacterControllerTest, WalksOffALedgeAndFallsWithGravity) {
    Engine::find("Floor")->transform().localPosition = {0, -0.5f, -19};  // floor ends at z = 1
    solid("Below", {0, -5.5f, 0}, {40, 1, 40});                         // lower floor at y = -5
    CharacterController* c = body();
    run(c, 3);
    Input::setKey(Key::W, true);
    run(c, 30);
    EXPECT_GT(feet(c).z, 1.0f);
    EXPECT_LT(feet(c).y, -0.5f);  // left the upper floor behind
    run(c, 100);
    EXPECT_TRUE(c->isGrounded);
    EXPECT_NEAR(feet(c).y, -5 + c->skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, PushedOutOfABoxThatMovedIntoIt) {
    CharacterController* c = body();
    run(c, 3);
    GameObject* crate = solid("Crate", {0.9f, 1, 0}, {1, 2, 1});  // sinks 0.1 into the body's side
    run(c, 1);
    EXPECT_NEAR(feet(c).x, 0.4f - c->radius, 0.02f);
    (void)crate;
}

TEST_F(CharacterControllerTest, TriggersSenseTheControllerAndDoNotStopIt) {
    GameObject* zone = solid("Zone", {0, 1, 3}, {4, 2, 1});
    zone->getComponent<BoxCollider>()->isTrigger = true;
    struct Count : Component {
        const char* typeName() const override { return "Count"; }
        void OnTriggerEnter(GameObject& other) override { entered += other.name == "Player" ? 1 : 0; }
        int entered = 0;
    };
    auto* count = zone->addComponent<Count>();
    CharacterController* c = body();
    c->stepInFixedUpdate = true;  // stepped by the engine with the keys
    Input::setKey(Key::W, true);
    Engine::runFrames(50);
    EXPECT_GT(feet(c).z, 4);
    EXPECT_EQ(count->entered, 1);
}

} // namespace
