#include "platform/Random.h"

#include <random>

namespace platform {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

std::uint64_t drawCount = 0;

} // namespace

void Random::seed(std::uint64_t seed) {
    generator().seed(seed);
    drawCount = 0;
}

std::uint64_t Random::draws() { return drawCount; }

double Random::uniform() {
    // 53 random bits make every double in [0, 1) reachable and 1 itself impossible.
    ++drawCount;
    return static_cast<double>(generator()() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace platform
