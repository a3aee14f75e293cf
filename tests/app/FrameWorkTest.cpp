// The frame-work percentiles: nearest rank over every frame counted, read from buckets half a
// percent wide, so an hour of frames costs no more memory than a second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "app/FrameWork.h"

namespace {

TEST(FrameWork, PercentilesAreTheNearestRankWithinHalfAPercent) {
    FrameWork w;
    EXPECT_EQ(w.percentile(50), 0) << "nothing counted";
    // 1 to 1000 ms, shuffled by a stride, plus what is dropped.
    for (int i = 0; i < 1000; ++i) w.add(((i * 617) % 1000 + 1) / 1000.0);
    w.add(-1);
    w.add(std::numeric_limits<double>::quiet_NaN());
    w.add(std::numeric_limits<double>::infinity());
    EXPECT_EQ(w.count(), 1000);
    struct Case {
        double percent;
        double seconds;
    };
    for (const Case c : {Case{0, 0.001}, Case{50, 0.5}, Case{90, 0.9}, Case{99, 0.99}, Case{100, 1.0}}) {
        EXPECT_NEAR(w.percentile(c.percent), c.seconds, c.seconds * 0.005) << c.percent << " %";
    }
    // Zero, and past the last bucket, still count.
    w.add(0);
    w.add(1e6);
    EXPECT_EQ(w.percentile(0), 0);
    EXPECT_GT(w.percentile(100), 10);

    w.reset();
    EXPECT_EQ(w.count(), 0);
    w.add(0.016);
    EXPECT_NEAR(w.percentile(50), 0.016, 0.016 * 0.005);
    double p50 = 0, p90 = 0, p99 = 0;
    long frames = 0;
    ASSERT_EQ(std::sscanf(w.summary().c_str(), "frame-stats p50 %lf p90 %lf p99 %lf ms over %ld frames", &p50, &p90, &p99, &frames), 4)
        << w.summary();
    EXPECT_NEAR(p99, 16, 0.1);
    EXPECT_EQ(frames, 1);
}

} // namespace
