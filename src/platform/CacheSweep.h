#pragma once
#include <cstddef>

namespace platform {

/// One sweep of a cache whose entries carry a `used` flag: an entry unused since the last sweep
/// goes when `mayGo` lets it; the others are marked unused for the next. Returns how many went.
template <typename Cache, typename MayGo>
std::size_t sweepUnused(Cache& cache, MayGo mayGo) {
    std::size_t dropped = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        if (!it->second.used && mayGo(it->second)) {
            it = cache.erase(it);
            ++dropped;
        } else {
            it->second.used = false;
            ++it;
        }
    }
    return dropped;
}

} // namespace platform
