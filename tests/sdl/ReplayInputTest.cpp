// A replay holds whatever the window gives the game: a key bound in the settings that is none of
// the fixed keys, a game controller plugged in, pushed, fired and pulled out (SDL's virtual
// joystick, through the window's own controller path), and a resize followed by a mouse drag
// (the look speed follows the width). The run is recorded, then played back from a fresh start
// with no pad and the window at its first size, and every check matches.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cmath>
#include <functional>
#include <regex>

#include "SdlEvents.h"
#include "SdlTestSupport.h"
#include "TestSupport.h"
#include "autoplay/Replay.h"
#include "combat/GameActor.h"
#include "core/Root.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/Time.h"

using namespace platform;

using sdl_test::key;
using sdl_test::push;

namespace {

constexpr float kStep = 1.0f / 55;
constexpr double kEpoch = 1.75e9;

class ReplayInputTest : public sdl_test::WindowTest {
protected:
    void TearDown() override {
        unplug();
        testing_support::stopGame();
        WindowTest::TearDown();
    }
    static void mouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void mouseMove(int x, int y, int dx) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        push(e);
    }
    void plugIn() {
        // Another test's window may hold the shared display's focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(pad, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(pad);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }
    void unplug() {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        if (pad >= 0) SDL_JoystickDetachVirtual(pad);
        joystick = nullptr;
        pad = -1;
    }
    void resize(int width, int height) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
        for (int i = 0; i < 50 && Device::screenWidth() != width; ++i) {
            SDL_Delay(10);
            window->pumpEvents();
        }
    }

    /// A new player's game to the hall, the generator and the clock fixed as a recording fixes them.
    void bootToHall(const std::string& home) {
        testing_support::bootGame(home);
        Time::fixEpoch(kEpoch);
        for (int i = 0; i < 900 && !(Engine::activeSceneName() == "hall1" && Root::actor); ++i) {
            window->pumpEvents();
            Engine::frame(kStep);
        }
        ASSERT_TRUE(Root::actor);
    }

    /// The frames of the recorded run, each with what the player does before it.
    void record(const std::string& file, int frames, const std::function<void(int)>& act) {
        ReplayRecorder recorder;
        ReplayStart start;
        start.seed = 1;
        start.width = Device::screenWidth();
        start.height = Device::screenHeight();
        std::string error;
        ASSERT_TRUE(recorder.start(file, start, error)) << error;
        for (int i = 0; i < frames; ++i) {
            act(i);
            window->pumpEvents();
            recorder.beforeFrame(kStep);
            Engine::frame(kStep);
            recorder.afterFrame();
        }
        ASSERT_TRUE(recorder.finish(error)) << error;
    }

    /// Plays `file` from where `bootToHall` leaves a new player; the closing message.
    std::string replay(const std::string& file, bool& failed) {
        ReplayPlayer player;
        ReplayStart start;
        std::string error;
        if (!player.open(file, start, error)) return error;
        for (;;) {
            window->pumpEvents();  // nothing comes: no pad, no keys
            float dt = kStep;
            if (!player.beforeFrame(dt)) break;
            Engine::frame(dt);
            if (!player.afterFrame()) break;
        }
        failed = player.failed();
        return player.message();
    }

    testing_support::TempDir dir;
    int pad = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(ReplayInputTest, ARunWithAReboundKeyAPadAndAResizePlaysBackExactly) {
    bootToHall(dir.file("recorded"));
    const int firstWidth = Device::screenWidth();
    // The player walks with I, bound in the settings to forward.
    Input::bind(Action::Forward, SDL_SCANCODE_I);
    glm::vec3 at = Root::actor->transform().position();
    float lookBefore = 0;
    struct Seen {
        float walkedByKey = 0, walkedByPad = 0, turnedByMouse = 0;
        bool padFound = false, fired = false;
    } seen;
    const auto forward = [] { return Root::mainCamera->transform().forward(); };
    record(dir.file("run.replay"), 560, [&](int frame) {
        switch (frame) {
            case 10: key(SDL_SCANCODE_I, true); break;
            case 70:
                key(SDL_SCANCODE_I, false);
                seen.walkedByKey = glm::distance(at, Root::actor->transform().position());
                plugIn();
                break;
            case 80:
                seen.padFound = Input::padConnected();
                at = Root::actor->transform().position();
                SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);  // sideways
                SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 20000);  // and turning
                break;
            case 140:
                SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
                SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
                seen.walkedByPad = glm::distance(at, Root::actor->transform().position());
                SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
                break;
            case 150: seen.fired = Input::getAction(Action::Fire); break;
            case 200: unplug(); break;  // mid-press
            case 260: resize(firstWidth * 3 / 2, Device::screenHeight() * 3 / 2); break;
            case 300:
                // A wider window: the same drag in pixels turns less far.
                lookBefore = glm::degrees(std::atan2(forward().x, forward().z));
                mouseButton(true, 200, 120);
                break;
            case 301: case 302: case 303: case 304: case 305: mouseMove(200 + 15 * (frame - 300), 120, 15); break;
            case 306: mouseButton(false, 275, 120); break;
            case 320:
                seen.turnedByMouse = std::fabs(glm::degrees(std::atan2(forward().x, forward().z)) - lookBefore);
                key(SDL_SCANCODE_I, true);
                break;
            case 380: key(SDL_SCANCODE_I, false); break;
            default: break;
        }
    });
    EXPECT_GT(seen.walkedByKey, 0.3f) << "the rebound key walks";
    EXPECT_TRUE(seen.padFound);
    EXPECT_GT(seen.walkedByPad, 0.3f) << "the stick walks";
    EXPECT_TRUE(seen.fired) << "the trigger fires";
    EXPECT_GT(seen.turnedByMouse, 1.0f) << "the drag turns the view";
    EXPECT_EQ(Device::screenWidth(), firstWidth * 3 / 2) << "resized";
    testing_support::stopGame();

    // Played back from a new player's start, with the window at its first size and no pad.
    resize(firstWidth, Device::screenHeight() * 2 / 3);
    bootToHall(dir.file("replayed"));
    bool failed = true;
    const std::string message = replay(dir.file("run.replay"), failed);
    EXPECT_FALSE(failed) << message;
    EXPECT_TRUE(std::regex_search(message, std::regex("all 560 steps played, (9|10|11) checks matched"))) << message;
}

} // namespace
