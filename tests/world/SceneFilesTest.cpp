// The shipped hall and tomb floors: what the level code relies on is in every scene, arrivals are
// safe, and a body walking door to door reaches every entry.
#include <gtest/gtest.h>

#include <set>

#include "FloorRoute.h"
#include "TestSupport.h"
#include "platform/CharacterController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "data/Records.h"
#include "combat/Enemy.h"
#include "combat/HallPet.h"
#include "platform/Animation.h"
#include "world/BornPoint.h"
#include "world/DropedItem.h"
#include "world/FloorZones.h"
#include "world/HallManager.h"
#include "world/RoomItem.h"
#include "world/SceneEntry.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"
#include "world/TreasureBox.h"

using namespace platform;

namespace {

// Loads the real scene files and checks them against what the level code expects to find: entries,
// arrival points, spawn points, zones, torches and a navigation mesh. Most tests loop over this
// list, load a scene, let one frame run so its components start, and then query the engine for
// components. The walk tests go further and steer a character controller along a route from one
// entry's arrival point to another's trigger, watching that it passes no other entry. A new floor
// scene has to be added here to be covered by these loops.
const std::vector<std::string> kFloors = {"1-1", "f2", "2-1", "2-2", "2-3", "2-4", "2-5", "2-6", "2-7",
                                          "n_1_1", "n_1_2", "n_1_3", "n_1_4", "n_1_5", "n_1_6"};

class SceneFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        testing_support::registerBelowScreen();
        SceneManager::resetLevelState();
    }
    void TearDown() override { Engine::shutdown(); }

    // An ASSERT that fails in here only leaves this helper, not the calling test. The log is
    // checked for "scenes/" because a line that names a scene path during loading counts as a
    // complaint about the scene. The active scene is compared after the frame, so a scene that
    // leads elsewhere at once is noticed.
    void load(const std::string& name) {
        Log::startCapture();
        ASSERT_TRUE(Engine::loadScene(name)) << name;
        Engine::runFrames(1);
        Log::stopCapture();
        ASSERT_EQ(Engine::activeSceneName(), name);
        for (const std::string& line : Log::captured()) EXPECT_EQ(line.find("scenes/"), std::string::npos) << line;
    }

    static std::vector<SceneEntry*> entries() { return Engine::findComponents<SceneEntry>(); }

    /// A body like the player's, standing at `at`.
    static CharacterController* body(const glm::vec3& at) {
        GameObject* o = Engine::create("Walker");
        auto* c = o->addComponent<CharacterController>();
        c->radius = 0.5f;
        c->height = 2;
        c->center = {0, 1, 0};
        c->teleport(at);
        return c;
    }

    /// Walks the body along `points` at full stick until `arrived` holds; false after 90 s.
    static bool walk(CharacterController& c, const std::vector<glm::vec3>& points,
                     const std::function<bool(const glm::vec3&)>& arrived) {
        const float dt = 0.02f;
        size_t next = 0;
        MoveInput input;
        input.stickHeld = true;
        input.stick = {0, 1};
        input.speedPct = 1;
        // Keeps a key held on the test machine from steering the body.
        input.readKeys = false;
        // 4500 steps of 0.02 s make the 90 s limit.
        for (int step = 0; step < 4500; ++step) {
            const glm::vec3 p = c.transform().position();
            if (arrived(p)) return true;
            // A loop rather than a single test, so several close waypoints can be passed in one
            // step. Height is ignored, and the last point is never skipped: the body keeps heading
            // for it until `arrived` holds.
            while (next + 1 < points.size() && glm::length(glm::vec2(points[next].x - p.x, points[next].z - p.z)) < 0.3f)
                ++next;
            // The stick always points straight ahead, so the steering comes entirely from turning
            // this heading towards the next waypoint at each step. With forward (0, 0, 1) the
            // cross product gives right as (1, 0, 0).
            const glm::vec3 forward = floor_route::headingTo(p, points[next]);
            const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
            c.step(dt, input, forward, right);
        }
        return false;
    }
};

