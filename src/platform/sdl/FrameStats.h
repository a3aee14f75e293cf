#pragma once
#include <deque>

namespace platform::sdl {

/// Frame times of the last few seconds, for the F3 overlay: frames per second and percentiles.
class FrameStats {
public:
    explicit FrameStats(double windowSeconds = 5) : windowSeconds_(windowSeconds) {}

    /// Records one frame that took `seconds`; frames older than the window drop out.
    void add(double seconds);
    /// Frames per second over the window (0 before the first frame).
    double framesPerSecond() const;
    /// The frame time in seconds below which `percent` of the window's frames lie (0 when empty).
    double percentile(double percent) const;
    int count() const { return static_cast<int>(frames_.size()); }

private:
    double windowSeconds_;
    double total_ = 0;  // seconds of the frames kept
    std::deque<double> frames_;
};

} // namespace platform::sdl
