/*
 * Builds small worlds of box, sphere and capsule colliders, puts rays, sweeps, overlaps and
 * trigger steps to them, and compares the answers with distances worked out by hand. Objects are
 * created through Engine, which holds them as global state, so each test starts from a reset
 * engine and ends with a shutdown. Queries are asked directly and see a changed transform at once,
 * while trigger calls and destruction need frames to run. Trigger calls are gathered in a log
 * component on the objects themselves, so a test can check their order and number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Time.h"

using namespace platform;

namespace {

/// Writes down the trigger calls its object receives, as "enter:Other".
class TriggerLog : public Component {
public:
    const char* typeName() const override { return "TriggerLog"; }
    void OnTriggerEnter(GameObject& other) override { calls.push_back("enter:" + other.name); }
    void OnTriggerStay(GameObject& other) override { calls.push_back("stay:" + other.name); }
    void OnTriggerExit(GameObject& other) override { calls.push_back("exit:" + other.name); }
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    // Kept in order of arrival, so a test can compare the whole sequence and not just the counts.
    std::vector<std::string> calls;
};

// Gives each test an empty world and a fixed frame rate. The rate matters to the trigger tests: at
// 50 frames a second, runFrames(3) means three physics steps, which is what their expected call
// lists count on.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        Time::targetFrameRate = 50;  // one fixed step of 0.02 s per frame
    }
    void TearDown() override { Engine::shutdown(); }

    // Creates an object with one BoxCollider centred on it. Size is the full edge length, so a
    // unit box at z = 5 spans 4.5 to 5.5; most expected distances below are that centre minus half
    // the size. The engine keeps the object, and the pointer is for use within the test.
    static GameObject* box(const std::string& name, glm::vec3 position, glm::vec3 size = {1, 1, 1}, int layer = 0,
                           bool trigger = false) {
        GameObject* o = Engine::create(name);
        o->layer = layer;
        o->transform().localPosition = position;
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    static Ray forwardRay(glm::vec3 origin = {0, 0, 0}) { return Ray{origin, {0, 0, 1}}; }
};

TEST_F(PhysicsTest, RayHitsTheNearerOfTwoBoxesAndRaycastAllListsBothInOrder) {
    GameObject* far = box("Far", {0, 0, 10});
    GameObject* near = box("Near", {0, 0, 5});
    near->tag = "enemy";

    const std::optional<RaycastHit> hit = Physics::raycast(forwardRay(), 100);
    // ASSERT and not EXPECT, because the lines after it dereference the optional.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, near);
    EXPECT_EQ(hit->gameObject->tag, "enemy");
    // The near box is centred at 5 and half a unit deep on each side, so its front face is at 4.5.
    // The normal points back at the ray's origin, hence -1 in z.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    const std::vector<RaycastHit> all = Physics::raycastAll(forwardRay(), 100);
    ASSERT_EQ(all.size(), 2u);
    // The far box was created first, so this order comes from distance and not from creation.
    EXPECT_EQ(all[0].gameObject, near);
    EXPECT_EQ(all[1].gameObject, far);
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);

    // The reach counts: the far box is out of a 7 unit ray.
    EXPECT_EQ(Physics::raycastAll(forwardRay(), 7).size(), 1u);
    // The nearest face is at 4.5, just beyond a reach of 4.
    EXPECT_FALSE(Physics::raycast(forwardRay(), 4));
}

TEST_F(PhysicsTest, LayerMaskAndTriggerChoiceFilterRays) {
    box("Trigger", {0, 0, 3}, {1, 1, 1}, 0, true);
    box("Drop", {0, 0, 5}, {1, 1, 1}, 9);
    box("Wall", {0, 0, 7}, {1, 1, 1}, 0);
    struct Case {
        unsigned mask;
        bool triggers;
        const char* expected;
    };
    // The front faces are at 2.5 (Trigger), 4.5 (Drop, layer 9) and 6.5 (Wall), so each row names
    // the first box its filter lets through. With layer 9 masked out and triggers off, for
    // example, the ray passes two boxes and stops at the Wall. Mask 1 << 9 still skips the trigger
    // although triggers are allowed, because that box is on layer 0. No box is on layer 4.
    const Case cases[] = {
        {kAllLayers, false, "Drop"},
        {kAllLayers, true, "Trigger"},
        {~(1u << 9), false, "Wall"},
        {1u << 9, true, "Drop"},
        {1u << 4, true, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<RaycastHit> hit = Physics::raycast(forwardRay(), 100, c.mask, c.triggers);
        SCOPED_TRACE(std::to_string(c.mask) + (c.triggers ? " with triggers" : ""));
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->gameObject->name, c.expected);
        }
    }
}

TEST_F(PhysicsTest, RayStartingInsideAColliderPassesThroughItAndTheIgnoredOneIsSkipped) {
    GameObject* body = box("Body", {0, 0, 0}, {1, 2, 1});
    GameObject* wall = box("Wall", {0, 0, 6});
    // The origin lies inside the body, which spans -0.5 to 0.5 in z. Leaving it does not count as
    // a hit, so the wall is the first one reported.
    std::optional<RaycastHit> hit = Physics::raycast(forwardRay(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, wall);

    GameObject* shield = box("Shield", {0, 0, 3});
    const Collider* ignored = shield->getComponent<Collider>();
    // Starting at z = -5 puts the origin outside the body, so the box that the first ray passed
    // through now stops this one.
    hit = Physics::raycast(forwardRay({0, 0, -5}), 100, kAllLayers, false, ignored);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, body);
}

TEST_F(PhysicsTest, CollidersFollowMovedScaledAndReparentedObjects) {
    GameObject* b = box("B", {0, 0, 5});
    b->transform().localPosition = {3, 0, 5};  // moved after it joined the world
    // The box now spans 2.5 to 3.5 in x, so a ray along x = 0 misses it. A hit here would mean the
    // collider was still at its old place.
    EXPECT_FALSE(Physics::raycast(forwardRay(), 100));
    std::optional<RaycastHit> hit = Physics::raycast(forwardRay({3, 0, 0}), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

    // Scale multiplies size: a depth of 1 * 4 reaches 2 units either side of z = 5, so the front
    // face moves to 3.
    b->transform().localScale = {1, 1, 4};
    hit = Physics::raycast(forwardRay({3, 0, 0}), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
    b->getComponent<BoxCollider>()->size = {1, 1, 0.5f};  // a size changed by code counts too
    // The depth is now 0.5 * 4 = 2, so the face is one unit before the centre, at 4.
    hit = Physics::raycast(forwardRay({3, 0, 0}), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    b->getComponent<BoxCollider>()->size = {1, 1, 1};

    // Moving the parent moves the child's collider; the collider's centre is in scaled local units.
    GameObject* parent = Engine::create("Parent");
    parent->transform().localPosition = {-4, 0, 0};
    // Local position and scale are set again right after this, so the distances below do not rest
    // on what reparenting does to them.
    b->setParent(parent, false);
    b->transform().localPosition = {0, 0, 5};
    b->transform().localScale = {1, 1, 1};
    b->getComponent<BoxCollider>()->center = {0, 0, 1};
    // The centre offset adds to the local position: 5 + 1 = 6, less half the depth, gives 5.5
    // along the parent's forward axis.
    hit = Physics::raycast(forwardRay({-4, 0, 0}), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    parent->transform().localRotation = Transform::fromEuler({0, 90, 0});  // child now lies along +X
    EXPECT_FALSE(Physics::raycast(forwardRay({-4, 0, 0}), 100));
    // Turning the parent by 90 degrees about Y swings the child round it, so the same 5.5 is found
    // along +X from the parent's position.
    hit = Physics::raycast(Ray{{-4, 0, 0}, {1, 0, 0}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersLeaveTheWorld) {
    GameObject* a = box("A", {0, 0, 5});
    // Checked first, so that the count of 0 at the end shows a collider leaving and not one that
    // never joined.
    ASSERT_EQ(Physics::colliderCount(), 1);
    a->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(Physics::raycast(forwardRay(), 100));
    a->getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(Physics::raycast(forwardRay(), 100));
    a->setActive(false);
    EXPECT_FALSE(Physics::raycast(forwardRay(), 100));
    // Made active again so that the misses below come from the destruction and not from the object
    // being switched off.
    a->setActive(true);
    Engine::destroy(a);
    // Destruction is carried out at the end of a frame, so one has to run before the count can
    // drop.
    Engine::runFrames(1);
    EXPECT_EQ(Physics::colliderCount(), 0);
    EXPECT_FALSE(Physics::raycast(forwardRay(), 100));
}

TEST_F(PhysicsTest, SphereAndCapsuleShapesAndSweepsMeasureTheirDistances) {
    GameObject* ball = Engine::create("Ball");
    ball->transform().localPosition = {0, 0, 10};
    ball->addComponent<SphereCollider>()->radius = 1;
    GameObject* pillar = Engine::create("Pillar");
    pillar->transform().localPosition = {5, 0, 10};
    auto* capsule = pillar->addComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    // Height includes the rounded ends: with radius 0.5 the end spheres are centred 1.5 above and
    // below the middle, and the tip is at 2.
    capsule->height = 4;

    std::optional<RaycastHit> hit = Physics::raycast(forwardRay(), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    // The capsule is 4 tall: a ray at height 1.6 meets its upper end sphere, 0.1 above that sphere's centre.
    hit = Physics::raycast(forwardRay({5, 1.6f, 0}), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, pillar);
    // Inside the end sphere the ray is 1.6 - 1.5 = 0.1 off centre, so it meets the surface
    // sqrt(0.5^2 - 0.1^2) = sqrt(0.24), about 0.49, before z = 10.
    EXPECT_NEAR(hit->distance, 10 - std::sqrt(0.24f), 1e-2f);
    EXPECT_FALSE(Physics::raycast(forwardRay({5, 2.1f, 0}), 100));

    hit = Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    // Distance is how far the swept sphere's centre travels, 10 - 1 - 0.5 = 8.5, while the point
    // is where the surfaces touch, on the ball at z = 9.
    EXPECT_NEAR(hit->distance, 8.5f, 1e-2f);
    EXPECT_NEAR(hit->point.z, 9.0f, 1e-2f);
    // A capsule lying along X, swept forward, is wide enough to catch both.
    hit = Physics::capsuleCast({-1, 0, 0}, {6, 0, 0}, 0.25f, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    // The ball is met first, at 10 - 1 - 0.25 = 8.75; the pillar, with its smaller radius, would
    // only be met at 9.25. The next line stops the sweep at 8, short of both.
    EXPECT_NEAR(hit->distance, 8.75f, 1e-2f);
    EXPECT_FALSE(Physics::capsuleCast({-1, 0, 0}, {6, 0, 0}, 0.25f, {0, 0, 1}, 8));
}

TEST_F(PhysicsTest, BadQueryInputsFindNothing) {
    box("Wall", {0, 0, 5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The wall stands straight ahead, so a miss means the input itself was turned down. The cases
    // cover a zero direction, NaN in direction, origin or reach, a reach of zero or less, and a
    // radius of zero or less.
    EXPECT_FALSE(Physics::raycast(Ray{{0, 0, 0}, {0, 0, 0}}, 100));
    EXPECT_FALSE(Physics::raycast(Ray{{0, 0, 0}, {0, nan, 1}}, 100));
    EXPECT_FALSE(Physics::raycast(forwardRay(), 0));
    EXPECT_FALSE(Physics::raycast(forwardRay(), -3));
    EXPECT_FALSE(Physics::raycast(forwardRay(), nan));
    EXPECT_TRUE(Physics::raycastAll(Ray{{nan, 0, 0}, {0, 0, 1}}, 100).empty());
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0, {0, 0, 1}, 100));
    EXPECT_FALSE(Physics::capsuleCast({0, 0, 0}, {0, 1, 0}, 0.5f, {0, 0, 0}, 100));
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 5}, -1).empty());
    // A ray that is not of unit length is still measured in world units.
    const std::optional<RaycastHit> hit = Physics::raycast(Ray{{0, 0, 0}, {0, 0, 3}}, 100);
    ASSERT_TRUE(hit);
    // The direction has length 3. Without normalising, the hit would come out as 4.5 / 3 = 1.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapTestsAndPenetrationPushOut) {
    GameObject* a = box("A", {0, 0, 0});
    GameObject* t = box("T", {3, 0, 0}, {1, 1, 1}, 0, true);
    // The sphere reaches from 0.9 down to x = 0.4, just inside A's face at 0.5. At 1.6 it covers
    // 1.1 to 2.1, in the gap between A and T.
    std::vector<Collider*> found = Physics::overlapSphere({0.9f, 0, 0}, 0.5f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), a);
    EXPECT_TRUE(Physics::overlapSphere({1.6f, 0, 0}, 0.5f).empty());
    // The query sits in the middle of T, which is left out because triggers are not included by
    // default.
    EXPECT_TRUE(Physics::overlapBox({3, 0, 0}, {0.2f, 0.2f, 0.2f}).empty());
    // The identity rotation is spelled out only to get at the mask and trigger arguments behind
    // it; glm::quat takes w first.
    found = Physics::overlapBox({3, 0, 0}, {0.2f, 0.2f, 0.2f}, glm::quat(1, 0, 0, 0), kAllLayers, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), t);
    EXPECT_EQ(Physics::overlapCapsule({-2, 0, 0}, {4, 0, 0}, 0.1f, kAllLayers, true).size(), 2u);

    // A capsule sunk 0.2 into the box's +X face is pushed straight back out; triggers never push.
    const glm::vec3 push = Physics::capsulePenetration({0.8f, -1, 0}, {0.8f, 1, 0}, 0.5f);
    // The capsule's side reaches x = 0.8 - 0.5 = 0.3 and the box face is at 0.5, so 0.2 along +X
    // is the shortest way out.
    EXPECT_NEAR(push.x, 0.2f, 1e-2f);
    EXPECT_NEAR(push.y, 0.0f, 1e-2f);
    EXPECT_NEAR(push.z, 0.0f, 1e-2f);
    // This capsule stands in the middle of the trigger T and gets no push; the next one repeats
    // the sunken capsule but ignores A, the one solid box there.
    EXPECT_EQ(Physics::capsulePenetration({3, -1, 0}, {3, 1, 0}, 0.5f), glm::vec3(0));
    EXPECT_EQ(Physics::capsulePenetration({0.8f, -1, 0}, {0.8f, 1, 0}, 0.5f, kAllLayers, a->getComponent<Collider>()),
              glm::vec3(0));
}

TEST_F(PhysicsTest, TriggerReportsEnterOnceThenStaysThenExitsToBothObjects) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* zoneLog = zone->addComponent<TriggerLog>();
    GameObject* walker = box("Walker", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* walkerLog = walker->addComponent<TriggerLog>();

    // The zone ends at x = 1 and the walker begins at 4.75, so nothing touches yet.
    Engine::runFrames(2);
    EXPECT_TRUE(zoneLog->calls.empty());

    walker->transform().localPosition = {0.5f, 0, 0};
    Engine::runFrames(3);
    // Three steps give one enter and two stays: the step that reports the enter does not report a
    // stay as well.
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"enter:Walker", "stay:Walker", "stay:Walker"}));
    EXPECT_EQ(walkerLog->calls, (std::vector<std::string>{"enter:Zone", "stay:Zone", "stay:Zone"}));

    walker->transform().localPosition = {5, 0, 0};
    Engine::runFrames(2);
    EXPECT_EQ(zoneLog->count("exit:Walker"), 1);
    EXPECT_EQ(walkerLog->count("exit:Zone"), 1);
    // One enter, two stays and one exit. The second frame after leaving added nothing.
    EXPECT_EQ(zoneLog->calls.size(), 4u);

    // Coming back enters again.
    walker->transform().localPosition = {0, 0, 0};
    Engine::runFrames(1);
    EXPECT_EQ(zoneLog->count("enter:Walker"), 2);
}

TEST_F(PhysicsTest, TriggerPairEndsWhenAColliderGoesAway) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* zoneLog = zone->addComponent<TriggerLog>();
    GameObject* walker = box("Walker", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* walkerLog = walker->addComponent<TriggerLog>();
    // Another trigger overlapping the zone reports nothing: triggers only sense solid colliders.
    box("OtherZone", {0.5f, 0, 0}, {2, 2, 2}, 0, true);
    // All three boxes overlap from the start, so the first step already reports the enter.
    Engine::runFrames(1);
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"enter:Walker"}));

    // Deactivated: the zone hears the exit, the walker's own components are asleep.
    walker->setActive(false);
    Engine::runFrames(1);
    EXPECT_EQ(zoneLog->count("exit:Walker"), 1);
    EXPECT_EQ(walkerLog->count("exit:Zone"), 0);

    walker->setActive(true);
    Engine::runFrames(1);
    EXPECT_EQ(zoneLog->count("enter:Walker"), 2);

    // Destroyed (at the end of the frame): nothing to name, so no call, and no stale pair later.
    Engine::destroy(walker);
    Engine::runFrames(1);
    // Counted after the frame that destroys the walker, since it goes only at the end of that
    // frame and the step before may still log a stay.
    const size_t callsBefore = zoneLog->calls.size();
    Engine::runFrames(3);
    EXPECT_EQ(zoneLog->calls.size(), callsBefore);
    // This one exit is from the deactivation above; the destruction added none.
    EXPECT_EQ(zoneLog->count("exit:Walker"), 1);
}

TEST_F(PhysicsTest, TriggerCallbackMayDestroyOrDisableWhatItTouches) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    // Changes the world from inside the callback, destroying the other object and switching off
    // its own collider while calls of the same step are still to come. The step must therefore not
    // depend on the pair staying as it was found.
    struct Eater : Component {
        const char* typeName() const override { return "Eater"; }
        void OnTriggerEnter(GameObject& other) override {
            ++eaten;
            Engine::destroy(&other);
            gameObject().getComponent<BoxCollider>()->setEnabled(false);
        }
        int eaten = 0;
    };
    auto* eater = zone->addComponent<Eater>();
    // The coins are 0.2 wide at x = 0.2 and -0.2, so both lie inside the zone without touching
    // each other.
    box("Coin1", {0.2f, 0, 0}, {0.2f, 0.2f, 0.2f});
    box("Coin2", {-0.2f, 0, 0}, {0.2f, 0.2f, 0.2f});
    Engine::runFrames(3);
    // Both coins entered in the same step; the first callback switched the zone off, the second still ran.
    EXPECT_EQ(eater->eaten, 2);
    EXPECT_EQ(Engine::find("Coin1"), nullptr);
}

TEST_F(PhysicsTest, SceneFileCollidersAndTheirErrors) {
    testing_support::TempDir assets;
    Resources::setAssetsDir(assets.path());
    // The crate's collider is centred at 4 + 1 = 5 and is 2 deep, so its front face is at z = 4.
    // The gate is a trigger in front of it, with its surface at 1.5.
    assets.write("scenes/room.json", R"({"objects": [
        {"name": "Crate", "position": [0, 0, 4], "layer": 3,
         "components": [{"type": "BoxCollider", "size": [2, 2, 2], "center": [0, 0, 1]}]},
        {"name": "Gate", "position": [0, 0, 2],
         "components": [{"type": "SphereCollider", "radius": 0.5, "isTrigger": true}]}]})");
    ASSERT_TRUE(Engine::loadScene("room"));
    Engine::runFrames(1);
    std::optional<RaycastHit> hit = Physics::raycast(forwardRay(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Crate");
    EXPECT_EQ(hit->gameObject->layer, 3);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    // The same ray with triggers included stops at the gate, which shows that isTrigger was read
    // from the file.
    hit = Physics::raycast(forwardRay(), 100, kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Gate");

    // Each row pairs a component holding one bad value with the text its error must contain.
    const struct {
        const char* component;
        const char* message;
    } bad[] = {
        {R"({"type": "BoxCollider", "size": [1, 0, 1]})", "'size' should be three positive numbers"},
        {R"({"type": "SphereCollider", "radius": -1})", "'radius' should be a positive number"},
        {R"({"type": "CapsuleCollider", "height": -2})", "'height' should be a number of 0 or more"},
    };
    for (const auto& b : bad) {
        const nlohmann::json file = nlohmann::json::parse(std::string(R"({"objects": [{"name": "X", "components": [)") +
                                                          b.component + "]}]}");
        try {
            // The JSON is built in memory; the path is passed along so that the error can name it,
            // which is checked below.
            Resources::buildObjects(file, "scenes/bad.json");
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // rows run.
            ADD_FAILURE() << "no error for " << b.component;
        } catch (const SceneError& e) {
            EXPECT_NE(e.message.find("scenes/bad.json"), std::string::npos) << e.message;
            EXPECT_NE(e.message.find(b.message), std::string::npos) << e.message;
        }
    }
}

TEST_F(PhysicsTest, CameraScreenCentreRayHitsWhatTheCameraFaces) {
    // Fixes the screen so that pixel (640, 360) is exactly its centre.
    Device::setScreenSize(1280, 720);
    GameObject* cam = Engine::create("Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    cam->transform().localRotation = Transform::fromEuler({0, 90, 0});  // facing +X
    box("Target", {6, 0, 0});
    const std::optional<RaycastHit> hit = Physics::raycast(Camera::main()->screenPointToRay({640, 360}), 12);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Target");
    // The target's near face is at 6 - 0.5 = 5.5, well within the reach of 12, so the distance is
    // measured from the camera's own position.
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, TriggerHooksComeBackAfterEngineShutdown) {
    // The second round builds its world straight after a shutdown, with no reset between. If the
    // physics step were hooked up only once per process, that round would log no enter.
    for (int round = 0; round < 2; ++round) {
        GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        auto* log = zone->addComponent<TriggerLog>();
        box("Walker", {0, 0, 0});
        Engine::runFrames(1);
        EXPECT_EQ(log->count("enter:Walker"), 1) << "round " << round;
        // TearDown calls this again after the last round, so a repeated shutdown has to be
        // harmless.
        Engine::shutdown();
        EXPECT_EQ(Physics::colliderCount(), 0);
        // Set again so that the second round has the same step per frame, whatever the shutdown
        // did to it.
        Time::targetFrameRate = 50;
    }
}

} // namespace
