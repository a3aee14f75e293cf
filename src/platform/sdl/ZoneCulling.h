#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/Render.h"

namespace platform::sdl {

/// Which zones a camera at `eye` can see: its own zone, and every zone a chain of doorways leads
/// to, each doorway seen through the part of the screen the doorways before it leave open. Empty
/// when there are no zones or the eye is in none (then everything is tried against the view).
std::vector<char> visibleZones(const RenderZones& zones, const glm::vec3& eye, const glm::mat4& viewProjection);

} // namespace platform::sdl
