// The menu and the desktop settings in the real game, driven through the keys and buttons a
// player uses: Escape, the switches, the slider, the way back to the hall, rebinding a key and
// keeping it over a restart, a damaged settings file, and the console's `set`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/DesktopSettings.h"
#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/Root.h"
#include "input/PlayerCommands.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FileOps.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/KeyNames.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/UserSettings.h"
#include "profile/StoreManager.h"
#include "ui/MenuPanelView.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"
#include "world/WorldCommands.h"

using platform::Engine;
using platform::Input;

namespace {

// Runs the whole game in the hall for each test, feeds it key states, pointer positions, button
// clicks or console lines, and reads the outcome from the game's shared state. Frames have to run
// between a key or pointer change and its check, while clicks and console commands are mostly
// checked straight after the call. The temporary home belongs to the fixture and outlasts a stop
// of the game, so a second start within one test finds the settings file the first one left. Every
// start is paired with a stop, the last of them in TearDown.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { testing_support::stopGame(); }

    /// The game as the program starts it: settings from the file, then the hall.
    void start() {
        testing_support::bootGame(home.path());
        registerWorldCommands();
        registerPlayerCommands();
        DesktopSettings::install(nullptr, settingsFile(), {});
        // The scene name alone is not enough to go on: walk() reads the player's position through
        // Root::actor, so the wait also asks for the actor.
        ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Root::actor; }, 900));
        Engine::runFrames(5);
    }
    void restart() {
        testing_support::stopGame();
        start();
    }
    std::string settingsFile() const { return home.file("config/settings.json"); }

    // One frame sees the key down and the next sees it up, so two calls in a row count as two
    // separate presses. That is what lets a second Escape close what the first one opened.
    static void press(const char* key) {
        const int code = platform::KeyNames::scancode(key);
        Input::setScancode(code, true);
        Engine::runFrames(1);
        Input::setScancode(code, false);
        Engine::runFrames(1);
    }
    // Looked up anew on each call, so it follows UIManager::inst when a restart has replaced it.
    static platform::GameObject* menu() { return UIManager::inst->panels.panel(PanelIds::PANEL_MENU); }
    // Goes straight to the button's click, with no pointer and no frame run. The ASSERTs end only
    // this helper, not the test that called it.
    static void click(const std::string& name) {
        platform::GameObject* o = Engine::find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_NE(o->getComponent<platform::Button>(), nullptr) << name;
        o->getComponent<platform::Button>()->click();
    }
    static std::string lastConsoleLine() {
        const auto& lines = platform::ConsoleView::get().lines;
        return lines.empty() ? "" : lines.back();
    }
    /// Holds a key for `frames` frames; how far the player went.
    static float walk(const char* key, int frames) {
        const glm::vec3 from = Root::actor->transform().position();
        Input::setScancode(platform::KeyNames::scancode(key), true);
        Engine::runFrames(frames);
        Input::setScancode(platform::KeyNames::scancode(key), false);
        Engine::runFrames(1);
        return glm::distance(from, Root::actor->transform().position());
    }

    testing_support::TempDir home;
};

TEST_F(MenuTest, EscapeOpensTheMenuAndPausesAndEscapeAgainClosesIt) {
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(menu()->activeInHierarchy());
    press("Escape");
    ASSERT_TRUE(menu()->activeInHierarchy());
    EXPECT_EQ(platform::Time::timeScale, 0);
    // Taken once the pause is on. With a time scale of 0 the 20 frames below add nothing to the
    // game clock, so the two readings must be exactly equal.
    const double paused = platform::Time::time;
    Engine::runFrames(20);
    EXPECT_EQ(platform::Time::time, paused) << "the game stands still behind the menu";
    EXPECT_TRUE(Input::pointerCaptureWanted() == false) << "the menu needs the pointer";

    press("Escape");
    EXPECT_FALSE(menu()->activeInHierarchy());
    EXPECT_EQ(platform::Time::timeScale, 1);
    EXPECT_TRUE(Input::pointerCaptureWanted()) << "mouse look takes the pointer back";
}

