#pragma once
#include <cmath>

#include <glm/vec3.hpp>

namespace platform {

/// All three components are finite numbers (no NaN, no infinity).
inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace platform
