// The level state through every transition, the fixed log lines, and the scene the state leads to.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "TestSupport.h"
#include "data/DataTableManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"

namespace {

// Runs the static transitions of SceneManager and compares the state they leave with literal
// values. The fixture resets that shared state around each test and captures the log; onFloor then
// enters a chapter and forces a level and a floor as the starting point. A test calls transitions,
// reads the result back through now() and lines(), and in several cases passes the level, chapter
// and floor on to chooseScene. The braced expectations rely on the field order here, so a field
// that is moved or inserted changes what they mean.
struct LevelState {
    int curLevel, deep, nextStep, bossLevelId, isDeathCave, isTower, isTreasureRoom;
    bool operator==(const LevelState&) const = default;
};

// The values follow the declaration order of LevelState. They are plain ints, so two swapped
// entries would still compile and only show up as odd failures. hadBoss, bossLevel, mc and
// isForgetTemple are not part of the snapshot; tests that depend on them check them separately.
LevelState now() {
    return {SceneManager::curLevel, SceneManager::deep,        SceneManager::nextStep,      SceneManager::bossLevelId,
            SceneManager::isDeathCave, SceneManager::isTower, SceneManager::isTreasureRoom};
}

// GoogleTest finds this by argument-dependent lookup, which is why it sits in the same namespace
// as LevelState. Without it a failed comparison would print raw bytes instead of named fields.
std::ostream& operator<<(std::ostream& o, const LevelState& s) {
    return o << "curLevel " << s.curLevel << " deep " << s.deep << " nextStep " << s.nextStep << " bossLevelId "
             << s.bossLevelId << " isDeathCave " << s.isDeathCave << " isTower " << s.isTower << " isTreasureRoom "
             << s.isTreasureRoom;
}

// `deep` is the number of floors the chapter has, not the current floor: chapter(5, 5, 2) has
// floors 1 and 2. Fields not set here keep the defaults of ModelChapter.
ModelChapter chapter(int id, int level, int deep) {
    ModelChapter c;
    c.id = id;
    c.level = level;
    c.deep = deep;
    return c;
}

class LevelStateTest : public ::testing::Test {
protected:
    // Capture begins only after both resets, and is then emptied, so lines() starts empty and
    // holds nothing the set-up wrote.
    void SetUp() override {
        testing_support::resetEngine();
        SceneManager::resetLevelState();
        platform::Log::startCapture();
        platform::Log::clearCapture();
    }
    // The level state, the tables and the store are static and outlive the fixture. The boss test
    // adds an enemy record and the transition test changes store fields, so both are put back here
    // for the next test.
    void TearDown() override {
        platform::Log::stopCapture();
        SceneManager::resetLevelState();
        DataTableManager::clear();
        StoreManager::resetShared();
    }
    /// Puts the state on floor `deep` of chapter `c` at enemy level `level`.
    void onFloor(ModelChapter& c, int level, int deep) {
        // goTomb has to come first: it sets the chapter, the chapter's own level and floor 1, and
        // would overwrite the two values forced below it. The capture is cleared last because
        // goTomb writes a "godown" line that would otherwise show up in the test's log.
        SceneManager::goTomb(c);
        SceneManager::curLevel = level;
        SceneManager::deep = deep;
        platform::Log::clearCapture();
    }
    static std::vector<std::string> lines() { return platform::Log::captured(); }
    // SceneManager::mc keeps the address of the chapter given to goTomb, as the later comparison
    // with &five shows. A member lives through the whole test body, so that pointer stays valid
    // there.
    ModelChapter five = chapter(5, 5, 2);
};

TEST_F(LevelStateTest, TransitionsSetTheLevelStateAndWriteTheirLines) {
    // One transition with everything it may touch. `expected` is the full snapshot, so a case also
    // proves that the fields it does not mention by name have the right value.
    struct Case {
        const char* what;
        std::function<void()> run;
        LevelState expected;
        std::vector<std::string> log;
        int darkTomb;  // the profile's dark-tomb level afterwards (77: untouched)
        bool saved;    // a save was requested
    };
    // Each case starts at level 5, floor 1, nextStep 2. goDown therefore gives level 5 and floor
    // 2, while goUp gives level 4, floor 1 and nextStep 1. Level 30 is the last that gotoLevel
    // accepts; 31 gives the same state and log line as gotoHall.
    const std::vector<Case> cases = {
        {"goDown keeps the level and counts the floor", [] { SceneManager::goDown(); },
         {5, 2, 2, 0, 0, 0, 0}, {"godown 5"}, 5, true},
        {"goUp lowers the level and keeps the floor", [] { SceneManager::goUp(); },
         {4, 1, 1, 0, 0, 0, 0}, {"goup  4"}, 4, false},
        {"gotoHall", [] { SceneManager::gotoHall(); }, {0, 1, 0, 0, 0, 0, 0}, {"go to hall "}, 77, false},
        {"gotoLevel", [] { SceneManager::gotoLevel(12); }, {12, 1, 2, -1, 0, 0, 0}, {"godown 12"}, 12, false},
        {"gotoLevel at the last level", [] { SceneManager::gotoLevel(30); }, {30, 1, 2, -1, 0, 0, 0}, {"godown 30"},
         30, false},
        {"gotoLevel beyond the last level returns to the hall", [] { SceneManager::gotoLevel(31); },
         {0, 1, 0, 0, 0, 0, 0}, {"go to hall "}, 77, false},
        {"gotoTower", [] { SceneManager::gotoTower(9); }, {9, 1, 2, 0, 0, 9, 0}, {}, 77, false},
        {"gotoTreasureRoom", [] { SceneManager::gotoTreasureRoom(4); }, {4, 1, 2, 0, 0, 0, 1}, {}, 77, false},
        {"gotoDeathCave", [] { SceneManager::gotoDeathCave(2, 7); }, {7, 1, 2, 0, 2, 0, 0}, {}, 77, false},
        {"gotoForgetTemple", [] { SceneManager::gotoForgetTemple(1); }, {1, 1, 2, 0, 0, 0, 0}, {}, 77, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneManager::resetLevelState();
        onFloor(five, 5, 1);
        SceneManager::nextStep = 2;
        // No case leads to level 77, so finding it afterwards proves that the transition did not
        // write the field. This and saveFlag are set after onFloor, so whatever goTomb does to
        // them cannot reach the checks.
        StoreManager::actorInfo.curDarkTombLevel = 77;
        StoreManager::saveFlag = false;
        c.run();
        EXPECT_EQ(now(), c.expected);
        EXPECT_EQ(lines(), c.log);
        EXPECT_FALSE(SceneManager::hadBoss);
        EXPECT_EQ(StoreManager::actorInfo.curDarkTombLevel, c.darkTomb);
        EXPECT_EQ(StoreManager::saveFlag, c.saved);
    }
}

TEST_F(LevelStateTest, TheTempleEntryLeadsToTheTempleAndEveryOtherTransitionLeavesIt) {
    onFloor(five, 5, 1);
    SceneManager::gotoForgetTemple(1);
    EXPECT_EQ(SceneManager::isForgetTemple, 1);
    EXPECT_EQ(SceneManager::chooseScene(SceneManager::curLevel, SceneManager::mc, SceneManager::deep), "temple");
    // The goTomb entry captures `this` because it needs the fixture's chapter; the others use only
    // static calls.
    const std::vector<std::pair<const char*, std::function<void()>>> leaving = {
        {"goDown", [] { SceneManager::goDown(); }},
        {"goUp", [] { SceneManager::goUp(); }},
        {"gotoHall", [] { SceneManager::gotoHall(); }},
        {"gotoLevel", [] { SceneManager::gotoLevel(3); }},
        {"gotoTower", [] { SceneManager::gotoTower(3); }},
        {"gotoTreasureRoom", [] { SceneManager::gotoTreasureRoom(3); }},
        {"gotoDeathCave", [] { SceneManager::gotoDeathCave(1, 2); }},
        {"goTomb", [this] { SceneManager::goTomb(five); }},
    };
    for (const auto& [what, run] : leaving) {
        SCOPED_TRACE(what);
        // The temple is entered anew in each round, since the transition of the round before has
        // already left it.
        onFloor(five, 5, 1);
        SceneManager::gotoForgetTemple(1);
        run();
        EXPECT_EQ(SceneManager::isForgetTemple, 0);
        // Only "temple" is ruled out, not one scene expected: the floors of a two-floor chapter
        // such as `five` are drawn at random.
        EXPECT_NE(SceneManager::chooseScene(SceneManager::curLevel, SceneManager::mc, SceneManager::deep), "temple");
    }
}

TEST_F(LevelStateTest, GoTombEntersFloorOneOfTheChapterFromAnyDepth) {
    ModelChapter three = chapter(3, 3, 1);
    onFloor(five, 5, 2);
    SceneManager::gotoHall();
    // Back in the hall the chapter and the floor are kept ...
    EXPECT_EQ(SceneManager::mc, &five);
    EXPECT_EQ(SceneManager::deep, 2);
    // Drops the lines of gotoHall, so the log check at the end sees only what goTomb wrote.
    platform::Log::clearCapture();
    // ... and entering a chapter starts again at its first floor.
    SceneManager::hadBoss = true;
    SceneManager::goTomb(three);
    EXPECT_EQ(SceneManager::mc, &three);
    // The level comes from the chapter (3), and the floor is 1 although the state was on floor 2
    // before.
    EXPECT_EQ(now(), (LevelState{3, 1, 2, 0, 0, 0, 0}));
    EXPECT_FALSE(SceneManager::hadBoss);
    EXPECT_EQ(lines(), (std::vector<std::string>{"godown 3"}));
}

TEST_F(LevelStateTest, GoUpFromTheFirstLevelLeadsToTheHall) {
    ModelChapter one = chapter(1, 1, 1);
    SceneManager::goTomb(one);
    SceneManager::goUp();
    EXPECT_EQ(SceneManager::curLevel, 0);
    // Level 1 drops to 0, which chooseScene maps to the hall. nextStep stays 1, unlike the 0 that
    // gotoHall sets, so the hall can tell an arrival by the stair from a plain return.
    EXPECT_EQ(SceneManager::nextStep, 1);
    EXPECT_EQ(SceneManager::chooseScene(SceneManager::curLevel, SceneManager::mc, SceneManager::deep), "hall1");
    // A floor of level 5 leads to another floor of the chapter, with enemies of level 4.
    onFloor(five, 5, 1);
    SceneManager::goUp();
    EXPECT_EQ(SceneManager::curLevel, 4);
    EXPECT_NE(SceneManager::chooseScene(SceneManager::curLevel, SceneManager::mc, SceneManager::deep), "hall1");
}

TEST_F(LevelStateTest, GoUpOnABossLevelReturnsToTheHall) {
    auto boss = std::make_unique<ModelEnemy>();
    boss->id = 101;
    boss->level = 8;
    // The table takes ownership and `boss` is empty afterwards, so its fields must be filled in
    // before this. The key is the id that gotoBossLevel looks up.
    DataTableManager::enemyTable.add(101, std::move(boss));
    onFloor(five, 5, 1);
    SceneManager::gotoBossLevel(101);
    // The level is the record's 8, not the floor's 5, and the boss id stays in the state. That id
    // is what sets the next goUp apart: it leads to the hall instead of to level 7.
    EXPECT_EQ(now(), (LevelState{8, 1, 2, 101, 0, 0, 0}));
    EXPECT_EQ(SceneManager::bossLevel, 8);
    platform::Log::clearCapture();
    SceneManager::goUp();
    EXPECT_EQ(now(), (LevelState{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lines(), (std::vector<std::string>{"go to hall "}));
    // A boss id without a record changes nothing.
    SceneManager::gotoBossLevel(999);
    EXPECT_EQ(now(), (LevelState{0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(LevelStateTest, GotoHallClearsTheSpecialLevelsButKeepsTheTower) {
    onFloor(five, 5, 1);
    SceneManager::gotoTower(6);
    SceneManager::gotoDeathCave(1, 2);
    // Set by hand so that the tower, the death cave and the treasure room are all marked at once,
    // whatever each transition clears on its way in.
    SceneManager::isTreasureRoom = 1;
    SceneManager::hadBoss = true;
    SceneManager::gotoHall();
    EXPECT_EQ(now(), (LevelState{0, 1, 0, 0, 0, 6, 0}));
    EXPECT_FALSE(SceneManager::hadBoss);
}

TEST_F(LevelStateTest, SceneChoiceFollowsLevelChapterAndDepth) {
    ModelChapter c1 = chapter(1, 1, 1), c2 = chapter(2, 2, 2), c3 = chapter(3, 3, 1), c6 = chapter(6, 6, 2);
    struct Case {
        int curLevel;
        const ModelChapter* mc;
        int deep;
        const char* scene;
    };
    // Level 0 wins over chapter and floor, with or without a chapter. Chapters 1, 2, 3 and 6 have
    // a fixed scene, shown for chapter 1 on both floor 1 and floor 4. A level above 0 without a
    // chapter gives an empty name.
    const std::vector<Case> fixed = {
        {0, nullptr, 1, "hall1"}, {0, &c2, 3, "hall1"}, {1, &c1, 1, "1-1"}, {1, &c1, 4, "1-1"},
        {2, &c2, 2, "f2"},        {3, &c3, 1, "2-7"},   {6, &c6, 1, "f2"},  {4, nullptr, 1, ""},
    };
    for (const Case& c : fixed) EXPECT_EQ(SceneManager::chooseScene(c.curLevel, c.mc, c.deep), c.scene) << c.scene;

    // The random floors: every number of the range comes up and nothing outside it.
    platform::Random::seed(7);
    ModelChapter oneFloor = chapter(4, 4, 1), twoFloors = chapter(5, 5, 2), threeFloors = chapter(7, 7, 3);
    auto draws = [](const ModelChapter& c, int deep) {
        std::set<std::string> seen;
        // With seven names and an even draw, the chance that 400 tries miss one is far below one
        // in a billion. A name missing from the set therefore means it cannot be drawn.
        for (int i = 0; i < 400; ++i) seen.insert(SceneManager::chooseScene(c.level, &c, deep));
        return seen;
    };
    const std::set<std::string> twoDash{"2-1", "2-2", "2-3", "2-4", "2-5", "2-6", "2-7"};
    const std::set<std::string> nether{"n_1_1", "n_1_2", "n_1_3", "n_1_4", "n_1_5", "n_1_6"};
    // A one-floor chapter draws from the "2-" scenes whatever the floor. With two floors, floor 1
    // draws from the "n_1_" scenes and floor 2 from the "2-" scenes.
    EXPECT_EQ(draws(oneFloor, 1), twoDash);
    EXPECT_EQ(draws(oneFloor, 3), twoDash);
    EXPECT_EQ(draws(twoFloors, 1), nether);
    EXPECT_EQ(draws(twoFloors, 2), twoDash);
    // No scene for a floor the chapter does not have, nor for a chapter of another depth rule.
    EXPECT_EQ(draws(twoFloors, 3), std::set<std::string>{""});
    EXPECT_EQ(draws(threeFloors, 1), std::set<std::string>{""});
}

} // namespace
