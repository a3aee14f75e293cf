/*
 * Sorts meshes into runs that can each be drawn with one instanced call. Opaque meshes wait in a
 * pending list until `finishOpaque` groups them; blended ones are then appended directly, in the
 * order given. Each run refers to a consecutive stretch of `instances_`.
 */
#include "platform/sdl/InstanceRuns.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace platform::sdl {
namespace {

// Both operators use this one list, so equality and order agree. The light arrays are compared
// whole, so slots past the counts must match too.
auto tied(const DrawKey& k) {
    return std::tie(k.mesh, k.mirrored, k.fogPerPixel, k.lights.vertexCount, k.lights.pixelCount, k.lights.vertex, k.lights.pixel);
}

} // namespace

bool operator==(const DrawKey& a, const DrawKey& b) { return tied(a) == tied(b); }
bool operator<(const DrawKey& a, const DrawKey& b) { return tied(a) < tied(b); }

void InstanceRuns::clear() {
    pending_.clear();
    pendingInstances_.clear();
    runs_.clear();
    instances_.clear();
}

void InstanceRuns::addOpaque(const DrawKey& key, const Instance& instance, float viewDistance) {
    pending_.push_back(Pending{key, viewDistance, static_cast<int>(pendingInstances_.size())});
    pendingInstances_.push_back(instance);
}

void InstanceRuns::addBlended(const DrawKey& key, const Instance& instance) {
    // An opaque run at the end is never extended, even with an equal key.
    if (runs_.empty() || !runs_.back().blended || !(runs_.back().key == key)) {
        runs_.push_back(Run{key, static_cast<int>(instances_.size()), 0, true});
    }
    ++runs_.back().count;
    instances_.push_back(instance);
}

// Replaces `runs_` and `instances_`, so blended meshes added earlier would be lost.
void InstanceRuns::finishOpaque() {
    std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
        if (!(a.key == b.key)) return a.key < b.key;
        return a.viewDistance < b.viewDistance;
    });
    std::vector<Run> grouped;
    runNearest_.clear();
    std::vector<Instance> sorted;
    sorted.reserve(pending_.size());
    for (const Pending& p : pending_) {
        if (grouped.empty() || !(grouped.back().key == p.key)) {
            grouped.push_back(Run{p.key, static_cast<int>(sorted.size()), 0, false});
            runNearest_.push_back(p.viewDistance);  // the first of a run is its nearest
        }
        ++grouped.back().count;
        sorted.push_back(pendingInstances_[static_cast<size_t>(p.instance)]);
    }
    // Runs near to far; their instances stay where they are in `sorted`.
    std::vector<size_t> order(grouped.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // If A's meshes lie at 5 and 9 and B's at 2 and 7, the nearest are 5 and 2, so B is drawn
    // first.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return runNearest_[a] < runNearest_[b]; });
    runs_.clear();
    instances_.clear();
    for (size_t i : order) {
        Run run = grouped[i];
        const auto from = sorted.begin() + run.first;
        // `first` still pointed into `sorted`; it now becomes the position in the final list, so
        // in that example B starts at 0 and A at 2.
        run.first = static_cast<int>(instances_.size());
        instances_.insert(instances_.end(), from, from + run.count);
        runs_.push_back(run);
    }
    pending_.clear();
    pendingInstances_.clear();
}

} // namespace platform::sdl
