#pragma once

namespace platform::sdl {

struct WindowSize {
    int width = 0;
    int height = 0;
};

/// Below this the HUD's controls no longer fit apart, in either orientation.
constexpr WindowSize kMinimumWindow{360, 360};

/// The window to open for a wanted size on a screen whose usable area (without panels) is
/// `usable`: scaled down as a whole, keeping its shape, when it does not fit; never below the
/// minimum. A usable area of 0 (unknown) leaves the size as wanted.
WindowSize fitWindow(WindowSize wanted, WindowSize usable);

} // namespace platform::sdl
