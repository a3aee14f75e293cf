// A game controller through the window's controller path, with SDL's virtual joystick standing
// in for a real pad: it is found when plugged in, walks the player, fires, and letting go of
// it (pulling it out mid-press) stops the fire.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "SdlTestSupport.h"
#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/Root.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Preferences.h"

using namespace platform;

namespace {

class GamepadTest : public sdl_test::WindowTest {
protected:
    void TearDown() override {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        Preferences::close();
        WindowTest::TearDown();
    }
    /// Frames as the program runs them: the window's events, then the game.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            window->pumpEvents();
            Engine::frame(1.0f / 55);
        }
    }
    void plugIn() {
        // The tests share one display: another test's window may hold the focus, and SDL keeps
        // a pad's events from a window without it unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }
    void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, a, value); }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }

    testing_support::TempDir home;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, APluggedInPadWalksThePlayerAndFiresAndPullingItOutStopsTheFire) {
    testing_support::bootGame(home.path());
    for (int i = 0; i < 900 && !(Engine::activeSceneName() == "hall1" && Root::actor); ++i) play(1);
    ASSERT_TRUE(Root::actor);
    play(10);
    EXPECT_FALSE(Input::padConnected());

    plugIn();
    play(2);
    ASSERT_TRUE(Input::padConnected()) << "hot-plugged";

    const glm::vec3 from = Root::actor->transform().position();
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away from the player
    play(40);
    EXPECT_GT(glm::distance(from, Root::actor->transform().position()), 0.3f) << "the left stick walks";
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);

    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    play(3);
    EXPECT_TRUE(Input::getAction(Action::Fire));
    EXPECT_EQ(Root::actor->state, GameActor::STATE_FIRE) << "the right trigger fires";

    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    index = -1;
    play(3);
    EXPECT_FALSE(Input::padConnected());
    EXPECT_NE(Root::actor->state, GameActor::STATE_FIRE) << "a pad pulled out mid-press lets go of the fire";
    testing_support::stopGame();
}

} // namespace
