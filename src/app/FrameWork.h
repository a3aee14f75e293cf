#pragma once
#include <string>
#include <vector>

/// The work of every frame (events, game step, drawing, showing it; not the pacing wait), for
/// `--frame-stats`: one summary line at exit, so anyone can measure a real game.
class FrameWork {
public:
    /// Records one frame's work in seconds; negative or non-finite times are dropped.
    void add(double seconds);
    /// Starts the count again (console `framestats reset`, e.g. once a floor has loaded).
    void reset() { frames_.clear(); }
    int count() const { return static_cast<int>(frames_.size()); }
    /// "frame-stats p50 X p90 Y p99 Z ms over N frames".
    std::string summary() const;

private:
    std::vector<double> frames_;
};
