/*
 * Keeps a sliding window of frame times with a running total, from which rate and percentiles are
 * computed.
 */
#include "platform/sdl/FrameStats.h"

#include <cmath>
#include <vector>

#include "platform/Time.h"

namespace platform::sdl {

void FrameStats::add(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return;
    frames_.push_back(seconds);
    total_ += seconds;
    // Drops a frame only if the rest still fill the window: at 5 seconds, four 2-second frames
    // become three.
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
    std::vector<double> sorted(frames_.begin(), frames_.end());
    return nearestRankPercentile(sorted, percent);
}

} // namespace platform::sdl