TEST_F(MenuTest, BackToTheHallWorksInAFightAtOnceAndDoesNothingInTheHall) {
    press("Escape");
    click("BtnHall");
    // Gives a wrongly requested scene change time to show itself, as a new active scene or as a
    // pending one.
    Engine::runFrames(3);
    EXPECT_EQ(Engine::activeSceneName(), "hall1");
    EXPECT_TRUE(Engine::pendingSceneName().empty());
    EXPECT_TRUE(menu()->activeInHierarchy()) << "in the hall the button does nothing";
    // Closes the menu again, so that the Escape pressed in the chapter opens it instead of closing
    // it.
    press("Escape");

    Console::execute("goto_chapter 1");
    ASSERT_TRUE(Engine::runUntil([] {
        return Engine::activeSceneName() == "1-1" && Engine::pendingSceneName().empty() && SceneMap::inst != nullptr;
    }, 900));
    press("Escape");
    ASSERT_TRUE(menu()->activeInHierarchy());
    click("BtnHall");
    // This check and the next two come before any frame has run: the click itself must close the
    // menu and restore the time scale.
    EXPECT_FALSE(PopupManager::inst->widgets.confirmBox->activeSelf()) << "no question asked";
    EXPECT_FALSE(menu()->activeInHierarchy());
    EXPECT_EQ(platform::Time::timeScale, 1) << "the pause ends with the menu";
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Engine::pendingSceneName().empty(); },
                                 900));
    EXPECT_EQ(SceneManager::curLevel, 0);
}

TEST_F(MenuTest, EachSwitchFlipsItsProfileValueShowsItAndSaves) {
    struct Case {
        const char* button;
        bool ActorInfo::*value;
        const char* label;
    };
    press("Escape");
    MenuPanelView* view = MenuPanelView::inst;
    ASSERT_NE(view, nullptr);
    // The labels are the texts after a single flip, so they depend on the values a new profile
    // starts with; sound, for example, has to start on to end up as Off.
    const std::vector<Case> cases = {{"BtnSound", &ActorInfo::soundOn, "Sound : Off"},
                                     {"BtnQh", &ActorInfo::qh, "Graphics : Low"},
                                     {"BtnManual", &ActorInfo::hardCore, "Manual aim : On"}};
    for (const Case& c : cases) {
        const bool before = StoreManager::actorInfo.*c.value;
        // Cleared before each click, so a true flag afterwards comes from this switch and not from
        // an earlier one.
        StoreManager::saveFlag = false;
        click(c.button);
        EXPECT_NE(StoreManager::actorInfo.*c.value, before) << c.button;
        EXPECT_TRUE(StoreManager::saveFlag) << c.button;
        const std::string shown = Engine::find(c.button)->find("Label")->getComponent<platform::Text>()->text;
        EXPECT_EQ(shown, c.label);
    }
}

TEST_F(MenuTest, TheSensitivityIsKeptWithinZeroAndOneHoweverItIsSet) {
    press("Escape");
    platform::GameObject* slider = Engine::find("Sens");
    ASSERT_NE(slider, nullptr);
    const platform::Rect r = slider->getComponent<platform::RectTransform>()->screenRect();
    // A drag past the right end of the bar.
    Input::setMousePosition({r.x + r.width * 0.25f, r.center().y});
    Input::setMouseButton(0, true);
    Engine::runFrames(1);
    EXPECT_NEAR(StoreManager::actorInfo.sens, 0.25, 0.02);
    // Still held, the pointer goes 300 px beyond the bar, and the value must stop at exactly 1.
    Input::setMousePosition({r.x + r.width + 300, r.center().y});
    Engine::runFrames(1);
    Input::setMouseButton(0, false);
    Engine::runFrames(1);
    EXPECT_EQ(StoreManager::actorInfo.sens, 1);

    // 0.3 comes last because it lies away from both limits: when the word after it is refused, an
    // unchanged 0.3 cannot be mistaken for a value cut to 0 or 1.
    for (const auto& [typed, kept] : std::vector<std::pair<std::string, double>>{{"7", 1}, {"-2", 0}, {"0.3", 0.3}}) {
        Console::execute("set sensitivity " + typed);
        EXPECT_NEAR(StoreManager::actorInfo.sens, kept, 1e-6) << typed;
    }
    Console::execute("set sensitivity lots");
    EXPECT_NEAR(StoreManager::actorInfo.sens, 0.3, 1e-6) << "not a number: refused";
}

