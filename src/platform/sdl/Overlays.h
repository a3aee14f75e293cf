#pragma once
#include <string>
#include <vector>

#include "platform/FrontEnd.h"
#include "platform/sdl/UIRenderer.h"

namespace platform::sdl {

/// The world's text billboards (names over heads) as the main camera sees them, each with a dark
/// shadow so it reads against any wall; drawn before the widgets so the HUD stays on top.
void drawBillboards(UIRenderer& ui, int width, int height);

/// The developer console: a translucent panel over the top of the screen with the newest lines
/// and the line being typed.
void drawConsole(UIRenderer& ui, const ConsoleView& console, int width, int height);

/// The whole frame dimmed with "Paused" in the middle: the game waits for the window's focus.
void drawPaused(UIRenderer& ui, int width, int height);

/// A short message in a dark band near the bottom of the screen.
void drawNotice(UIRenderer& ui, const std::string& text, int width, int height);

/// The frame-time read-out in the top right corner, one entry per line.
void drawFrameTimes(UIRenderer& ui, const std::vector<std::string>& lines, int width, int height);

} // namespace platform::sdl