// Used with an upper limit of 450 to keep the number of separately drawn meshes in a scene down.
int meshCount() { return static_cast<int>(Engine::findComponents<MeshRenderer>().size()); }

TEST_F(SceneFilesTest, FloorsDrawRoomByRoomThroughTheirDoorways) {
    for (const std::string& name : kFloors) {
        load(name);
        RenderZones zones;
        describeFloorZones(zones);
        int rooms = 0;
        int corridors = 0;
        for (const RenderZones::Zone& z : zones.zones) {
            // rfind with position 0 matches only at the start of the name, and the comparison adds
            // 1 or 0 to the count.
            rooms += z.name.rfind("Room_", 0) == 0;
            corridors += z.name.rfind("Corridor_", 0) == 0;
            EXPECT_LT(z.min.y, 0.01f) << name << " " << z.name << " holds its floor";
            EXPECT_GT(z.max.y, 3) << name << " " << z.name << " holds its ceiling";
        }
        EXPECT_GE(rooms, 3) << name;
        // Each corridor opens into its two rooms, on the rooms' walls.
        ASSERT_EQ(zones.portals.size(), static_cast<size_t>(2 * corridors)) << name;
        for (const RenderZones::Portal& p : zones.portals) {
            // The order within a portal matters: `a` is the index of the corridor and `b` that of
            // the room. The name checks below hold the zone builder to it.
            const RenderZones::Zone& corridor = zones.zones[static_cast<size_t>(p.a)];
            const RenderZones::Zone& room = zones.zones[static_cast<size_t>(p.b)];
            EXPECT_EQ(corridor.name.rfind("Corridor_", 0), 0u) << name;
            EXPECT_EQ(room.name.rfind("Room_", 0), 0u) << name;
            // Corners 0 and 2 lie diagonally opposite each other, so their mean is the middle of
            // the doorway.
            const glm::vec3 middle = (p.corners[0] + p.corners[2]) * 0.5f;
            // Clamping gives the point of the room's box nearest to the doorway. It is the
            // doorway's middle itself when that lies inside the box, so a distance below 0.1 means
            // the portal touches the room.
            const glm::vec3 nearest = glm::clamp(middle, room.min, room.max);
            EXPECT_LT(glm::distance(nearest, middle), 0.1f) << name << " " << corridor.name << " meets " << room.name;
        }
    }
    // The hall is one open court: no zones, everything is tried against the view.
    load("hall1");
    RenderZones hall;
    describeFloorZones(hall);
    EXPECT_TRUE(hall.zones.empty());
}

TEST_F(SceneFilesTest, EveryChosenSceneExists) {
    // The names the level state can lead to, the random ones included.
    std::set<std::string> names{"hall1", "temple", "1-1", "f2", "2-7", "story", "loading1", "logo"};
    for (int n = 1; n <= 7; ++n) names.insert("2-" + std::to_string(n));
    for (int n = 1; n <= 6; ++n) names.insert("n_1_" + std::to_string(n));
    for (const std::string& n : names) EXPECT_TRUE(Resources::exists("scenes/" + n)) << n;
}

