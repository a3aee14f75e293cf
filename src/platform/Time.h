#pragma once
#include <vector>

namespace platform {

/// The engine clock. Game logic reads only this; the frame driver (headless or windowed) advances it.
class Time {
public:
    /// Scaled seconds since start; during a fixed step, the time of that step.
    static double time;
    /// Unscaled seconds since the application started.
    static double realtimeSinceStartup;
    /// Scaled seconds of the current frame; inside a fixed step, the fixed step.
    static float deltaTime;
    /// Unscaled seconds of the current frame.
    static float unscaledDeltaTime;
    /// Length of one fixed step in scaled seconds (default 0.02).
    static float fixedDeltaTime;
    /// 1 is real time, 0 pauses the fixed steps and scaled routines.
    static float timeScale;
    /// Frames per second the driver paces to; headless frames last exactly 1 / targetFrameRate.
    static int targetFrameRate;
    static long frameCount;
    static long fixedStepCount;

    /// Seconds from 1970-01-01 UTC: the system clock, or, once `fixEpoch` ran, that epoch plus
    /// the unscaled seconds since start, so a recorded run reads the same clock when replayed.
    static double wallClock();
    static void fixEpoch(double secondsAtStart);
    /// The epoch `fixEpoch` set (0: none, the system clock is read).
    static double fixedEpoch();
    /// The system clock itself, to choose an epoch from.
    static double systemClock();

    static void reset();
};

/// Nearest rank: the smallest of `values` with at least `percent` of them at or below it (0 when
/// empty). Sorts `values`.
double nearestRankPercentile(std::vector<double>& values, double percent);

} // namespace platform
