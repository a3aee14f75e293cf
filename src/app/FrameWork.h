#pragma once
#include <array>
#include <string>

/// The work of every frame (events, game step, drawing, showing it; not the pacing wait), for
/// `--frame-stats`: one summary line at exit, so anyone can measure a real game. Frames are
/// counted in buckets half a percent wide, so a run of any length holds the same few kilobytes.
class FrameWork {
public:
    /// Records one frame's work in seconds; negative or non-finite times are dropped.
    void add(double seconds);
    /// Starts the count again (console `framestats reset`, e.g. once a floor has loaded).
    void reset();
    long count() const { return count_; }
    /// The frame time at or below which `percent` of the counted frames lie, in seconds (within
    /// half a percent; 0 when none was counted).
    double percentile(double percent) const;
    /// "frame-stats p50 X p90 Y p99 Z ms over N frames".
    std::string summary() const;

    /// Bucket 0 holds everything under a microsecond; bucket i the times up to 1.005^i µs; the
    /// last one everything from about 10 s.
    static constexpr int kBuckets = 3300;

private:
    std::array<long, kBuckets> buckets_{};
    long count_ = 0;
};