TEST_F(MenuTest, TheCloudButtonSignsInThoughTheGameIsPausedThenSavesAfterAskingOrLoadsAtOnce) {
    press("Escape");
    // The test needs a player who is not signed in yet, so that the first click on the cloud
    // button has to sign in before it can ask anything.
    ASSERT_FALSE(Root::inited);
    StoreManager::actorInfo.level = 2;
    const int coins = StoreManager::actorInfo.coin;
    click("BtnSound");  // any switch refreshes the labels
    click("BtnSound");
    EXPECT_EQ(Engine::find("BtnCloud")->find("Label")->getComponent<platform::Text>()->text, "Save to cloud");
    click("BtnCloud");
    platform::GameObject* confirm = PopupManager::inst->widgets.confirmBox.get();
    // runUntil goes on running frames while the time scale is 0, so the answer has to arrive
    // without the game clock moving.
    ASSERT_TRUE(Engine::runUntil([&] { return confirm->activeSelf(); }, 200))
        << "the sign-in answered behind the paused menu and the menu's action ran";
    EXPECT_EQ(platform::Time::timeScale, 0);
    confirm->find("Panel/BtnYes")->getComponent<platform::Button>()->click();
    const std::string copy = home.file("cloud/Cloud.sav");
    ASSERT_TRUE(Engine::runUntil([&] { return std::filesystem::exists(copy); }, 200));

    // Below level 2 the same button loads the copy at once: the saved profile comes back.
    StoreManager::actorInfo.level = 1;
    // Level and coins are both moved away from the saved copy, so the load has something to undo:
    // level 1 must return to 2, and the extra 500 coins must be gone.
    StoreManager::actorInfo.coin = coins + 500;
    click("BtnCloud");
    EXPECT_FALSE(confirm->activeSelf()) << "no question before a load";
    ASSERT_TRUE(Engine::runUntil([] { return StoreManager::actorInfo.level == 2; }, 300));
    EXPECT_EQ(StoreManager::actorInfo.coin, coins);
}

TEST_F(MenuTest, RebindingForwardToUpOnTheSettingsPageWorksAtOnceAndSurvivesARestart) {
    press("Escape");
    click("BtnSettings");
    platform::GameObject* row = Engine::find("Row_bind.forward");
    ASSERT_NE(row, nullptr);
    // The click makes the row wait for a key, and the next press becomes the binding.
    row->find("Key")->getComponent<platform::Button>()->click();
    press("Up");
    EXPECT_EQ(Input::binding(platform::Action::Forward), platform::KeyNames::scancode("Up"));
    EXPECT_TRUE(menu()->activeInHierarchy());
    press("Escape");  // the whole menu closes, settings page and all
    ASSERT_FALSE(menu()->activeInHierarchy());

    EXPECT_GT(walk("Up", 30), 0.3f) << "Up walks at once";
    EXPECT_LT(walk("W", 30), 0.05f) << "W walks no more";
    // Compares the raw text, so it depends on the exact spacing the settings writer uses. It is
    // read before the restart, which shows the change is written when made and not at shutdown.
    EXPECT_NE(platform::FileOps::readFile(settingsFile())->find("\"bind.forward\": \"Up\""), std::string::npos);

    restart();
    EXPECT_EQ(Input::binding(platform::Action::Forward), platform::KeyNames::scancode("Up"));
    EXPECT_GT(walk("Up", 30), 0.3f) << "and after a restart";
}

