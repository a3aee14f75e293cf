// The real game, headless: from the start into the hall, on foot to the tomb gate, into chapter 1,
// down a floor and back up to the hall, driven by keys, mouse looks and console commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/Root.h"
#include "data/Records.h"
#include "input/MouseControl.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "profile/StoreManager.h"
#include "ui/UIManager.h"
#include "world/FloorRoute.h"
#include "world/HallManager.h"
#include "world/SceneEntry.h"
#include "world/SceneManager.h"
#include "world/WorldCommands.h"

using namespace platform;

namespace {

/// Degrees from `from` to `to`, in -180..180.
float angleBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

class WorldFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::startCapture();
        Log::clearCapture();
        testing_support::bootGame(home.path());
        registerWorldCommands();
        Input::reset();
        Input::setMousePresent(true);
    }
    void TearDown() override {
        Input::reset();
        testing_support::stopGame();
        Log::stopCapture();
    }

    static GameActor* player() { return Root::actor.get(); }
    static glm::vec3 playerAt() { return player()->transform().position(); }
    static float cameraYaw() { return Root::mainCamera->transform().eulerAngles().y; }

    /// Runs until `scene` is loaded, no other load waits and its entry has placed the player.
    static bool arriveIn(const std::string& scene, int maxFrames = 900) {
        const bool loaded = Engine::runUntil([&] {
            return Engine::activeSceneName() == scene && Engine::pendingSceneName().empty();
        }, maxFrames);
        Engine::runFrames(2);
        return loaded && Root::actor;
    }

    static int linesStartingWith(const std::string& prefix) {
        const std::vector<std::string>& lines = Log::captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    static SceneEntry* entry(int mode) {
        for (SceneEntry* e : Engine::findComponents<SceneEntry>()) {
            if (e->mode == mode && e->isDeathCave <= 0) return e;
        }
        return nullptr;
    }

    static void expectPlacedAt(const SceneEntry* arrival) {
        ASSERT_NE(arrival, nullptr);
        const glm::vec3 born = arrival->bornPoint->transform().position();
        EXPECT_LT(glm::length(glm::vec2(playerAt().x - born.x, playerAt().z - born.z)), 0.3f)
            << "player at " << playerAt().x << " " << playerAt().z << ", arrival at " << born.x << " " << born.z;
        EXPECT_NEAR(angleBetween(cameraYaw(), arrival->bornPoint->transform().eulerAngles().y), 0, 1.0f);
    }

    /// One frame of the look drag: the mouse moves sideways to turn the view toward `yaw`.
    void lookToward(float yaw) {
        MouseControl* look = MouseControl::inst;
        if (look == nullptr) return;
        const float error = angleBetween(look->xang, yaw);
        const float perPixel = std::max(0.01f, look->maxTurnSpd * look->sens);
        float dx = std::clamp(error / perPixel, -60.0f, 60.0f);
        // A fresh drag from the middle when the pointer would leave the window.
        if (!dragging_ || mouse_.x + dx < 80 || mouse_.x + dx > 1200) {
            if (dragging_) {
                Input::setMouseButton(0, false);
                Engine::runFrames(1);
            }
            mouse_ = {640, 430};
            Input::setMousePosition(mouse_);
            Input::setMouseButton(0, true);
            dragging_ = true;
            dx = 0;
        }
        mouse_.x += dx;
        Input::setMousePosition(mouse_);
    }

    void releaseControls() {
        Input::setKey(Key::W, false);
        if (dragging_) Input::setMouseButton(0, false);
        dragging_ = false;
        Engine::runFrames(1);
    }

    /// Walks through `points` (turning with the mouse, W held while facing the way) until `done`
    /// holds; false when it did not within `maxFrames`.
    bool walk(const std::vector<glm::vec3>& points, const std::function<bool()>& done, int maxFrames = 2500) {
        size_t next = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                releaseControls();
                return true;
            }
            const glm::vec3 p = playerAt();
            while (next + 1 < points.size() && glm::length(glm::vec2(points[next].x - p.x, points[next].z - p.z)) < 0.4f)
                ++next;
            const float yaw = floor_route::yawOf(floor_route::headingTo(p, points[next]));
            lookToward(yaw);
            Input::setKey(Key::W, std::fabs(angleBetween(cameraYaw(), yaw)) < 20);
            Engine::runFrames(1);
        }
        releaseControls();
        return false;
    }

    /// Walks to the trigger of `target` until the level change it starts is under way.
    /// This walk is about the stairs, not the fight: the floor's enemies would block the
    /// corridors or kill the walker, so they die first and the player takes no damage.
    static void clearFloor() {
        Console::execute("god on");
        Console::execute("kill all");
        Engine::runFrames(2);
    }
    bool walkInto(const SceneEntry* target) {
        const glm::vec3 goal = target->trigerPoint->transform().position();
        const std::vector<glm::vec3> points = floor_route::route(floor_route::readFloor(), playerAt(), goal);
        if (points.empty()) return false;
        const std::string here = Engine::activeSceneName();
        return walk(points, [&] { return Engine::pendingSceneName() == "loading1" || Engine::activeSceneName() != here; });
    }

    testing_support::TempDir home;
    glm::vec2 mouse_{640, 430};
    bool dragging_ = false;
};