TEST_F(SceneFilesTest, TheTempleHoldsItsKeepersAStairBackAndItsChests) {
    load("temple");
    SceneEntry* up = nullptr;
    for (SceneEntry* e : entries()) {
        // The temple is entered by going down and left by going up, so an entry of any other mode
        // would be out of place.
        EXPECT_EQ(e->mode, SceneEntry::MODE_UP) << e->gameObject().name;
        up = e;
    }
    ASSERT_NE(up, nullptr);
    ASSERT_TRUE(up->bornPoint);
    ASSERT_TRUE(up->trigerPoint);
    EXPECT_TRUE(SceneEntry::placesPlayer(up->mode, 2)) << "going down into the temple places the player";
    const glm::vec3 born = up->bornPoint->transform().position();
    // The arrival must lie outside the stair's range with half a unit to spare, or the player
    // would be sent out of the temple on arriving.
    EXPECT_FALSE(SceneEntry::inReach(born, up->trigerPoint->transform().position(), up->range + 0.5f));
    auto* map = Engine::findComponent<SceneMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->enemyBornRoot) << "nothing spawns: the keepers are placed";
    int keepers = 0;
    int bosses = 0;
    for (Enemy* e : Engine::findComponents<Enemy>()) {
        SCOPED_TRACE(e->gameObject().name);
        ++keepers;
        // The boss is counted among the keepers as well, so the six or more required below include
        // it.
        bosses += e->isBoss;
        EXPECT_TRUE(e->isTemple);
        EXPECT_GT(e->enemyId, 0);
        // Each stands where a walk from the arrival reaches it, so a woken keeper can come.
        const auto at = Navigation::samplePosition(e->transform().position(), 0.5f);
        ASSERT_TRUE(at.has_value());
        const std::vector<glm::vec3> path = Navigation::calculatePath(born, *at);
        // A usable path has at least a start and an end. The distance check after it rules out a
        // path that stops short of the keeper.
        ASSERT_GE(path.size(), 2u);
        EXPECT_LT(glm::distance(path.back(), *at), 0.5f);
    }
    EXPECT_GE(keepers, 6);
    EXPECT_EQ(bosses, 1);
    EXPECT_EQ(Engine::findComponents<TreasureBox>().size(), 2u);
}

TEST_F(SceneFilesTest, TheEarlyChaptersOfferBothDeathCavesAndTheTemple) {
    // Chapters 2 and 3 have scenes of their own, so every player who gets that far passes these
    // side entries; the walk test below proves each one can be reached.
    const struct {
        int chapter;
        // A multiset, so that a second entry of the same kind on a floor would fail the comparison
        // instead of being merged.
        std::multiset<int> kinds;  // isDeathCave of the floor's special entries
    } floors[] = {{2, {1, 3}}, {3, {2}}};
    for (const auto& f : floors) {
        ModelChapter chapter;
        chapter.id = f.chapter;
        chapter.deep = 1;
        // Any level above 0 will do here; level 0 would give the hall. Chapter 2 leads to "f2" and
        // chapter 3 to "2-7", both fixed, so no random draw decides which scene is checked.
        const std::string scene = SceneManager::chooseScene(1, &chapter, 1);
        SCOPED_TRACE(scene);
        load(scene);
        std::multiset<int> kinds;
        for (SceneEntry* e : entries()) {
            if (e->isDeathCave > 0) {
                kinds.insert(e->isDeathCave);
                EXPECT_EQ(e->mode, SceneEntry::MODE_DOWN);
                EXPECT_TRUE(e->trigerPoint) << e->gameObject().name << " can never fire";
            }
        }
        EXPECT_EQ(kinds, f.kinds);
    }
}

