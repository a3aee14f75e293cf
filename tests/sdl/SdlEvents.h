#pragma once
// Real SDL events pushed into the queue the window reads, for tests of the window's input path.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace sdl_test {

inline void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

inline void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    push(e);
}

} // namespace sdl_test
