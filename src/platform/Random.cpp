#include "platform/Random.h"

#include <random>

namespace platform {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

} // namespace

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

double Random::uniform() {
    // 53 random bits make every double in [0, 1) reachable and 1 itself impossible.
    return static_cast<double>(generator()() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace platform
