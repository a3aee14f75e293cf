#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/vec3.hpp>

namespace platform {

/// All three components are finite numbers (no NaN, no infinity).
inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Equal bit for bit (so -0 differs from 0, and a NaN equals itself): what was worked out from
/// the same bits holds again. For vectors, quaternions and matrices of floats.
template <class T>
bool sameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
    constexpr size_t kWords = sizeof(T) / sizeof(std::uint32_t);
    std::uint32_t x[kWords];
    std::uint32_t y[kWords];
    std::memcpy(x, &a, sizeof(T));
    std::memcpy(y, &b, sizeof(T));
    for (size_t i = 0; i < kWords; ++i) {
        if (x[i] != y[i]) return false;
    }
    return true;
}

} // namespace platform
