#pragma once

struct SDL_Window;

namespace platform::sdl {

/// Gives the window the game's icon (assets/appicon, the art the desktop's menu shows).
/// False, logged, when the picture cannot be read; the window keeps the system's default.
bool setWindowIcon(SDL_Window* window);

} // namespace platform::sdl