TEST_F(SceneFilesTest, HallHoldsItsEntriesGateGuideAndCharacters) {
    load("hall1");
    auto* hall = Engine::findComponent<HallManager>();
    ASSERT_NE(hall, nullptr);
    // The gate's position is read further down, so the test stops here if the reference is
    // missing.
    ASSERT_TRUE(hall->pointHallToTomb);
    ASSERT_TRUE(hall->guideRoad);
    // An arrival for the way back from the menu or a death (nextStep 0) and for the way up the
    // first floor's stair (nextStep 1); none of them fires, and none opens the chapter list at once.
    for (int nextStep : {0, 1}) {
        SCOPED_TRACE(nextStep);
        int arrivals = 0;
        for (SceneEntry* e : entries()) {
            EXPECT_FALSE(e->trigerPoint) << e->gameObject().name;
            // nextStep 0 selects the hall entry and 1 the down entry. An entry without an arrival
            // point places nobody and is left out of the count.
            if (!SceneEntry::placesPlayer(e->mode, nextStep) || !e->bornPoint) continue;
            ++arrivals;
            const glm::vec3 born = e->bornPoint->transform().position();
            // An arrival nearer than this would count as standing at the gate, which is what opens
            // the chapter list.
            EXPECT_GT(glm::distance(born, hall->pointHallToTomb->transform().position()), HallManager::GATE_REARM_DISTANCE);
            // The ray starts 1 above the arrival and is 2 long, so it finds ground up to 1 below
            // it. Starting above keeps it from beginning inside the floor.
            const std::optional<RaycastHit> ground = Physics::raycast(Ray{born + glm::vec3(0, 1, 0), {0, -1, 0}}, 2);
            EXPECT_TRUE(ground.has_value());
        }
        // None would leave the player without a place to stand, and two would make it a matter of
        // order which one is used.
        EXPECT_EQ(arrivals, 1);
    }

    for (const char* name : {"Trader", "Hunter", "Isabella"}) {
        GameObject* npc = Engine::find(name);
        ASSERT_NE(npc, nullptr) << name;
        EXPECT_NE(npc->getComponent<Collider>(), nullptr) << name << " needs a collider on itself to be tapped";
    }
    // The hall's pet, with every clip its strolls and naps play.
    auto* pet = Engine::findComponent<HallPet>();
    ASSERT_NE(pet, nullptr);
    auto* clips = pet->gameObject().getComponent<Animation>();
    ASSERT_NE(clips, nullptr);
    // Clip names are compared exactly, including the two spaces in "Start  Rest".
    for (const char* clip : {"Idle", "Walk", "Start  Rest", "Rest", "End Rest"}) EXPECT_TRUE(clips->hasClip(clip)) << clip;
    auto* map = Engine::findComponent<SceneMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->enemyBornRoot) << "the hall spawns nothing";
    bool rain = false;
    // Only root objects are looked at, so a "Rain" object further down in the scene would not
    // satisfy this.
    for (GameObject* r : Engine::roots()) rain = rain || r->name == "Rain";
    EXPECT_TRUE(rain);
    EXPECT_LE(meshCount(), 450);
}

TEST_F(SceneFilesTest, HallGateIsAWalkFromTheArrival) {
    load("hall1");
    auto* hall = Engine::findComponent<HallManager>();
    glm::vec3 born{0, 0, 0};
    for (SceneEntry* e : entries()) {
        if (e->mode == SceneEntry::MODE_HALL) born = e->bornPoint->transform().position();
    }
    const glm::vec3 gate = hall->pointHallToTomb->transform().position();
    CharacterController* c = body(born);
    // The gate is the only waypoint, so the body walks in a straight line; anything solid in
    // between would hold it until the time runs out. Coming within the opening distance is enough,
    // as the gate does not have to be touched.
    EXPECT_TRUE(walk(*c, {gate}, [&](const glm::vec3& p) {
        return glm::distance(p, gate) < HallManager::GATE_OPEN_DISTANCE;
    }));
}

TEST_F(SceneFilesTest, FloorsHoldOneUpAndOneDownEntryAndSafeArrivals) {
    for (const std::string& name : kFloors) {
        SCOPED_TRACE(name);
        load(name);
        SceneEntry* up = nullptr;
        SceneEntry* down = nullptr;
        std::vector<SceneEntry*> all = entries();
        for (SceneEntry* e : all) {
            if (e->mode == SceneEntry::MODE_UP) {
                EXPECT_EQ(up, nullptr) << "two up entries";
                up = e;
            } else if (e->mode == SceneEntry::MODE_DOWN && e->isDeathCave <= 0) {
                EXPECT_EQ(down, nullptr) << "two down entries";
                down = e;
            } else if (e->mode == SceneEntry::MODE_DOWN) {
                // A second arrival point would compete with the down entry's on the way up.
                EXPECT_FALSE(e->bornPoint) << "a special cave places nobody";
                EXPECT_TRUE(e->trigerPoint);
            } else {
                ADD_FAILURE() << "a hall entry on a floor";
            }
        }
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        // Both arrivals are held against all entries of the floor, their own included: the player
        // stands beside the very stair just used, and must not set it off again.
        for (SceneEntry* arrival : {up, down}) {
            ASSERT_TRUE(arrival->bornPoint);
            ASSERT_TRUE(arrival->trigerPoint);
            const glm::vec3 born = arrival->bornPoint->transform().position();
            for (SceneEntry* e : all) {
                const float range = SceneEntry::rangeFor(e->isDeathCave, e->range);
                // The extra 0.5 keeps an arrival from lying just outside the range, where a small
                // movement would start a transition.
                EXPECT_FALSE(SceneEntry::inReach(born, e->trigerPoint->transform().position(), range + 0.5f))
                    << "arriving at " << arrival->gameObject().name << " is within reach of " << e->gameObject().name;
            }
            // The arrival stands on the floor.
            const std::optional<RaycastHit> ground = Physics::raycast(Ray{born + glm::vec3(0, 1, 0), {0, -1, 0}}, 2);
            ASSERT_TRUE(ground.has_value()) << arrival->gameObject().name;
            // The floors lie at height 0, and the arrival check allows 0.05 either way.
            EXPECT_NEAR(ground->point.y, 0, 0.05f);
        }
        EXPECT_LE(meshCount(), 450);
    }
}

