/*
 * Feeds SDL events to a live window and checks what comes out at the far end: the engine's Input,
 * the console, the window's own state and the stored settings. The helpers queue events,
 * pumpEvents() hands them on in the order they were pushed, and Input::endFrame() parts one
 * frame's presses and releases from the next. Input is program-wide state, so the fixture resets
 * it on both sides of a test. Pictures are judged by their number of colours or the mean colour of
 * a region, not pixel by pixel.
 */
#include <gtest/gtest.h>

// The test pushes real SDL events through the window's event path.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "SdlEvents.h"
#include "SdlTestSupport.h"
#include "TestSupport.h"
#include "app/Components.h"
#include "app/DesktopSettings.h"
#include "platform/FileOps.h"
#include "platform/UserSettings.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"

using namespace platform;
using namespace sdl_test;

namespace {

class WindowInputTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp does not end this function by itself, and without the return
        // the lines below would still use the window.
        if (IsSkipped()) return;
        window->pumpEvents();  // whatever the window system says on opening
        // Has to follow the pump: events drained there may already have left their mark on Input.
        Input::reset();
    }
    void TearDown() override {
        Input::reset();
        WindowTest::TearDown();
    }
    static void text(const char* s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and the copy stops one byte short, so the text stays terminated.
        // Anything longer than the SDL buffer is cut.
        std::strncpy(e.text.text, s, sizeof e.text.text - 1);
        push(e);
    }
    static void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y counted from the top.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
};

} // namespace

TEST_F(WindowInputTest, MouseAndKeysReachTheEngineInPixelsFromTheBottom) {
    EXPECT_EQ(Device::screenWidth(), window->drawableWidth());
    EXPECT_EQ(Device::screenHeight(), window->drawableHeight());
    // The move and the press are at different places on purpose: the position checked below is
    // that of the press, the later event.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    push(move);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 120;
    press.button.y = 60;
    push(press);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    push(wheel);
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_LSHIFT, true);
    text("w");
    ASSERT_TRUE(window->pumpEvents());

    // SDL counts y from the top and the engine from the bottom: in a window 360 high, y 60 becomes
    // 300.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(120, 360 - 60));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mouseWheel(), 2);
    EXPECT_TRUE(Input::getKeyDown(Key::W));
    EXPECT_TRUE(Input::getKey(Key::LeftShift));
    EXPECT_EQ(Input::textInput(), "w");

    // Starts a new frame, so that the releases below are not mixed with the presses above.
    Input::endFrame();
    // Copied from the press, so button and position match and only the type differs.
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    push(release);
    key(SDL_SCANCODE_W, false);
    ASSERT_TRUE(window->pumpEvents());
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    EXPECT_FALSE(Input::getKey(Key::W));
}

TEST_F(WindowInputTest, TouchesPassThroughWithSmallFingerIds) {
    // SDL's finger ids can be any number; the engine hands out its own small ones from 0, so 7001
    // becomes 0 and 7002 becomes 1.
    finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 7002, 0.5f, 1.0f);
    window->pumpEvents();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // In a 640x360 window 0.25 across is 160, and 0.25 down leaves 0.75 * 360 = 270 from the
    // bottom.
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(160, 270));
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_EQ(Input::getTouch(1).position, glm::vec2(320, 0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 0)) << "touches do not move the mouse";

    Input::endFrame();
    finger(SDL_FINGERMOTION, 7001, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 7002, 0.5f, 1.0f);
    window->pumpEvents();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // From (160, 270) to (320, 180): moving down the screen gives a negative y.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(160, -90));
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Ended);

    // A new finger takes the id the lifted one freed.
    Input::endFrame();
    finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f);
    window->pumpEvents();
    // The lifted finger was still listed as Ended in its last frame. It is gone now, so the two
    // touches are 7001 and 7003.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
}

