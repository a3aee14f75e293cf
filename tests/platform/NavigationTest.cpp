/*
 * Walks agents over navigation meshes baked from colliders and checks their paths, speed, turning
 * and stopping, and what happens when the mesh or the crowd changes. Most tests share a level
 * whose floor and wall hang below a surface component, and add agents with known settings, so the
 * expected distances and times can be worked out by hand. Movement happens in frames of 0.02 s: a
 * test sets a destination, runs frames and reads the transform. The last tests check the triangles
 * colliders hand over, and levels that come from scene files.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Time.h"

using namespace platform;

namespace {

// Height is left out because an agent may stand slightly above or below the floor; where it
// matters, the tests check it apart with a margin of 0.15.
float horizontalDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        Time::targetFrameRate = 50;  // one fixed step of 0.02 s per frame
        level = Engine::create("Level");
        // The surface is there before the floor and the wall, so the mesh has to take in solids
        // added after it.
        surface = level->addComponent<NavMeshSurface>();
        // A 20 x 20 floor with its top at y = 0, and a wall across the middle from x = -6 to 6.
        solid("Floor", {0, -0.5f, 0}, {20, 1, 20});
        // Its top is at y = 2 and it is half a unit thick. The floor reaches 10 to each side,
        // which leaves a way of 4 units round either end.
        solid("Wall", {0, 1, 0}, {12, 2, 0.5f});
    }
    void TearDown() override { Engine::shutdown(); }

    GameObject* solid(const std::string& name, glm::vec3 position, glm::vec3 size) {
        // Made a child of the level, since a surface bakes the colliders below its own object.
        GameObject* o = level->adoptChild(std::make_unique<GameObject>(name));
        o->transform().localPosition = position;
        o->addComponent<BoxCollider>()->size = size;
        return o;
    }
    static NavAgent* agent(glm::vec3 at, const std::string& name = "Zombie") {
        GameObject* o = Engine::create(name);
        // Placed before the agent component is added, so the agent joins the mesh where it stands
        // and not at the origin.
        o->transform().localPosition = at;
        auto* a = o->addComponent<NavAgent>();
        a->speed = 3.5f;
        a->radius = 0.3f;
        a->angularSpeed = 720;
        a->stoppingDistance = 0.3f;
        return a;
    }
    GameObject* level = nullptr;
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavigationTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    // Start and goal face each other across the middle of the wall, so the straight line is
    // blocked and both ways round are equally long.
    NavAgent* a = agent({0, 0, -5});
    const glm::vec3 goal{0, 0, 5};
    ASSERT_TRUE(a->setDestination(goal));
    EXPECT_TRUE(a->isOnNavMesh());
    Engine::runFrames(1);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    // Round the end of the wall: well over the straight 10.
    EXPECT_GT(a->remainingDistance(), 14);
    // Each half runs from 5 in front of the wall to just past its end at x = 6, about 8 units, so
    // 16 in all. The bounds leave room for the clearance and for the coarseness of the mesh.
    EXPECT_LT(a->remainingDistance(), 18);

    glm::vec3 last = a->transform().position();
    float widest = 0;
    int steps = 0;
    // The count of 1500 steps, or 30 s, ends the loop when the agent is stuck, so the test fails
    // with its position and does not hang.
    while (horizontalDistance(a->transform().position(), goal) > a->stoppingDistance + 0.05f && steps < 1500) {
        Engine::runFrames(1);
        ++steps;
        const glm::vec3 now = a->transform().position();
        widest = std::max(widest, std::fabs(now.x));
        // Crossing the wall's line is only allowed beyond its ends.
        if ((last.z < 0) != (now.z < 0)) {
            // A change of sign in z between two frames means the agent has crossed the wall's
            // line, and past x = 6 on either side is the way to do that without passing through.
            ASSERT_GT(std::fabs(now.x), 6) << "went through the wall at step " << steps;
        }
        // At 3.5 per second a frame allows 0.07 units; the small extra is for rounding.
        ASSERT_LE(horizontalDistance(now, last), a->speed * 0.02f + 1e-3f) << "faster than its speed";
        last = now;
    }
    ASSERT_LT(steps, 1500) << "never arrived; stands at " << a->transform().position().x << ", " << a->transform().position().z;
    EXPECT_GT(widest, 6);
    EXPECT_NEAR(a->transform().position().y, 0, 0.15f);
    // 16 units at 3.5 per second is about 4.6 s.
    EXPECT_LT(steps * 0.02f, 7.0f);

    // Arrived: it stays put inside the stopping distance.
    const glm::vec3 stop = a->transform().position();
    Engine::runFrames(50);
    EXPECT_LT(horizontalDistance(a->transform().position(), stop), 0.1f);
    EXPECT_LE(horizontalDistance(a->transform().position(), goal), a->stoppingDistance + 0.05f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
    // Arriving does not clear the path. Code that waits for an arrival has to look at the
    // remaining distance.
    EXPECT_TRUE(a->hasPath());
}

TEST_F(NavigationTest, ChaserAskingEveryStepStillStopsAtItsStoppingDistance) {
    NavAgent* a = agent({-8, 0, -5});
    a->stoppingDistance = 1.0f;
    const glm::vec3 target{-8, 0, 3};
    for (int i = 0; i < 200; ++i) {
        // The same destination is set again before each frame, as a chaser would do. A new request
        // must not make the agent forget that it is close enough, or it would creep on to the
        // target.
        ASSERT_TRUE(a->setDestination(target));
        Engine::runFrames(1);
    }
    const float d = horizontalDistance(a->transform().position(), target);
    EXPECT_LE(d, 1.0f);
    // There are 7 units to walk and 4 s allow 14, so it has had time to arrive. The lower bound
    // shows that it did not run on past its stopping distance.
    EXPECT_GT(d, 0.8f);
}

TEST_F(NavigationTest, AgentKeepsItsDestinationWhenTheMeshIsBakedAgain) {
    NavAgent* a = agent({-8, 0, -5});
    ASSERT_TRUE(a->setDestination({-8, 0, 5}));
    Engine::runFrames(10);
    // More of the level arrives after the first bake (a surface enabled later in the load).
    GameObject* more = Engine::create("Annex");
    // Enabled with nothing below it yet; its floor follows, from z = 10 to 20, right against the
    // edge of the first one.
    more->addComponent<NavMeshSurface>();
    GameObject* annexFloor = more->adoptChild(std::make_unique<GameObject>("AnnexFloor"));
    annexFloor->transform().localPosition = {0, -0.5f, 15};
    annexFloor->addComponent<BoxCollider>()->size = {20, 1, 10};
    Engine::runFrames(1);
    // The destination is not set again: the agent has to carry it over to the new mesh by itself.
    EXPECT_TRUE(a->hasPath());
    Engine::runFrames(200);
    EXPECT_LT(horizontalDistance(a->transform().position(), {-8, 0, 5}), 0.4f);
    EXPECT_TRUE(Navigation::samplePosition({0, 0, 15}, 0.5f));
}

TEST_F(NavigationTest, CalculatedPathGoesRoundTheWallEnd) {
    const std::vector<glm::vec3> path = Navigation::calculatePath({0, 0, -5}, {0, 0, 5});
    // The start, the end and at least one corner between them. Two points would mean a straight
    // line through the wall.
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(horizontalDistance(path.front(), {0, 0, -5}), 0.2f);
    EXPECT_LT(horizontalDistance(path.back(), {0, 0, 5}), 0.2f);
    bool pastEnd = false;
    for (const glm::vec3& p : path) pastEnd = pastEnd || std::fabs(p.x) > 6;
    EXPECT_TRUE(pastEnd);
    // Inside the wall there is no mesh; off the floor there is none either.
    EXPECT_FALSE(Navigation::samplePosition({0, 0, 0}, 0.2f));
    EXPECT_TRUE(Navigation::samplePosition({3, 0.5f, 3}, 1));
    EXPECT_TRUE(Navigation::calculatePath({0, 0, -5}, {50, 0, 50}).empty());
}

TEST_F(NavigationTest, TurnsNoFasterThanItsAngularSpeed) {
    NavAgent* a = agent({-8, 0, -5});
    a->angularSpeed = 90;
    a->transform().localRotation = Transform::fromEuler({0, 180, 0});  // facing -Z, away from the goal
    ASSERT_TRUE(a->setDestination({-8, 0, 8}));
    Engine::runFrames(25);  // 0.5 s: 45 degrees of the half turn
    const glm::vec3 f = a->transform().forward();
    // The agent began facing -Z, so the angle is measured from there. The clamp matters because
    // rounding can push the value just past 1, where acos gives no number.
    EXPECT_NEAR(glm::degrees(std::acos(std::clamp(-f.z, -1.0f, 1.0f))), 45, 2);
    EXPECT_NEAR(f.y, 0, 1e-4f);
    // Two more seconds allow 180 degrees, and 135 are left to turn.
    Engine::runFrames(100);
    EXPECT_GT(a->transform().forward().z, 0.95f);  // faces the way it walks
}

TEST_F(NavigationTest, DisabledAgentStandsAndStartsAgainFromWhereItIs) {
    NavAgent* a = agent({-8, 0, -5});
    ASSERT_TRUE(a->setDestination({8, 0, -5}));
    Engine::runFrames(20);
    const glm::vec3 paused = a->transform().position();
    // In 0.4 s it can cover 1.4 units at most, so more than 1 shows that it was well on its way
    // when it was switched off.
    EXPECT_GT(paused.x, -8 + 1);
    a->setEnabled(false);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->setDestination({8, 0, -5}));
    Engine::runFrames(30);
    // Compared exactly: nothing may write to the transform of an agent that is off.
    EXPECT_EQ(a->transform().position(), paused);
    EXPECT_EQ(Navigation::agentCount(), 0);

    // Moved by hand while off, then on again: it starts from the new spot.
    a->transform().setPosition({-8, 0, 5});
    a->setEnabled(true);
    // The old destination went with the disabling, so a new one has to be set after switching it
    // on.
    ASSERT_TRUE(a->setDestination({-8, 0, 8}));
    Engine::runFrames(50);
    EXPECT_NEAR(a->transform().position().x, -8, 0.2f);
    EXPECT_GT(a->transform().position().z, 6);
}

TEST_F(NavigationTest, StoppedWarpedAndMovedAgents) {
    NavAgent* a = agent({-8, 0, -5});
    ASSERT_TRUE(a->setDestination({8, 0, -5}));
    a->isStopped = true;
    Engine::runFrames(30);
    EXPECT_NEAR(a->transform().position().x, -8, 0.05f);
    // Being stopped holds the agent in place but keeps its path, so it walks on below without a
    // new destination. Disabling it drops the path.
    EXPECT_TRUE(a->hasPath());
    a->isStopped = false;
    Engine::runFrames(30);
    EXPECT_GT(a->transform().position().x, -7);

    // Warp: there at once, on the mesh, with no path.
    ASSERT_TRUE(a->warp({5, 1, 5}));
    EXPECT_NEAR(a->transform().position().x, 5, 1e-3f);
    EXPECT_NEAR(a->transform().position().y, 0, 0.15f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FLOAT_EQ(a->remainingDistance(), 0);
    Engine::runFrames(10);
    EXPECT_NEAR(a->transform().position().x, 5, 0.05f);
    EXPECT_FALSE(a->warp({50, 0, 50}));  // nowhere near the mesh

    // Placed by hand while walking: it goes on from there to the same destination.
    ASSERT_TRUE(a->setDestination({8, 0, 8}));
    Engine::runFrames(5);
    a->transform().setPosition({-8, 0, 8});
    Engine::runFrames(1);
    // One frame moves it 0.07 at most. A position remembered from before the move would put it
    // back near x = 5.
    EXPECT_LT(a->transform().position().x, -7.8f);
    // The way is now 16 units long, and 6 s allow 21.
    Engine::runFrames(300);
    EXPECT_LT(horizontalDistance(a->transform().position(), {8, 0, 8}), 0.4f);
}

TEST_F(NavigationTest, TriggersAndTheAgentsOwnCollidersAreNotBaked) {
    GameObject* zone = solid("Zone", {-8, 1, 0}, {3, 2, 3});
    // The zone lies right across the straight way at x = -8. Baked as solid, it would force a
    // detour.
    zone->getComponent<BoxCollider>()->isTrigger = true;
    NavAgent* a = agent({-8, 0, -5});
    a->gameObject().addComponent<BoxCollider>()->size = {0.6f, 2, 0.6f};
    // An agent's body under the surface does not cut itself a hole either.
    a->gameObject().setParent(level);
    ASSERT_TRUE(a->setDestination({-8, 0, 5}));
    Engine::runFrames(1);
    // The straight way is 10 units, so half a unit more leaves no room for a way round the zone or
    // round a hole under the agent.
    EXPECT_LT(a->remainingDistance(), 10.5f);  // straight through the trigger
}

TEST_F(NavigationTest, WithoutASurfaceAgentsHaveNowhereToGo) {
    Engine::destroy(level);
    // The level goes at the end of this frame and takes its surface with it.
    Engine::runFrames(1);
    Log::startCapture();
    NavAgent* a = agent({0, 0, -5});
    EXPECT_FALSE(Navigation::hasNavMesh());
    EXPECT_FALSE(a->setDestination({0, 0, 5}));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), 0);
    Engine::runFrames(5);
    EXPECT_EQ(a->transform().position(), glm::vec3(0, 0, -5));
    Log::stopCapture();

    // A surface over nothing solid says so.
    Log::startCapture();
    GameObject* empty = Engine::create("Empty");
    empty->addComponent<NavMeshSurface>();
    // No frame has run since the surface was added, so asking for the mesh is enough to have the
    // bake tried and its result logged.
    EXPECT_FALSE(Navigation::hasNavMesh());
    EXPECT_TRUE(Log::sawLine("navigation mesh of 'Empty': no solid colliders under it to bake"));
    Log::stopCapture();
}

TEST_F(NavigationTest, AgentOffTheMeshIsReportedOnceAndJoinsWhenPutOnIt) {
    Log::startCapture();
    NavAgent* a = agent({40, 0, 40});
    Engine::runFrames(5);
    EXPECT_FALSE(a->isOnNavMesh());
    int reports = 0;
    for (const std::string& line : Log::captured()) reports += line.find("NavAgent on Zombie") != std::string::npos;
    // Five frames off the mesh must give one line, not five.
    EXPECT_EQ(reports, 1);
    Log::stopCapture();
    a->transform().setPosition({5, 0, 5});
    Engine::runFrames(1);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavigationTest, CrowdGrowsForEveryAgentAndWalkersKeepTheirPaths) {
    // A first group walks; then far more join than a fresh crowd holds.
    std::vector<NavAgent*> walkers;
    for (int i = 0; i < 20; ++i) walkers.push_back(agent({-9.0f + static_cast<float>(i) * 0.9f, 0, -8}));
    Engine::runFrames(1);
    // Each walker goes straight across the floor to its own x, so those in the middle have to go
    // round the wall.
    for (NavAgent* w : walkers) ASSERT_TRUE(w->setDestination({w->transform().position().x, 0, 8}));
    Engine::runFrames(5);
    const int before = Navigation::crowdCapacity();
    for (int i = 0; i < 180; ++i) {
        // Rows of 20, one unit apart: i / 20 is a whole division and gives the row, so the nine
        // rows run from z = -6 to -0.4.
        agent({-9.5f + static_cast<float>(i % 20), 0, -6.0f + static_cast<float>(i / 20) * 0.7f}, "Crowd");
    }
    Engine::runFrames(1);
    EXPECT_EQ(Navigation::agentCount(), 200);
    EXPECT_GE(Navigation::crowdCapacity(), 200);
    EXPECT_GT(Navigation::crowdCapacity(), before);
    for (NavAgent* w : walkers) {
        EXPECT_TRUE(w->hasPath() || w->pathPending()) << w->gameObject().name;
        // Growing the crowd must not cost the walkers their destinations.
        EXPECT_NEAR(w->destination().z, 8, 1e-4);
    }
    // Room asked for ahead stays for the next mesh.
    EXPECT_TRUE(Navigation::makeRoomFor(600));
    // False because there is already more room than that: the room asked for can grow, but a
    // smaller number does not shrink it.
    EXPECT_FALSE(Navigation::makeRoomFor(100));
    Navigation::bake();
    // A bake starts on a new mesh, and the room asked for earlier has to carry over to it.
    EXPECT_GE(Navigation::crowdCapacity(), 600);
    Engine::runFrames(1);
    EXPECT_EQ(Navigation::agentCount(), 200);
}

TEST(NavigationShapes, ColliderTrianglesFaceOutwards) {
    testing_support::resetEngine();
    GameObject* o = Engine::create("Shapes");
    // Moved and turned, so that triangles left in local space would lie in the wrong place around
    // the world centre and fail the check.
    o->transform().localPosition = {1, 2, 3};
    o->transform().localRotation = Transform::fromEuler({10, 30, 0});
    std::vector<Collider*> colliders{o->addComponent<BoxCollider>(), o->addComponent<SphereCollider>(),
                                     o->addComponent<CapsuleCollider>()};
    for (Collider* c : colliders) {
        std::vector<glm::vec3> verts;
        std::vector<int> tris;
        c->triangulate(verts, tris);
        ASSERT_FALSE(tris.empty()) << c->typeName();
        const glm::vec3 centre = c->worldCenter();
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec3 a = verts[tris[i]];
            const glm::vec3 b = verts[tris[i + 1]];
            const glm::vec3 d = verts[tris[i + 2]];
            const glm::vec3 n = glm::cross(b - a, d - a);
            if (glm::length(n) < 1e-6f) continue;  // the pole's slivers
            // These shapes are convex, so a face looks outwards when its normal points the same
            // way as the line from the centre to the middle of the triangle. Corners in the
            // opposite order would turn the sign.
            ASSERT_GT(glm::dot(n, (a + b + d) / 3.0f - centre), 0) << c->typeName() << " triangle " << i / 3;
        }
    }
    Engine::shutdown();
}

class NavigationSceneTest : public ::testing::Test {
protected:
    // No level is built here: the scenes bring their own surface and floor, and a shared one would
    // hide a bake that fails.
    void SetUp() override {
        testing_support::resetEngine();
        Time::targetFrameRate = 50;
        Resources::setAssetsDir(assets.path());
    }
    void TearDown() override { Engine::shutdown(); }
    testing_support::TempDir assets;
};

TEST_F(NavigationSceneTest, EachSceneBakesItsOwnMeshFromItsFile) {
    const char* room = R"({"objects": [
        {"name": "Level", "components": [{"type": "NavMeshSurface", "agentRadius": 0.25, "cellSize": 0.1}],
         "children": [{"name": "Floor", "position": [%X%, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]}]},
        {"name": "Pet", "position": [%X%, 0, -3],
         "components": [{"type": "NavAgent", "speed": 2, "stoppingDistance": 0.3, "angularSpeed": 720, "radius": 0.3}]}]})";
    auto write = [&](const std::string& name, int x) {
        std::string text = room;
        // The mark stands in the text twice, for the floor and for the pet. The numbers put in
        // never contain it, so the search comes to an end.
        for (size_t at = text.find("%X%"); at != std::string::npos; at = text.find("%X%")) {
            text.replace(at, 3, std::to_string(x));
        }
        assets.write("scenes/" + name + ".json", text);
    };
    write("a", 0);
    write("b", 100);  // far from the first: a mesh left over from "a" would not serve
    for (const auto& [scene, x] : {std::pair<const char*, float>{"a", 0}, {"b", 100}}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(Engine::loadScene(scene));
        Engine::runFrames(1);
        auto* a = Engine::find("Pet")->getComponent<NavAgent>();
        EXPECT_FLOAT_EQ(a->speed, 2);
        ASSERT_TRUE(a->setDestination({x, 0, 3}));
        // At 2 units per second, 4 s allow 8 units for a way of 6.
        Engine::runFrames(200);
        EXPECT_LT(horizontalDistance(a->transform().position(), {x, 0, 3}), 0.4f);
        // 100 - x is the place of the other scene's floor: 100 while "a" is loaded and 0 while "b"
        // is. Mesh found there would belong to the wrong scene.
        EXPECT_FALSE(Navigation::samplePosition({100 - x, 0, 0}, 1));
    }

    assets.write("scenes/bad.json", R"({"objects": [{"name": "P", "components": [{"type": "NavAgent", "speed": -1}]}]})");
    Log::startCapture();
    // The call succeeds because the file exists; the bad value is reported when the scene is built
    // in the frame below.
    ASSERT_TRUE(Engine::loadScene("bad"));
    Engine::runFrames(1);
    EXPECT_TRUE(Log::sawLine("'speed', 'angularSpeed', 'acceleration' and 'stoppingDistance' should be 0 or more"));
    Log::stopCapture();
}

} // namespace