TEST_F(SceneFilesTest, FloorsHoldACatchUpMarkerOnTheGroundBesideTheStairArrival) {
    for (const std::string& name : kFloors) {
        SCOPED_TRACE(name);
        load(name);
        glm::vec3 born{0, 0, 0};
        for (SceneEntry* e : entries())
            if (e->mode == SceneEntry::MODE_UP) born = e->bornPoint->transform().position();
        // Only dropped items with isDrag set count as markers. Exactly one is expected per floor,
        // and it has to be near the up entry's arrival point.
        int markers = 0;
        for (DropedItem* d : Engine::findComponents<DropedItem>()) {
            if (!d->isDrag) continue;
            ++markers;
            const glm::vec3 at = d->transform().position();
            // The distance includes height, so the marker is within 2.5 in any direction; the next
            // check limits the height further.
            EXPECT_LT(glm::distance(at, born), 2.5f);
            EXPECT_LT(std::abs(at.y - born.y), 1.3f) << "it fires when the player is on its floor";
            ASSERT_TRUE(Navigation::samplePosition(at, 0.5f).has_value()) << "the pet is put where it can walk";
        }
        EXPECT_EQ(markers, 1);
    }
}

TEST_F(SceneFilesTest, FloorsHoldSpawnPointsABossPointAndBreakableTorches) {
    for (const std::string& name : kFloors) {
        SCOPED_TRACE(name);
        load(name);
        auto* map = Engine::findComponent<SceneMap>();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->enemyBornRoot);
        EXPECT_TRUE(map->myTree);
        int boss = 0;
        ASSERT_GE(map->enemyBornRoot->childCount(), 4);
        // Each direct child of the spawn root must carry a BornPoint, so the root cannot be used
        // to group other objects.
        for (const auto& child : map->enemyBornRoot->children()) {
            auto* p = child->getComponent<BornPoint>();
            ASSERT_NE(p, nullptr) << child->name;
            EXPECT_TRUE(p->fireEft) << child->name;
            // A ratio of 1 or more marks a point that counts as a boss point. At least one is
            // needed, and more are allowed.
            if (p->bossRatio >= 1) ++boss;
        }
        EXPECT_GE(boss, 1);
        // The tag is spelled "troch" in the scenes as well; a corrected spelling on one side alone
        // would find no torches.
        const std::vector<GameObject*> torches = Engine::findAllWithTag("troch");
        EXPECT_GE(torches.size(), 6u);
        for (GameObject* t : torches) {
            auto* item = t->getComponent<RoomItem>();
            // The RoomItem and the Collider must be on the tagged object itself, not on a child,
            // because only its own components are looked up.
            ASSERT_NE(item, nullptr) << t->name;
            EXPECT_GE(item->hp, 1);
            EXPECT_FALSE(item->destroyItem.empty());
            EXPECT_NE(t->getComponent<Collider>(), nullptr) << t->name;
        }
    }
}

