// Scene entries: which one places the player, when one fires and what it starts.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/Root.h"
#include "data/Records.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "world/SceneEntry.h"
#include "world/SceneManager.h"

using namespace platform;

namespace {

// Checks the static rules of SceneEntry first and then live entries in a running engine. The
// fixture makes a player, registers it as Root::actor and enters a chapter of two floors; addEntry
// builds an entry at the origin, and running frames lets it compare the player's position with its
// trigger. What fired is read from the static state of SceneManager, so tests that expect a
// transition call onFloor first. An entry left over from one case could fire in the next, which is
// why the loops destroy theirs.
TEST(SceneEntryRules, EachEntryPlacesThePlayerForOneNextStep) {
    // mode: 0 down entry, 1 up entry, 2 hall entry; nextStep: 0 back to the hall, 1 came up, 2 went down.
    const bool expected[3][3] = {{false, true, false}, {false, false, true}, {true, false, false}};
    for (int mode = 0; mode < 3; ++mode) {
        for (int step = 0; step < 3; ++step)
            EXPECT_EQ(SceneEntry::placesPlayer(mode, step), expected[mode][step]) << "mode " << mode << " step " << step;
    }
    // A mode outside the three known ones places nobody.
    EXPECT_FALSE(SceneEntry::placesPlayer(3, 0));
}

TEST(SceneEntryRules, RangeFollowsTheKindOfEntry) {
    // The first argument is the entry's isDeathCave and the second the range set in the scene.
    // Zero and below keep the scene's 4, the values 1 and 2 narrow it to 2, and 3 widens it to 5.
    EXPECT_EQ(SceneEntry::rangeFor(0, 4), 4);
    EXPECT_EQ(SceneEntry::rangeFor(-1, 4), 4);
    EXPECT_EQ(SceneEntry::rangeFor(1, 4), 2);
    EXPECT_EQ(SceneEntry::rangeFor(2, 4), 2);
    EXPECT_EQ(SceneEntry::rangeFor(3, 4), 5);
    // Only a value of exactly 3 widens the range; a higher temple number keeps the scene's.
    EXPECT_EQ(SceneEntry::rangeFor(4, 4), 4);
}

class SceneEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        Time::targetFrameRate = 50;  // one fixed step per frame
        SceneManager::resetLevelState();
        player = Engine::create("Player")->addComponent<GameActor>();
        Root::actor.reset(player);
        chapter.id = 5;
        chapter.level = 5;
        chapter.deep = 2;
        Log::setQuiet(true);
    }
    void TearDown() override {
        // The shared reference to the player is dropped before the engine shuts down, so it does
        // not outlast the object it points to.
        Root::actor.reset();
        SceneManager::resetLevelState();
        Engine::shutdown();
    }

    /// An entry at the origin whose trigger point stands on the ground.
    SceneEntry* addEntry(int mode, int isDeathCave) {
        GameObject* o = Engine::create("Entry");
        GameObject* trigger = Engine::create("Trigger");
        GameObject* door = Engine::create("Door");
        // The fields are filled in before any frame runs, so the entry already has its mode, kind
        // and trigger when it starts. All three objects stand at the same spot, which lets tests
        // give the player's position as an offset from the trigger.
        auto* e = o->addComponent<SceneEntry>();
        e->mode = mode;
        e->isDeathCave = isDeathCave;
        e->trigerPoint.reset(trigger);
        e->door.reset(door);
        return e;
    }

    /// On floor 1 of the chapter at enemy level 5.
    void onFloor() {
        // goTomb alone would not be enough to rely on: the reset also clears what an earlier case
        // left behind, such as a cave or temple mark.
        SceneManager::resetLevelState();
        SceneManager::goTomb(chapter);
    }

    /// Frames run with the player at `offset` from the trigger, and how many times the level state
    /// changed (the state goes back after each change, so a repeat would count again).
    int firings(glm::vec3 offset, int frames = 5) {
        player->transform().setPosition(offset);
        int fired = 0;
        for (int i = 0; i < frames; ++i) {
            const int level = SceneManager::curLevel, deep = SceneManager::deep, cave = SceneManager::isDeathCave;
            Engine::runFrames(1);
            if (level != SceneManager::curLevel || deep != SceneManager::deep || cave != SceneManager::isDeathCave) {
                ++fired;
                SceneManager::curLevel = level;
                SceneManager::deep = deep;
                SceneManager::isDeathCave = cave;
            }
        }
        return fired;
    }

    GameActor* player = nullptr;
    ModelChapter chapter;
};

