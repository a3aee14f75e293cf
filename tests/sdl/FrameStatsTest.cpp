/*
 * Feeds frame times in seconds to the statistics and checks the percentiles, the frame rate and
 * what the window keeps.
 */
#include <gtest/gtest.h>

#include "platform/sdl/FrameStats.h"

using platform::sdl::FrameStats;

TEST(FrameStats, PercentilesFollowTheSlowFrames) {
    FrameStats stats(100);
    for (int i = 0; i < 95; ++i) stats.add(0.010);
    for (int i = 0; i < 4; ++i) stats.add(0.030);
    stats.add(0.100);
    // Of 100 sorted samples the 95th is still 10 ms, the 96th to 99th are 30 ms and the last is
    // 100 ms. They total 1.17 s, about 85 frames per second.
    EXPECT_DOUBLE_EQ(stats.percentile(50), 0.010);
    EXPECT_DOUBLE_EQ(stats.percentile(95), 0.010);
    EXPECT_DOUBLE_EQ(stats.percentile(99), 0.030);
    EXPECT_DOUBLE_EQ(stats.percentile(100), 0.100);
    EXPECT_NEAR(stats.framesPerSecond(), 100 / (95 * 0.010 + 4 * 0.030 + 0.100), 1e-9);
}

TEST(FrameStats, OldFramesLeaveTheWindow) {
    FrameStats stats(1.0);
    for (int i = 0; i < 10; ++i) stats.add(0.5);  // a slow start
    // These hundred frames fill the one-second window by themselves, so a single 0.5 s frame left
    // in it would pull the rate far below 100.
    for (int i = 0; i < 100; ++i) stats.add(0.01);
    EXPECT_DOUBLE_EQ(stats.percentile(99), 0.01);
    EXPECT_NEAR(stats.framesPerSecond(), 100.0, 1.0);
}

TEST(FrameStats, EmptyAndBadSamplesReadAsZero) {
    FrameStats stats;
    EXPECT_EQ(stats.framesPerSecond(), 0);
    EXPECT_EQ(stats.percentile(50), 0);
    stats.add(-1);
    stats.add(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(stats.count(), 0);
}