TEST_F(MenuTest, ADamagedSettingsFileFallsBackToTheDefaultsSetsItAsideAndTellsThePlayer) {
    // Makes sure the settings file exists and holds a binding other than the default, so that
    // getting W back below proves the fallback.
    Console::execute("set bind.forward Up");
    testing_support::stopGame();
    // Written while the game is stopped, for the next start to read. The text breaks off after the
    // comma, and its one complete entry must not be used either: forward goes back to W, not Up.
    std::ofstream(settingsFile(), std::ios::trunc) << "{\"bind.forward\": \"Up\", ";
    start();
    EXPECT_EQ(Input::binding(platform::Action::Forward), platform::KeyNames::scancode("W"));
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    bool setAside = false;
    for (const auto& e : std::filesystem::directory_iterator(home.file("config"))) {
        // Tests for a prefix only, since the rest of the name is left open. The flag stays true
        // once one file matches, whatever order the directory is listed in.
        setAside = setAside || e.path().filename().string().rfind("settings.json.damaged-", 0) == 0;
    }
    EXPECT_TRUE(setAside);
    EXPECT_NE(PopupManager::inst->lastTip.find("settings file was damaged"), std::string::npos)
        << PopupManager::inst->lastTip;
    EXPECT_GT(walk("W", 30), 0.3f);
}

TEST_F(MenuTest, SetChangesAndKeepsASettingPrintsOneAndListsThemAll) {
    Console::execute("set fov 97");
    EXPECT_EQ(lastConsoleLine(), "fov 97");
    EXPECT_FLOAT_EQ(platform::Camera::main()->fieldOfView, 97);
    EXPECT_NE(platform::FileOps::readFile(settingsFile())->find("\"fov\": \"97\""), std::string::npos);
    Console::execute("set fov");
    // Finding the text at position 0 means the line starts with it; what follows the default is
    // not checked.
    EXPECT_EQ(lastConsoleLine().rfind("fov 97 (default 60;", 0), 0u) << lastConsoleLine();
    Console::execute("set fov wide");
    EXPECT_NE(lastConsoleLine().find("not a value it takes"), std::string::npos) << lastConsoleLine();
    EXPECT_FLOAT_EQ(platform::Camera::main()->fieldOfView, 97);
    Console::execute("set nosuch 1");
    EXPECT_NE(lastConsoleLine().find("no setting 'nosuch'"), std::string::npos);
    // The value contains a space, so everything after the setting's name has to be taken as the
    // value, not just the next word.
    Console::execute("set bind.fire Left Shift");
    EXPECT_EQ(Input::binding(platform::Action::Fire), 225);

    // The count is copied before the command runs, so only the lines added by the bare `set` are
    // compared: exactly one for each known setting.
    const size_t before = platform::ConsoleView::get().lines.size();
    Console::execute("set");
    const auto& lines = platform::ConsoleView::get().lines;
    ASSERT_EQ(lines.size() - before, platform::UserSettings::names().size());
    const std::string listed = [&] {
        std::string all;
        // A line break after each entry lets the searches below match up to the end of a line, so
        // "fov 97" would not be satisfied by a longer number such as 970.
        for (size_t i = before; i < lines.size(); ++i) all += lines[i] + "\n";
        return all;
    }();
    // Values changed above, such as fov 97, are mixed with untouched ones, so the list must show
    // current values and not just the defaults.
    for (const char* line : {"bind.forward W\n", "bind.fire Left Shift\n", "fov 97\n", "fps 55\n", "sound on\n",
                             "language auto\n", "volume.music 1\n"}) {
        EXPECT_NE(listed.find(line), std::string::npos) << line << " in\n" << listed;
    }
}

} // namespace
