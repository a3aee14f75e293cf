#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::sdl {

/// A frame read back from the screen: RGBA bytes, top row first (as image files store them).
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// The pixel at `x`, `y` counted from the top-left corner.
    std::array<std::uint8_t, 4> at(int x, int y) const;
    /// The same with `y` from the bottom, like the engine's screen points.
    std::array<std::uint8_t, 4> atScreenPoint(int x, int y) const { return at(x, height - 1 - y); }
};

/// Reads the framebuffer being drawn (before it is shown) and turns it right way up.
Capture captureFramebuffer(int width, int height);

/// Writes the capture as a PNG; false, with the reason, when the file cannot be written.
bool writePng(const std::string& path, const Capture& capture, std::string* error);

} // namespace platform::sdl
