/*
 * Holds the clock as plain static fields that the code here only initialises and resets, and works
 * out the wall clock from them. The percentile helper stands apart from that state.
 */
#include "platform/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

double Time::time = 0;
double Time::realtimeSinceStartup = 0;
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::timeScale = 1;
int Time::targetFrameRate = 60;
long Time::frameCount = 0;
long Time::fixedStepCount = 0;

namespace {
double epoch = 0;
}

double Time::systemClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A fixed epoch of 0 or below counts as none.
double Time::wallClock() { return epoch > 0 ? epoch + realtimeSinceStartup : systemClock(); }
void Time::fixEpoch(double secondsAtStart) { epoch = secondsAtStart; }
double Time::fixedEpoch() { return epoch; }

void Time::reset() {
    time = 0;
    realtimeSinceStartup = 0;
    deltaTime = 0;
    unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    targetFrameRate = 60;
    frameCount = 0;
    fixedStepCount = 0;
    epoch = 0;
}

double nearestRankPercentile(std::vector<double>& values, double percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With 5 values, 50 percent gives ceil(2.5) = 3, so index 2, the median. At 0 percent the rank
    // is 0, and the smallest value is taken.
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

} // namespace platform
