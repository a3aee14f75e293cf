#pragma once
#include <cstdint>

namespace platform {

/// The one uniform generator behind the game's random draws. Seedable so a run can be replayed.
class Random {
public:
    static void seed(std::uint64_t seed);
    /// A uniform real number in [0, 1).
    static double uniform();
    /// Draws made since the last seed (a replay compares it: one extra draw shows a divergence).
    static std::uint64_t draws();
};

} // namespace platform
