#pragma once
#include <cstdint>

namespace platform {

/// The one uniform generator behind the game's random draws. Seedable so a run can be replayed.
class Random {
public:
    static void seed(std::uint64_t seed);
    /// A uniform real number in [0, 1).
    static double uniform();
};

} // namespace platform
