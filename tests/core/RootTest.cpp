/*
 * Boots the whole game without a window and checks what Root does with it: the first scenes, the
 * shop, day and rain clocks, the choice of the next scene, pets, cloud sign-in and shutdown. Tests
 * move the game on by running frames, or call a Root method directly when nothing else may happen
 * in between. Most begin with passLogo(), since Root::inst is null until the logo phase ends. Game
 * state sits in static members, so the fixture boots and stops the game around each test, and
 * scene loads are read back from the captured log.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "platform/CloudGames.h"
#include "ui/PopupManager.h"
#include "data/DataTableManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"

using platform::Engine;
using platform::Log;
using platform::Time;

namespace {

/// The real game, headless, on the shipped assets, in a fresh home folder.
class RootTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::bootGame(home.path());
        Log::startCapture();
    }
    void TearDown() override {
        Log::stopCapture();
        testing_support::stopGame();
    }
    /// Frames until the game proper has started (the logo phase is 1.5 s at 55 frames a second).
    void passLogo() {
        // 1.5 s is about 83 frames, so the limit of 200 leaves ample room and merely stops an
        // endless wait.
        ASSERT_TRUE(Engine::runUntil([] { return Root::inst != nullptr; }, 200));
    }
    int countLines(const std::string& text) const {
        int n = 0;
        // The comparison adds 1 or 0, so a line that holds the text twice still counts once.
        for (const std::string& l : Log::captured()) n += l.find(text) != std::string::npos;
        return n;
    }
    testing_support::TempDir home;
};

TEST_F(RootTest, NewPlayerGoesLogoStoryHallThenLoading) {
    passLogo();
    Engine::runUntil([] { return Engine::activeSceneName() == "hall1"; }, 100);
    EXPECT_EQ(Engine::activeSceneName(), "hall1");
    const std::vector<std::string> loads = [] {
        std::vector<std::string> l;
        for (const std::string& line : Log::captured()) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test. The prefix is 11 characters long, so substr(11) leaves the
            // bare scene name.
            if (line.rfind("load scene ", 0) == 0) l.push_back(line.substr(11));
        }
        return l;
    }();
    EXPECT_EQ(loads, (std::vector<std::string>{"logo", "story", "hall1"}));
    EXPECT_FALSE(StoreManager::actorInfo.ftu);
    // changeLevel() does not go straight to the target: it puts the name in nextScene and loads
    // "loading1" in between.
    Root::inst->changeLevel();
    Engine::runFrames(1);
    EXPECT_EQ(Engine::activeSceneName(), "loading1");
    EXPECT_EQ(Root::inst->nextScene, "hall1");
}

TEST_F(RootTest, StartButtonStartsAtOnceAndTheTimeoutStartsNothingMore) {
    Engine::runFrames(2);  // logo loaded and started
    ASSERT_EQ(Root::inst, nullptr);
    Engine::find("StartButton")->getComponent<platform::Button>()->click();
    ASSERT_NE(Root::inst, nullptr);
    // The click has already started the game, so the logo timeout passes during these frames. A
    // second start would show up as a second "load scene story" line.
    Engine::runFrames(200);  // well past 1.5 s
    EXPECT_EQ(countLines("load scene story"), 1);
}

TEST_F(RootTest, FirstStartStoresTheNewPlayerWithinATenthOfASecond) {
    passLogo();
    const double started = Time::time;
    // The wait is looser than the rule: 20 frames are about 0.36 s, so a late save is still found
    // here and then fails the 0.1 s check below. The small addition there absorbs rounding.
    ASSERT_TRUE(Engine::runUntil([] { return platform::Preferences::hasKey(StoreManager::STORE_KEY_ACTOR); }, 20));
    EXPECT_LE(Time::time - started, 0.1 + 1e-6);
}

TEST_F(RootTest, ShopTimerCountsOnlyBelowItsCapAndSavesOnceWhenPassingIt) {
    passLogo();
    ActorInfo& info = StoreManager::actorInfo;
    EXPECT_GE(info.shopFreeTime, 1000);  // a new player does not count
    // Drive the fixed step directly so no save routine runs in between.
    Time::deltaTime = 0.02f;
    StoreManager::saveFlag = false;
    const int before = Root::inst->timeCount;
    for (int i = 0; i < 10; ++i) Root::inst->FixedUpdate();
    EXPECT_EQ(Root::inst->timeCount, before);
    EXPECT_FALSE(StoreManager::saveFlag);

    // With steps of 0.02 the timer goes from 999.97 to 999.99 and then to 1000.01, so exactly the
    // second step passes the cap.
    info.shopFreeTime = 999.97f;
    Root::inst->FixedUpdate();  // 999.99: still counting, no save
    EXPECT_FALSE(StoreManager::saveFlag);
    Root::inst->FixedUpdate();  // above 1000: one save request, then the counter stops
    EXPECT_TRUE(StoreManager::saveFlag);
    const double stopped = info.shopFreeTime;
    const int count = Root::inst->timeCount;
    StoreManager::saveFlag = false;
    for (int i = 0; i < 10; ++i) Root::inst->FixedUpdate();
    EXPECT_EQ(info.shopFreeTime, stopped);
    EXPECT_EQ(Root::inst->timeCount, count);
    EXPECT_FALSE(StoreManager::saveFlag);

    info.shopFreeTime = 0;  // after a shop reset: a periodic save every 500 steps
    Root::inst->timeCount = 0;
    // The first 500 steps only count up; step 501 asks for the save and puts timeCount back to 0.
    // The timer gains just 10 s meanwhile, far below its cap.
    for (int i = 0; i < 500; ++i) Root::inst->FixedUpdate();
    EXPECT_FALSE(StoreManager::saveFlag);
    Root::inst->FixedUpdate();
    EXPECT_TRUE(StoreManager::saveFlag);
    EXPECT_EQ(Root::inst->timeCount, 0);
}

TEST_F(RootTest, DayAndRainClocksWrapOnlyWhenPassingTheirLength) {
    passLogo();
    ActorInfo& info = StoreManager::actorInfo;
    Time::timeScale = 0;
    info.dayTime = 1500;
    info.rainTime = 600;
    Engine::runFrames(3);  // no fixed steps at time scale 0
    EXPECT_EQ(info.dayTime, 1500);
    Time::timeScale = 1;
    // Only 0.01 s is left on both clocks, and two frames last about 0.036 s, so both pass their
    // length and start again near 0.
    info.dayTime = 1500 - 0.01f;
    info.rainTime = 600 - 0.01f;
    Engine::runFrames(2);
    EXPECT_LT(info.dayTime, 1);
    EXPECT_LT(info.rainTime, 1);
}

// One row of the scene table: the level state that goes in, and how the name of the chosen scene
// must begin.
struct SceneCase {
    int curLevel;
    int chapter;  // 0 = no chapter record
    int chapterDeep;
    int deep;
    std::string prefix;  // "" = no scene is loaded
};

TEST_F(RootTest, SceneChoiceFollowsLevelChapterAndDepth) {
    passLogo();
    Engine::runUntil([] { return Engine::activeSceneName() == "hall1"; }, 100);
    // Static, because SceneManager::mc keeps its address and the object must outlive the test
    // body, even when the test ends early.
    static ModelChapter chapter;
    const std::vector<SceneCase> cases = {
        {0, 0, 0, 1, "hall1"}, {3, 1, 1, 1, "1-1"}, {3, 2, 1, 1, "f2"}, {3, 3, 1, 1, "2-7"}, {3, 6, 2, 1, "f2"},
        {3, 7, 1, 1, "2-"},    {3, 7, 2, 1, "n_1_"}, {3, 7, 2, 2, "2-"},  {3, 7, 2, 3, ""},   {3, 7, 3, 1, ""},
    };
    for (const SceneCase& c : cases) {
        SceneManager::curLevel = c.curLevel;
        chapter.id = c.chapter;
        chapter.deep = c.chapterDeep;
        SceneManager::mc = c.chapter ? &chapter : nullptr;
        SceneManager::deep = c.deep;
        // This marker shows whether changeLevel() wrote a name at all; without it, a name left by
        // the previous case could pass for a result.
        Root::inst->nextScene = "(none)";
        Root::inst->changeLevel();
        if (c.prefix.empty()) {
            EXPECT_EQ(Root::inst->nextScene, "(none)") << c.chapter << "/" << c.chapterDeep << "/" << c.deep;
            EXPECT_TRUE(Engine::pendingSceneName().empty());
        } else {
            EXPECT_EQ(Root::inst->nextScene.rfind(c.prefix, 0), 0u) << Root::inst->nextScene;
            EXPECT_EQ(Engine::pendingSceneName(), "loading1");
        }
        if (c.prefix == "2-" || c.prefix == "n_1_") {
            // The table does not fix the number after these two prefixes, so its range is checked
            // instead: 1 to 7 for "2-", 1 to 6 for "n_1_". A name without digits there makes stoi
            // throw.
            const int n = std::stoi(Root::inst->nextScene.substr(c.prefix.size()));
            EXPECT_GE(n, 1);
            EXPECT_LE(n, c.prefix == "2-" ? 7 : 6);
        }
        // A load left pending here would break the next case that expects none.
        Engine::runFrames(1);  // let the load (if any) happen
    }
    SceneManager::resetLevelState();
}

TEST_F(RootTest, NoPetSpawnsForADeadOrMissingFightingPet) {
    passLogo();
    for (const std::shared_ptr<Pet>& p : StoreManager::actorInfo.petList) p->dead = true;
    Root::inst->initPet();
    EXPECT_FALSE(Root::pet);
    // Now there is no pet to find at all, which must end the same way as a dead one: without a pet
    // and without a crash.
    StoreManager::actorInfo.petList.clear();
    Root::inst->initPet();
    EXPECT_FALSE(Root::pet);
}

TEST_F(RootTest, CloudSignInSetsInitedOrTellsWhyNot) {
    passLogo();
    platform::LocalCloudGames& cloud = platform::localCloudGames();
    cloud.reset();
    cloud.delay = 0.1f;
    ASSERT_NE(PopupManager::inst, nullptr);
    const std::string why = DEF::getLLStr(1330);

    cloud.failActivate = true;
    Root::inst->initCloud();
    // The activation failure is reported at once: no frame has run since initCloud(), in spite of
    // the delay.
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getRedText("E02:" + why));
    EXPECT_FALSE(Root::inited);

    cloud.reset();
    cloud.delay = 0.1f;
    cloud.failSignIn = true;
    Root::inst->initCloud();
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getLLStr(1331));  // the answer comes later
    // The delay of 0.1 s is 5.5 frames, so the answer has come after 10.
    Engine::runFrames(10);
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getRedText("E01:" + why));
    EXPECT_FALSE(Root::inited);

    cloud.reset();
    cloud.delay = 0.1f;
    Root::inst->initCloud();
    Engine::runFrames(10);
    EXPECT_TRUE(Root::inited);
    // The cloud object is shared, so its settings must not leak into later tests.
    cloud.reset();
}

TEST_F(RootTest, GameOverIsLoggedWhenTheRootGoes) {
    passLogo();
    // The log is still being captured here, so the line can be seen. TearDown() calls stopGame()
    // again, so a second call must do no harm.
    testing_support::stopGame();
    EXPECT_TRUE(Log::sawLine("game over"));
}

} // namespace