TEST_F(WorldFlowTest, HallGateChapterOneDownAndBackUpToTheHall) {
    // A new player goes through the story screen into the hall and stands at the hall entry.
    ASSERT_TRUE(arriveIn("hall1", 1500));
    ASSERT_NE(player(), nullptr);
    expectPlacedAt(entry(SceneEntry::MODE_HALL));
    EXPECT_EQ(SceneManager::curLevel, 0);
    ASSERT_NE(UIManager::inst, nullptr);
    EXPECT_EQ(UIManager::inst->panels.panelRequests, 0);

    // On foot to the tomb gate: the chapter list is asked for, once.
    ASSERT_NE(HallManager::inst, nullptr);
    const glm::vec3 gate = HallManager::inst->pointHallToTomb->transform().position();
    ASSERT_TRUE(walk({gate}, [] { return UIManager::inst->panels.panelRequests > 0; })) << "never reached the gate";
    Engine::runFrames(30);
    EXPECT_EQ(UIManager::inst->panels.panelRequests, 1);
    EXPECT_EQ(UIManager::inst->panels.openedPanel, 0);
    ASSERT_TRUE(UIManager::inst->panels.panel(UIManager::PANEL_CHAPTER));
    EXPECT_TRUE(UIManager::inst->panels.panel(UIManager::PANEL_CHAPTER)->activeInHierarchy()) << "the chapter list is on screen";

    // The first chapter's cell: floor 1 of chapter 1, entered at its up stair.
    Console::execute("goto_chapter 1");
    EXPECT_FALSE(UIManager::inst->panels.panel(UIManager::PANEL_CHAPTER)->activeSelf()) << "the list closes as the chapter starts";
    EXPECT_EQ(linesStartingWith("godown "), 1);
    EXPECT_TRUE(Log::sawLine("godown 1"));
    ASSERT_TRUE(arriveIn("1-1"));
    expectPlacedAt(entry(SceneEntry::MODE_UP));
    EXPECT_EQ(SceneManager::curLevel, 1);
    EXPECT_EQ(SceneManager::deep, 1);
    EXPECT_EQ(StoreManager::actorInfo.curDarkTombLevel, 1);

    // Down the shaft: the next floor of the chapter, same enemy level, entered at its up stair.
    clearFloor();
    ASSERT_TRUE(walkInto(entry(SceneEntry::MODE_DOWN))) << "never reached the down entry";
    EXPECT_EQ(linesStartingWith("godown "), 2);
    EXPECT_EQ(SceneManager::deep, 2);
    ASSERT_TRUE(arriveIn("1-1"));
    expectPlacedAt(entry(SceneEntry::MODE_UP));
    EXPECT_EQ(SceneManager::curLevel, 1);

    // Back up the stair: level 1 less one is the hall.
    clearFloor();
    ASSERT_TRUE(walkInto(entry(SceneEntry::MODE_UP))) << "never reached the up entry";
    EXPECT_TRUE(Log::sawLine("goup  0"));
    EXPECT_EQ(StoreManager::actorInfo.curDarkTombLevel, 0);
    ASSERT_TRUE(arriveIn("hall1"));
    expectPlacedAt(entry(SceneEntry::MODE_DOWN));  // at the tomb gate, coming up
    EXPECT_EQ(SceneManager::curLevel, 0);
    EXPECT_EQ(SceneManager::mc->id, 1) << "the chapter is kept in the hall";
    EXPECT_EQ(UIManager::inst->panels.panelRequests, 1) << "arriving at the gate must not open the chapter list";
    EXPECT_EQ(SceneManager::deep, 2);

    // And once more into the chapter, then straight back with the menu's way to the hall.
    Console::execute("goto_chapter 1");
    ASSERT_TRUE(arriveIn("1-1"));
    EXPECT_EQ(SceneManager::deep, 1);
    Console::execute("goto_hall");
    EXPECT_TRUE(Log::sawLine("go to hall "));
    ASSERT_TRUE(arriveIn("hall1"));
    expectPlacedAt(entry(SceneEntry::MODE_HALL));
    EXPECT_EQ(StoreManager::actorInfo.curDarkTombLevel, 1) << "gotoHall leaves the last dark-tomb level";
}

