#include "app/FrameWork.h"

#include <cmath>
#include <cstdio>

#include "platform/Time.h"

void FrameWork::add(double seconds) {
    if (std::isfinite(seconds) && seconds >= 0) frames_.push_back(seconds);
}

std::string FrameWork::summary() const {
    std::vector<double> sorted = frames_;
    const double p50 = platform::nearestRankPercentile(sorted, 50) * 1000;
    const double p90 = platform::nearestRankPercentile(sorted, 90) * 1000;
    const double p99 = platform::nearestRankPercentile(sorted, 99) * 1000;
    char line[128];
    std::snprintf(line, sizeof line, "frame-stats p50 %.2f p90 %.2f p99 %.2f ms over %d frames", p50, p90, p99, count());
    return line;
}
