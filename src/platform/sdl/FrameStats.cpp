#include "platform/sdl/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::sdl {

void FrameStats::add(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return;
    frames_.push_back(seconds);
    total_ += seconds;
    while (frames_.size() > 1 && total_ - frames_.front() >= windowSeconds_) {
        total_ -= frames_.front();
        frames_.pop_front();
    }
}

double FrameStats::framesPerSecond() const {
    if (frames_.empty() || total_ <= 0) return 0;
    return static_cast<double>(frames_.size()) / total_;
}

double FrameStats::percentile(double percent) const {
    if (frames_.empty()) return 0;
    std::vector<double> sorted(frames_.begin(), frames_.end());
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time with at least `percent` of the frames at or below it.
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

} // namespace platform::sdl