TEST_F(WindowInputTest, ConsoleTakesTheKeyboardWhileOpen) {
    std::vector<std::string> submitted;
    ConsoleView::get().submit = [&](const std::string& line) { submitted.push_back(line); };
    // W is pressed and never released by an event, so only the opening of the console can let go
    // of it.
    key(SDL_SCANCODE_W, true);
    window->pumpEvents();
    ASSERT_TRUE(Input::getKey(Key::W));

    key(SDL_SCANCODE_GRAVE, true);
    // SDL reports a key and the character it types as separate events, so the toggle's character
    // arrives after the console is already open and must be dropped there.
    text("`");  // the toggle key's own character
    text("give coin ");
    text("\xD0\x96");  // Ж, two bytes
    key(SDL_SCANCODE_D, true);
    window->pumpEvents();
    EXPECT_TRUE(ConsoleView::get().visible);
    EXPECT_FALSE(Input::getKey(Key::W)) << "a key held when the console opened is let go";
    EXPECT_FALSE(Input::getKey(Key::D)) << "typing does not walk";
    EXPECT_EQ(Input::textInput(), "");
    EXPECT_EQ(ConsoleView::get().input, "give coin \xD0\x96");

    // The last character is two bytes in UTF-8. Removing only one would leave a broken sequence at
    // the end of the input.
    key(SDL_SCANCODE_BACKSPACE, true);
    window->pumpEvents();
    EXPECT_EQ(ConsoleView::get().input, "give coin ") << "backspace takes a whole character";
    text("100");
    key(SDL_SCANCODE_RETURN, true);
    window->pumpEvents();
    EXPECT_EQ(submitted, std::vector<std::string>{"give coin 100"});
    EXPECT_EQ(ConsoleView::get().input, "");

    ConsoleView::get().print("coins: 100");
    const sdl::Capture shot = frame();
    EXPECT_GT(distinctColors(shot), 3) << "the console panel is drawn";
    EXPECT_TRUE(window->screenshot(outputPath("cryptwake-console.png")));

    // Both keys go through one pump: the toggle is handled first, so the A behind it already
    // belongs to the game.
    key(SDL_SCANCODE_GRAVE, true);
    key(SDL_SCANCODE_A, true);
    window->pumpEvents();
    EXPECT_FALSE(ConsoleView::get().visible);
    EXPECT_TRUE(Input::getKey(Key::A)) << "closed: keys go to the game again";
}

TEST_F(WindowInputTest, ConsoleHistoryCompletionAndScrollbackKeys) {
    registerGame();  // every command, and the console wired as the game wires it
    ConsoleView& console = ConsoleView::get();
    console.visible = true;
    // Tab completes the typed start to the command's name plus a space, ready for an argument.
    text("he");
    key(SDL_SCANCODE_TAB, true);
    window->pumpEvents();
    EXPECT_EQ(console.input, "help ");
    key(SDL_SCANCODE_RETURN, true);
    // The Return is only queued at this point, so these lines are printed before the output of
    // help. Each is too long for the panel and has to be wrapped.
    for (int i = 0; i < 3; ++i) console.print("a long line that the console has to wrap because it runs on and on and on, "
                                               "far past the right edge of a small window like this one");
    window->pumpEvents();
    // A page is 10 lines, so there must be more than that for the scrolling below to have room.
    ASSERT_GT(console.lines.size(), 10u) << "help listed the commands";

    key(SDL_SCANCODE_UP, true);
    window->pumpEvents();
    EXPECT_EQ(console.input, "help ") << "Up brings the last line back";
    // Down from the newest history entry leads back to an empty input line.
    key(SDL_SCANCODE_DOWN, true);
    window->pumpEvents();
    EXPECT_EQ(console.input, "");

    // Taken at scroll 0, to be compared with the picture a page back.
    const sdl::Capture newest = frame();
    key(SDL_SCANCODE_PAGEUP, true);
    window->pumpEvents();
    EXPECT_EQ(console.scroll, 10) << "a page back";
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // A negative wheel step moves towards the newest line, three lines a notch: 10 - 3 = 7.
    wheel.wheel.y = -1;
    push(wheel);
    window->pumpEvents();
    EXPECT_EQ(console.scroll, 7) << "the wheel scrolls the console, not the game";
    EXPECT_EQ(Input::mouseWheel(), 0.0f);
    key(SDL_SCANCODE_PAGEDOWN, true);
    window->pumpEvents();
    // A page down from 7 would be -3; the scroll stops at 0, the newest line.
    EXPECT_EQ(console.scroll, 0);
    key(SDL_SCANCODE_PAGEUP, true);
    window->pumpEvents();
    const sdl::Capture back = frame();
    EXPECT_NE(meanColor(back, 0, 190, 640, 150), meanColor(newest, 0, 190, 640, 150)) << "other lines are shown";
    EXPECT_TRUE(window->screenshot(outputPath("cryptwake-console-help.png")));
}

