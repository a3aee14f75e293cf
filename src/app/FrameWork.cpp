/*
 * Counts frame times in a histogram whose bucket edges grow by a constant ratio, which keeps the
 * relative error the same for short and long frames. Percentiles are found by walking the counts,
 * without storing or sorting the times.
 */
#include "app/FrameWork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kSmallest = 1e-6;  // seconds
constexpr double kRatio = 1.005;

int bucketOf(double seconds) {
    if (seconds < kSmallest) return 0;
    // For 10 ms this is ln(10000) / ln(1.005) = 1846.67, so bucket 1847, whose middle reads back
    // as about 9.99 ms.
    const double i = std::ceil(std::log(seconds / kSmallest) / std::log(kRatio));
    // Exactly one microsecond gives 0 and is raised to 1, since bucket 0 is for shorter times.
    return static_cast<int>(std::clamp(i, 1.0, static_cast<double>(FrameWork::kBuckets - 1)));
}

/// The middle of a bucket's range, so a reading is off by a quarter of a percent at most.
double middleOf(int bucket) {
    if (bucket == 0) return 0;
    return kSmallest * std::pow(kRatio, bucket - 0.5);
}

} // namespace

void FrameWork::add(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return;
    ++buckets_[static_cast<size_t>(bucketOf(seconds))];
    ++count_;
}

void FrameWork::reset() {
    buckets_.fill(0);
    count_ = 0;
}

double FrameWork::percentile(double percent) const {
    if (count_ == 0) return 0;
    // Nearest rank, as over the sorted times.
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(count_));
    // At least 1, or percent 0 would stop at bucket 0 even when it is empty.
    const long wanted = std::max(1L, static_cast<long>(rank));
    long seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += buckets_[static_cast<size_t>(b)];
        if (seen >= wanted) return middleOf(b);
    }
    return middleOf(kBuckets - 1);
}

std::string FrameWork::summary() const {
    char line[128];
    std::snprintf(line, sizeof line, "frame-stats p50 %.2f p90 %.2f p99 %.2f ms over %ld frames", percentile(50) * 1000,
                  percentile(90) * 1000, percentile(99) * 1000, count());
    return line;
}