TEST_F(SceneFilesTest, EveryEntryIsAWalkFromTheArrivals) {
    for (const std::string& name : kFloors) {
        SCOPED_TRACE(name);
        load(name);
        // Read once per scene and used for all the routes on that floor.
        const floor_route::Floor floor = floor_route::readFloor();
        SceneEntry* up = nullptr;
        SceneEntry* down = nullptr;
        std::vector<SceneEntry*> targets;
        for (SceneEntry* e : entries()) {
            if (e->mode == SceneEntry::MODE_UP) up = e;
            if (e->mode == SceneEntry::MODE_DOWN && e->isDeathCave <= 0) down = e;
        }
        ASSERT_TRUE(up != nullptr && down != nullptr);
        // Down from the up stair, and to any special cave; up from the down shaft.
        std::vector<std::pair<SceneEntry*, SceneEntry*>> walks;
        for (SceneEntry* e : entries()) {
            if (e->mode == SceneEntry::MODE_DOWN) walks.push_back({up, e});
        }
        walks.push_back({down, up});
        for (const auto& [from, to] : walks) {
            const glm::vec3 start = from->bornPoint->transform().position();
            const glm::vec3 goal = to->trigerPoint->transform().position();
            const float range = SceneEntry::rangeFor(to->isDeathCave, to->range);
            const std::vector<glm::vec3> points = floor_route::route(floor, start, goal);
            ASSERT_FALSE(points.empty()) << "no way to " << to->gameObject().name;
            // The walker of the previous route is found by the name that body() gives it. The
            // frame afterwards lets it disappear, so it cannot stand in the way of the next one.
            if (GameObject* old = Engine::find("Walker")) Engine::destroy(old);
            Engine::runFrames(1);
            CharacterController* c = body(start);
            // On the way no other entry may fire.
            auto strayed = [&](const glm::vec3& p) {
                for (SceneEntry* e : entries()) {
                    if (e == to) continue;
                    if (SceneEntry::inReach(p, e->trigerPoint->transform().position(),
                                            SceneEntry::rangeFor(e->isDeathCave, e->range)))
                        return true;
                }
                return false;
            };
            bool wentAstray = false;
            // The callback runs before each step and so sees the whole path. wentAstray stays true
            // once set, even if the body leaves the other entry's range again, and it is judged
            // only after the walk has ended.
            EXPECT_TRUE(walk(*c, points, [&](const glm::vec3& p) {
                wentAstray = wentAstray || strayed(p);
                return SceneEntry::inReach(p, goal, range);
            }))
                << "walking from " << from->gameObject().name << " to " << to->gameObject().name << " stuck at "
                << c->transform().position().x << " " << c->transform().position().z;
            EXPECT_FALSE(wentAstray) << "the walk to " << to->gameObject().name << " passed another entry";
        }
    }
}

} // namespace

namespace {

TEST_F(SceneFilesTest, FloorsBakeANavigationMeshJoiningTheirEntries) {
    for (const std::string& name : kFloors) {
        SCOPED_TRACE(name);
        load(name);
        // Baked explicitly here, so a floor whose geometry yields no mesh fails at this line
        // rather than as a missing path.
        ASSERT_TRUE(Navigation::bake());
        SceneEntry* up = nullptr;
        SceneEntry* down = nullptr;
        for (SceneEntry* e : entries()) {
            if (e->mode == SceneEntry::MODE_UP) up = e;
            if (e->mode == SceneEntry::MODE_DOWN && e->isDeathCave <= 0) down = e;
        }
        ASSERT_TRUE(up != nullptr && down != nullptr);
        const glm::vec3 from = up->bornPoint->transform().position();
        const glm::vec3 to = down->trigerPoint->transform().position();
        const std::vector<glm::vec3> path = Navigation::calculatePath(from, to);
        // Fewer than two points means there is no path from the stair to the shaft.
        ASSERT_GE(path.size(), 2u) << "an enemy could not walk from the stair to the shaft";
        // Measured on the ground only, and with 1.5 to spare, because the shaft's trigger need not
        // lie on the mesh itself. It is still tight enough to reject a path that ends in another
        // room.
        EXPECT_LT(glm::length(glm::vec2(path.back().x - to.x, path.back().z - to.z)), 1.5f);
    }
}

} // namespace
