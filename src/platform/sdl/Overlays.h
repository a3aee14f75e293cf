#pragma once
#include <string>
#include <vector>

#include "platform/FrontEnd.h"
#include "platform/sdl/UIRenderer.h"

namespace platform::sdl {

/// The developer console: a translucent panel over the top of the screen with the newest lines
/// and the line being typed.
void drawConsole(UIRenderer& ui, const ConsoleView& console, int width, int height);

/// The frame-time read-out in the top right corner, one entry per line.
void drawFrameTimes(UIRenderer& ui, const std::vector<std::string>& lines, int width, int height);

} // namespace platform::sdl
