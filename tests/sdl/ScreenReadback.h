#pragma once
#include <glm/vec3.hpp>

namespace sdl_test {

/// The colour (0 to 1) in the middle of what the window of the current GL context shows on the X
/// display itself, read back from the X server; -1 in each part when it cannot be read.
glm::vec3 middleShownOnScreen();

} // namespace sdl_test
