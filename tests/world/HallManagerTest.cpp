// The tomb gate of the hall: opens the chapter list once per visit.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/Root.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "world/HallManager.h"
#include "world/SceneManager.h"
#include "world/WorldPorts.h"

using namespace platform;

namespace {

// Runs the hall alone, without booting the game: a player, a gate at z = 10 and a guide road are
// plain objects, and the popupPanel port only counts requests and keeps the last panel number.
class HallManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        Time::targetFrameRate = 50;
        SceneManager::resetLevelState();
        // The ports are global, so they are replaced here and again in TearDown; the callback
        // below holds `this` and must not outlive the fixture.
        WorldPorts::get() = WorldPorts();
        WorldPorts::get().popupPanel = [this](int panel) {
            ++panelRequests;
            openedPanel = panel;
        };
        player = Engine::create("Player")->addComponent<GameActor>();
        Root::actor.reset(player);
        GameObject* gate = Engine::create("Gate");
        gate->transform().setPosition({0, 0, 10});
        hall = Engine::create("HallManager")->addComponent<HallManager>();
        hall->pointHallToTomb.reset(gate);
        guide = Engine::create("GuideRoad");
        hall->guideRoad.reset(guide);
    }
    void TearDown() override {
        // The shared reference is dropped before shutdown destroys the player it refers to.
        Root::actor.reset();
        Engine::shutdown();
        WorldPorts::get() = WorldPorts();
        StoreManager::resetShared();
    }
    /// The player stands `d` in front of the gate for one fixed step.
    void standAt(float d) {
        // The gate is at z = 10, so a distance of 1.9 puts the player at z = 8.1.
        player->transform().setPosition({0, 0, 10 - d});
        Engine::runFrames(1);
    }
    int panelRequests = 0;  // what the hall asked of the screen
    int openedPanel = -1;
    GameActor* player = nullptr;
    HallManager* hall = nullptr;
    GameObject* guide = nullptr;
};

TEST_F(HallManagerTest, GateOpensTheChapterListOnceUntilThePlayerWalksAway) {
    struct Step {
        float distance;
        int requests;  // chapter-list requests so far
    };
    // Opening needs less than 2 and re-arming needs more than 3, both exclusive: 2.0 opens nothing
    // and 3.0 does not re-arm. The gap keeps a player who wavers around one edge from being shown
    // the list again and again.
    const std::vector<Step> walk = {
        {6, 0},    {2.0f, 0}, {1.9f, 1}, {1.0f, 1}, {0, 1},    // in: opens once, standing still does nothing
        {2.5f, 1}, {3.0f, 1}, {1.5f, 1},                        // back out to 3 and in again: still shown
        {3.1f, 1}, {2.5f, 1}, {1.99f, 2},                       // beyond 3 re-arms; within 2 opens again
    };
    for (const Step& s : walk) {
        standAt(s.distance);
        EXPECT_EQ(panelRequests, s.requests) << "at " << s.distance;
    }
    EXPECT_EQ(openedPanel, 0);
    EXPECT_TRUE(hall->onShowChapter);
}

TEST_F(HallManagerTest, RegistersWhileEnabledAndDoesNothingWithoutAPlayer) {
    Engine::runFrames(1);
    EXPECT_EQ(HallManager::inst, hall);
    Root::actor.reset();
    // Right on the gate, where a registered player would open the list at once; with Root::actor
    // empty nothing is asked.
    player->transform().setPosition({0, 0, 10});
    Engine::runFrames(3);
    EXPECT_EQ(panelRequests, 0);
    hall->gameObject().setActive(false);
    // No frame has run since the switch-off, so the hall unregisters within setActive itself.
    EXPECT_EQ(HallManager::inst, nullptr);
}

TEST_F(HallManagerTest, GuideRoadShowsUntilAChapterIsCleared) {
    struct Case {
        int chapterID;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{1, true}, {2, false}, {40, false}}) {
        StoreManager::actorInfo.chapterID = c.chapterID;
        // Shown beforehand, so a hidden road must be the hall's doing.
        guide->setActive(true);
        // Switching off and on runs the hall's enable step again, which is where chapterID is
        // read: 1 shows the road, 2 and 40 hide it.
        hall->gameObject().setActive(false);
        hall->gameObject().setActive(true);
        EXPECT_EQ(guide->activeSelf(), c.shown) << "chapterID " << c.chapterID;
    }
}

} // namespace