TEST_F(WindowInputTest, WindowEventsSuspendAndClose) {
    window->setPauseWhenUnfocused(true);
    // Start from a known state: a window system may move the focus while test windows come and go.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    window->pumpEvents();
    EXPECT_FALSE(window->suspended());
    // Losing the focus suspends only because pausing when unfocused was switched on above.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->pumpEvents();
    EXPECT_TRUE(window->suspended());
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->pumpEvents();
    EXPECT_FALSE(window->suspended());
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->pumpEvents();
    EXPECT_TRUE(window->suspended());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    window->pumpEvents();
    EXPECT_FALSE(window->suspended());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    // A false return is how the window tells its caller to stop running.
    EXPECT_FALSE(window->pumpEvents());
}

TEST_F(WindowInputTest, F3ShowsFrameTimesAndF12WritesAScreenshotHome) {
    testing_support::TempDir home;
    const char* oldHome = std::getenv("HOME");
    // Kept as a copy because the setenv below may invalidate the pointer from getenv. After that
    // oldHome serves only to tell whether the variable was set.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);

    const sdl::Capture plain = frame();
    key(SDL_SCANCODE_F3, true);
    key(SDL_SCANCODE_F12, true);
    window->pumpEvents();
    EXPECT_TRUE(window->frameTimesShown());
    // Gives the read-out some frame times to show before the picture is drawn.
    for (int i = 0; i < 5; ++i) window->pace();
    window->render();
    const sdl::Capture overlay = window->capture();
    EXPECT_GT(distinctColors(overlay), distinctColors(plain)) << "the read-out is drawn";
    EXPECT_TRUE(window->screenshot(outputPath("cryptwake-frame-times.png")));

    int pngs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        // rfind with position 0 tests for a prefix, and a match adds 1. The pictures written
        // through outputPath carry the same prefix, so the count of one also relies on them going
        // to another folder.
        pngs += entry.path().extension() == ".png" && entry.path().filename().string().rfind("cryptwake-", 0) == 0;
    }
    EXPECT_EQ(pngs, 1);
    EXPECT_EQ(window->notice().rfind("Screenshot saved: " + home.path() + "/cryptwake-", 0), 0u) << window->notice();
    const sdl::Capture noticed = window->capture();
    // The region is 140 wide from x 250, so it is centred on x 320, the middle of the window.
    EXPECT_NE(meanColor(noticed, 250, 40, 140, 30), meanColor(plain, 250, 40, 140, 30)) << "the notice is drawn";
    EXPECT_TRUE(window->screenshot(outputPath("cryptwake-screenshot-notice.png")));
    if (oldHome != nullptr) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        // A variable that was not set is removed again, as an empty HOME is not the same as none.
        unsetenv("HOME");
    }
}

TEST_F(WindowInputTest, FocusLostDimsTheFrameUnderPausedUntilItComesBack) {
    // Other tests' windows move the real focus at any time: the plain frames are drawn with
    // pausing off, which is what focus coming back amounts to.
    addCamera({0, 0, -5}, {0, 0, 0})->backgroundColor = {0.8f, 0.8f, 0.8f, 1};
    // A corner is measured because the word is drawn elsewhere; there only the dimming changes the
    // colour.
    const glm::vec3 corner = meanColor(frame(), 10, 10, 40, 40);
    window->setPauseWhenUnfocused(true);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Nothing pumps the queued event here; frame() has to take it in for the check below to hold.
    const sdl::Capture paused = frame();
    EXPECT_TRUE(window->suspended());
    EXPECT_LT(meanColor(paused, 10, 10, 40, 40).r, corner.r * 0.7f) << "dimmed";
    EXPECT_GT(distinctColors(paused), 2) << "the word is drawn over the dimmed frame";
    EXPECT_TRUE(window->screenshot(outputPath("cryptwake-paused.png")));
    // No focus event is sent: switching the pausing off is enough to end the dimming.
    window->setPauseWhenUnfocused(false);
    EXPECT_NEAR(meanColor(frame(), 10, 10, 40, 40).r, corner.r, 2) << "back as it was";
}