TEST_F(WorldFlowTest, ALogoSceneInTheMiddleOfAFightKeepsTheTablesUnderThePlayer) {
    ASSERT_TRUE(arriveIn("hall1", 1500));
    Console::execute("goto_chapter 1");
    ASSERT_TRUE(arriveIn("1-1"));
    const ModelChapter* chapter = SceneManager::mc;
    ASSERT_NE(chapter, nullptr);
    const int coins = StoreManager::actorInfo.coin + 500;
    StoreManager::actorInfo.coin = coins;  // not yet written: a reload of the profile would lose it

    // The console's `scene logo`: a second logo scene with a second root, in the middle of a fight.
    ASSERT_TRUE(Engine::loadScene("logo"));
    Engine::runFrames(5);
    ASSERT_NE(player(), nullptr);
    player()->shotBtnDown();
    Engine::runFrames(30);
    player()->shotBtnUp();
    player()->changeGun(2);
    player()->ChangeStateGen();
    Engine::runFrames(30);
    EXPECT_EQ(SceneManager::mc, chapter) << "the chapter record is the one loaded at start";
    EXPECT_EQ(StoreManager::actorInfo.coin, coins) << "the profile in play is not read again";

    // The new root takes over: one root, one player, and the game goes on to a scene.
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() != "logo" && Engine::pendingSceneName().empty(); }, 600));
    EXPECT_EQ(Engine::findComponents<Root>().size(), 1u);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player(), Root::inst->player.get()) << "the player is the new root's";
    player()->shotBtnDown();
    Engine::runFrames(30);
    player()->shotBtnUp();
}

TEST_F(WorldFlowTest, ConsoleCommandsRefuseWhatTheyCannotDo) {
    ASSERT_TRUE(arriveIn("hall1", 1500));
    Log::clearCapture();
    for (const char* line : {"goto_chapter", "goto_chapter x", "goto_chapter 999", "down", "up", "give coin -5",
                             "give item 999999 1", "give gold 5", "pos 1 2"}) {
        Console::execute(line);
    }
    EXPECT_EQ(Engine::pendingSceneName(), "");
    EXPECT_EQ(SceneManager::curLevel, 0);
    EXPECT_EQ(linesStartingWith("godown "), 0);
    EXPECT_TRUE(Log::sawLine("no chapter record 999"));
    EXPECT_TRUE(Log::sawLine("down: not on a tomb floor"));

    const int coins = StoreManager::actorInfo.coin;
    Console::execute("give coin 250");
    EXPECT_EQ(StoreManager::actorInfo.coin, coins + 250);
    EXPECT_TRUE(StoreManager::saveFlag || StoreManager::writeCount > 0);

    Console::execute("pos 1.5 0.1 -9 90");
    Engine::runFrames(1);
    EXPECT_NEAR(playerAt().x, 1.5f, 0.05f);
    EXPECT_NEAR(playerAt().z, -9, 0.05f);
    Console::execute("pos");
    EXPECT_TRUE(Log::sawLine("pos 1.50"));
}

} // namespace
