/*
 * Sizes a window for the screen, shrinking both sides by one shared factor.
 */
#include "platform/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

WindowSize fitWindow(WindowSize wanted, WindowSize usable) {
    WindowSize out{std::max(wanted.width, kMinimumWindow.width), std::max(wanted.height, kMinimumWindow.height)};
    if (usable.width <= 0 || usable.height <= 0) return out;
    const double scale = std::min({1.0, static_cast<double>(usable.width) / out.width,
                                   static_cast<double>(usable.height) / out.height});
    // Wanted 1600x900 on 800x600 takes 0.5, the smaller ratio, giving 800x450.
    if (scale < 1.0) {
        out.width = static_cast<int>(std::floor(out.width * scale));
        out.height = static_cast<int>(std::floor(out.height * scale));
    }
    // Shrinking can pass the minimum, which wins even over the usable area.
    out.width = std::max(out.width, kMinimumWindow.width);
    out.height = std::max(out.height, kMinimumWindow.height);
    return out;
}

} // namespace platform::sdl