TEST_F(WindowInputTest, F11AndAltEnterToggleFullScreenAndNothingElse) {
    std::vector<std::string> submitted;
    ConsoleView::get().submit = [&submitted](const std::string& line) { submitted.push_back(line); };
    EXPECT_FALSE(window->fullscreen());
    key(SDL_SCANCODE_F11, true);
    window->pumpEvents();
    EXPECT_TRUE(window->fullscreen());
    key(SDL_SCANCODE_F11, false);
    // Built by hand because the modifier travels inside the key event itself, in keysym.mod.
    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    // The console is open with a line typed, the state in which a plain Enter would submit it.
    ConsoleView::get().visible = true;
    ConsoleView::get().input = "status";
    push(altEnter);
    window->pumpEvents();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_TRUE(submitted.empty()) << "Alt+Enter does not run the typed line";
    EXPECT_EQ(ConsoleView::get().input, "status");
    // The same keys once more with the console closed, when an unhandled Enter would reach the
    // game instead.
    ConsoleView::get().visible = false;
    push(altEnter);
    window->pumpEvents();
    EXPECT_TRUE(window->fullscreen());
    EXPECT_FALSE(Input::getKey(Key::Return)) << "the game does not see the Enter";
    window->toggleFullscreen();
    EXPECT_FALSE(window->fullscreen());
}

TEST_F(WindowInputTest, PaceWaitsOutTheFrameAndCapsStalls) {
    Time::targetFrameRate = 50;
    // The first call only sets the starting point; the second measures a whole frame from there.
    window->pace();
    const float frame = window->pace();
    // At 50 frames a second a frame is 0.02 s; the bound leaves half a millisecond for timer
    // error.
    EXPECT_GE(frame, 0.0195f) << "never shorter than the target frame";
    // A 1 ms target keeps the wait itself out of the result, so the 600 ms delay alone passes the
    // cap of 333 ms.
    Time::targetFrameRate = 1000;
    SDL_Delay(600);
    EXPECT_FLOAT_EQ(window->pace(), 1.0f / 3.0f) << "a stall counts as a third of a second";
}

TEST_F(WindowInputTest, AWindowResizedByHandResizesTheScreenAndIsKeptForTheNextStart) {
    testing_support::TempDir config;
    DesktopSettings::install(window.get(), config.file("settings.json"), {});
    // Runs on each way out, a failed ASSERT included. Declared after config, it is destroyed
    // first, so the settings are uninstalled before their folder goes.
    struct Uninstall {
        ~Uninstall() { DesktopSettings::reset(); }
    } uninstall;
    window->setWindowSize(640, 360);  // as the game asks: not the player's choice
    window->pumpEvents();
    // The stored choice stays at 1280x720 although the window is now 640x360.
    EXPECT_EQ(UserSettings::get("resolution"), "1280x720");

    // A drag of the window's edge: the window takes the size and the window manager's word for it
    // comes as a resize event (SDL sends none for sizes set from inside the program).
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 800, 450);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_RESIZED;
    resized.window.windowID = SDL_GetWindowID(sdlWindow);
    resized.window.data1 = 800;
    resized.window.data2 = 450;
    push(resized);
    // A window system may apply the new size late, so this pumps for up to 50 * 10 ms and stops as
    // soon as the width is right.
    for (int i = 0; i < 50 && Device::screenWidth() != 800; ++i) {
        SDL_Delay(10);
        window->pumpEvents();
    }
    EXPECT_EQ(Device::screenWidth(), 800);
    EXPECT_EQ(Device::screenHeight(), 450);
    const sdl::Capture shot = frame();
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 450);
    EXPECT_EQ(UserSettings::get("resolution"), "800x450");
    const std::optional<std::string> stored = FileOps::readFile(config.file("settings.json"));
    ASSERT_TRUE(stored.has_value());
    // Matches the file's text and not parsed JSON, so the space after the colon counts too.
    EXPECT_NE(stored->find("\"resolution\": \"800x450\""), std::string::npos) << *stored;
}