TEST_F(SceneEntryTest, FiresWithinRangeAndHalfAUnitOfHeightOnce) {
    struct Case {
        int mode;
        int isDeathCave;
        glm::vec3 offset;
        int fired;
    };
    // Both limits are exclusive: 3.9 fires and 4.0 does not, a height of 0.49 fires and 0.5 does
    // not. The point (2.8, 0.4, 2.8) is about 3.96 away on the ground, so it is still within 4.
    // Hall entries do not fire even at distance 0.
    const std::vector<Case> cases = {
        {0, 0, {3.9f, 0, 0}, 1},  {0, 0, {4.0f, 0, 0}, 0},    {0, 0, {0, 0.49f, 0}, 1}, {0, 0, {0, 0.5f, 0}, 0},
        {0, 0, {0, -0.49f, 0}, 1}, {0, 0, {2.8f, 0.4f, 2.8f}, 1}, {1, 0, {3.9f, 0, 0}, 1}, {1, 0, {0, 0, 4.1f}, 0},
        {2, 0, {0, 0, 0}, 0},     {0, 1, {1.9f, 0, 0}, 1},    {0, 1, {2.1f, 0, 0}, 0},  {0, 2, {0, 0, 1.9f}, 1},
        {0, 3, {4.9f, 0, 0}, 1},  {0, 3, {5.1f, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " isDeathCave " + std::to_string(c.isDeathCave) + " at " +
                     std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) + "," + std::to_string(c.offset.z));
        onFloor();
        SceneEntry* e = addEntry(c.mode, c.isDeathCave);
        EXPECT_EQ(firings(c.offset), c.fired);
        // An entry that did not fire still has its trigger. Left in place, the one from the 4.0
        // case would fire in the case after it and spoil the count. The frame that follows lets
        // the destruction take effect.
        Engine::destroy(&e->gameObject());
        Engine::runFrames(1);
    }
}

TEST_F(SceneEntryTest, DownAndUpEntriesStartTheirTransitionsAndForgetTheTrigger) {
    onFloor();
    SceneEntry* down = addEntry(SceneEntry::MODE_DOWN, 0);
    Log::startCapture();
    Log::clearCapture();
    player->transform().setPosition({1, 0, 0});
    Engine::runFrames(1);
    // Floor 1 becomes 2, and the level stays at 5 as the log line shows.
    EXPECT_EQ(SceneManager::deep, 2);
    EXPECT_EQ(SceneManager::nextStep, 2);
    EXPECT_FALSE(down->trigerPoint);
    EXPECT_TRUE(Log::sawLine("godown 5"));
    Engine::destroy(&down->gameObject());

    SceneEntry* up = addEntry(SceneEntry::MODE_UP, 0);
    Engine::runFrames(1);
    EXPECT_EQ(SceneManager::curLevel, 4);
    // Still 2 from the descent above: going up lowers the level from 5 to 4 but does not touch the
    // floor.
    EXPECT_EQ(SceneManager::deep, 2);
    EXPECT_EQ(SceneManager::nextStep, 1);
    EXPECT_FALSE(up->trigerPoint);
    EXPECT_TRUE(Log::sawLine("goup  4"));
    Log::stopCapture();
}

TEST_F(SceneEntryTest, SpecialCavesLeadToTheirLevels) {
    struct Case {
        int isDeathCave;
        int curLevel;
        int caveAfter;
    };
    for (const Case& c : std::vector<Case>{{1, 2, 1}, {2, 7, 2}, {3, 1, 0}, {4, 1, 0}}) {
        SCOPED_TRACE(c.isDeathCave);
        onFloor();
        SceneEntry* e = addEntry(SceneEntry::MODE_DOWN, c.isDeathCave);
        player->transform().setPosition({0.5f, 0, 0});
        // Exactly one frame, because a cave entry keeps its trigger point and could fire again
        // with the player still in range.
        Engine::runFrames(1);
        EXPECT_EQ(SceneManager::curLevel, c.curLevel);
        EXPECT_EQ(SceneManager::isDeathCave, c.caveAfter);
        EXPECT_EQ(SceneManager::nextStep, 2);
        EXPECT_EQ(SceneManager::deep, 1) << "a cave is no floor of the chapter";
        EXPECT_TRUE(e->trigerPoint) << "a cave entry keeps its trigger point";
        Engine::destroy(&e->gameObject());
        Engine::runFrames(1);
    }
}

TEST_F(SceneEntryTest, StartHidesTheDoorAndSetsTheRange) {
    SceneEntry* temple = addEntry(SceneEntry::MODE_DOWN, 3);
    SceneEntry* cave = addEntry(SceneEntry::MODE_DOWN, 2);
    SceneEntry* plain = addEntry(SceneEntry::MODE_UP, 0);
    // Far outside the widest range of 5, so that only the start of the entries is observed and
    // none of them fires.
    player->transform().setPosition({50, 0, 0});
    Engine::runFrames(1);
    EXPECT_FALSE(temple->door->activeSelf());
    EXPECT_FALSE(plain->door->activeSelf());
    EXPECT_EQ(temple->range, 5);
    EXPECT_EQ(cave->range, 2);
    EXPECT_EQ(plain->range, 4);
}

TEST_F(SceneEntryTest, NothingFiresWithoutAPlayerOrATrigger) {
    onFloor();
    SceneEntry* e = addEntry(SceneEntry::MODE_DOWN, 0);
    // Only the shared reference is emptied. The player object still exists, so firings can move it
    // onto the trigger, where an entry with a player would fire.
    Root::actor.reset();
    EXPECT_EQ(firings({0, 0, 0}), 0);
    Root::actor.reset(player);
    e->trigerPoint.reset();
    EXPECT_EQ(firings({0, 0, 0}), 0);
}

} // namespace
