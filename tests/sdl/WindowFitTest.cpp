/*
 * Checks the size a window is opened with and the limits it then keeps. fitWindow runs on plain
 * sizes from a table, so that part needs no window. The second test needs the live one the
 * WindowTest fixture provides: it asks SDL itself for the minimum size and then sets the icon.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "SdlTestSupport.h"
#include "platform/sdl/WindowFit.h"
#include "platform/sdl/WindowIcon.h"

using platform::sdl::fitWindow;
using platform::sdl::WindowSize;

namespace {

struct FitCase {
    WindowSize wanted;
    WindowSize usable;
    WindowSize expected;
    const char* what;
};

TEST(WindowFit, TooLargeShrinksKeepingItsShapeAndNothingGoesBelowTheMinimum) {
    // One factor scales both sides and fractions are dropped: 3840 * 1050 / 2160 = 1866.67 gives
    // 1866. The minimum comes after the scaling: 8000x400 shrinks to 1920x96, then the height is
    // raised to 360.
    const FitCase cases[] = {
        {{1280, 720}, {1920, 1050}, {1280, 720}, "fits: as asked"},
        {{3840, 2160}, {1920, 1050}, {1866, 1050}, "too tall: scaled to the height, 16:9 kept"},
        {{4000, 1000}, {1920, 1050}, {1920, 480}, "too wide: scaled to the width"},
        {{1920, 1050}, {1920, 1050}, {1920, 1050}, "exactly the screen"},
        {{720, 1280}, {1280, 690}, {388, 690}, "portrait on a landscape screen"},
        {{8000, 400}, {1920, 1050}, {1920, 360}, "scaling would go below the minimum height"},
        {{320, 240}, {1920, 1050}, {360, 360}, "smaller than the minimum"},
        {{1600, 900}, {0, 0}, {1600, 900}, "screen unknown"},
    };
    for (const FitCase& c : cases) {
        const WindowSize got = fitWindow(c.wanted, c.usable);
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

class WindowShapeTest : public sdl_test::WindowTest {};

TEST_F(WindowShapeTest, TheWindowHasAMinimumSizeAndTheGameIcon) {
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    int w = 0;
    int h = 0;
    SDL_GetWindowMinimumSize(sdlWindow, &w, &h);
    EXPECT_EQ(w, platform::sdl::kMinimumWindow.width);
    EXPECT_EQ(h, platform::sdl::kMinimumWindow.height);
    EXPECT_TRUE(platform::sdl::setWindowIcon(sdlWindow)) << "the icon is read from the shipped assets";
}

} // namespace
