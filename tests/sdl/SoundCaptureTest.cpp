#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "SdlTestSupport.h"
#include "TestSupport.h"

namespace {

/// What sox measured over a whole capture.
struct Levels {
    double peak = -1;  // largest absolute sample, 0..1
    double rms = -1;
};

std::string runAndRead(const std::string& command, int* exitCode = nullptr) {
    const testing_support::CommandRun r = testing_support::runCommand(command);
    if (exitCode != nullptr) *exitCode = r.exitCode;
    return r.output;
}

double soxValue(const std::string& stat, const std::string& label) {
    const size_t at = stat.find(label);
    if (at == std::string::npos) return -1;
    const size_t colon = stat.find(':', at);
    return std::stod(stat.substr(colon + 1));
}

/// Plays the real game in a window for `frames` frames with SDL's disk audio driver, so what it
/// sends to the sound card lands in a file, and measures that file with sox.
Levels playAndListen(const std::string& home, int frames, const std::string& exec, std::string* printed,
                     const std::string& moreOptions = "") {
    const std::string raw = home + "/capture.raw";
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw + " " + CRYPTWAKE_TEST_BINARY +
                                " --home " + home + " --frames " + std::to_string(frames) +
                                " --run-unfocused --windowed 640x360 " + moreOptions + " --exec '" + exec + "'";
    int exitCode = -1;
    *printed = runAndRead(command, &exitCode);
    EXPECT_EQ(exitCode, 0) << command << "\n" << *printed;
    // The device was opened as 48 kHz stereo 32-bit float.
    const std::string stat = runAndRead("sox -t f32 -r 48000 -c 2 " + raw + " -n stat");
    Levels l;
    l.peak = std::max(soxValue(stat, "Maximum amplitude"), -soxValue(stat, "Minimum amplitude"));
    l.rms = soxValue(stat, "RMS     amplitude");
    EXPECT_GE(l.peak, 0) << stat;
    return l;
}

/// The capture as loudness and a rough pitch every 20 ms, to tell where and what a sound is.
struct Envelope {
    static constexpr double kWindow = 0.02;  // seconds
    std::vector<double> rms;                  // per window, of the two channels' mean
    std::vector<double> crossings;            // zero crossings per second / 2, per window

    double seconds() const { return static_cast<double>(rms.size()) * kWindow; }
    size_t at(double t) const { return static_cast<size_t>(std::clamp(t / kWindow, 0.0, static_cast<double>(rms.size()))); }
    double meanRms(double from, double to) const { return mean(rms, from, to); }
    double meanCrossings(double from, double to) const { return mean(crossings, from, to); }
    /// The crossings of the windows louder than `above` only: the pitch of what stands out.
    double meanCrossingsWhereLouder(double from, double to, double above) const {
        double sum = 0;
        int n = 0;
        for (size_t i = at(from); i < at(to); ++i) {
            if (rms[i] <= above) continue;
            sum += crossings[i];
            ++n;
        }
        return n > 0 ? sum / n : 0;
    }
    /// How much the loudness varies over the stretch: its deviation over its mean.
    double variation(double from, double to) const {
        const double m = meanRms(from, to);
        double sum = 0;
        for (size_t i = at(from); i < at(to); ++i) sum += (rms[i] - m) * (rms[i] - m);
        const double n = static_cast<double>(std::max<size_t>(1, at(to) - at(from)));
        return m > 0 ? std::sqrt(sum / n) / m : 0;
    }
    /// Separate sounds in the stretch: rises above `above` after falling below half of it.
    int bursts(double from, double to, double above) const {
        int n = 0;
        bool low = true;
        for (size_t i = at(from); i < at(to); ++i) {
            if (low && rms[i] > above) {
                ++n;
                low = false;
            } else if (rms[i] < above * 0.5) {
                low = true;
            }
        }
        return n;
    }
    /// The stretches of at least `atLeast` seconds quieter than `below`, as (from, to) seconds.
    std::vector<std::pair<double, double>> quiet(double below, double atLeast) const {
        std::vector<std::pair<double, double>> out;
        size_t start = 0;
        for (size_t i = 0; i <= rms.size(); ++i) {
            if (i < rms.size() && rms[i] < below) continue;
            if ((i - start) * kWindow >= atLeast) out.emplace_back(start * kWindow, i * kWindow);
            start = i + 1;
        }
        return out;
    }

private:
    double mean(const std::vector<double>& v, double from, double to) const {
        double sum = 0;
        for (size_t i = at(from); i < at(to); ++i) sum += v[i];
        return sum / static_cast<double>(std::max<size_t>(1, at(to) - at(from)));
    }
};

/// Reads a capture of 48 kHz stereo 32-bit float samples.
Envelope envelopeOf(const std::string& raw) {
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    float pair[2];
    while (in.read(reinterpret_cast<char*>(pair), sizeof pair)) samples.push_back((pair[0] + pair[1]) * 0.5f);
    Envelope e;
    const size_t window = static_cast<size_t>(48000 * Envelope::kWindow);
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        int crossings = 0;
        for (size_t i = start; i < start + window; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
            if (i > start && (samples[i] > 0) != (samples[i - 1] > 0)) ++crossings;
        }
        e.rms.push_back(std::sqrt(sum / static_cast<double>(window)));
        e.crossings.push_back(crossings / Envelope::kWindow / 2);
    }
    return e;
}

class SoundCapture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sdl_test::haveDisplay()) GTEST_SKIP() << "no display";
        if (runAndRead("command -v sox").empty()) GTEST_SKIP() << "sox is not installed (tools/packages.sh test)";
    }
    testing_support::TempDir home;
};

TEST_F(SoundCapture, PlayHoldsAmbienceShotsStepsAndTheTombWithoutClipping) {
    std::string hallOnly;
    testing_support::TempDir quietHome;
    const Levels hall = playAndListen(quietHome.path(), 260, std::string(sdl_test::PASS_INTRO) + "wait 80; sound", &hallOnly);
    EXPECT_NE(hallOnly.find("ambience sound/env/"), std::string::npos) << hallOnly;
    EXPECT_GT(hall.rms, 0.003) << "the hall's ambience is heard\n" << hallOnly;
    EXPECT_LT(hall.peak, 0.999) << "no clipping";

    std::string printed;
    const Levels play = playAndListen(
        home.path(), 860,
        std::string(sdl_test::PASS_INTRO) + "wait 80; fire on; wait 50; fire off; stick 0 1; wait 80; stick off; goto_chapter 1; wait 390; sound; "
        "fire on; wait 40; fire off; wait 60; sound",
        &printed);
    EXPECT_NE(printed.find("ambience sound/env/mainBG (playing)"), std::string::npos) << "the tomb's ambience\n" << printed;
    EXPECT_EQ(printed.find("usage:"), std::string::npos) << printed;
    EXPECT_LT(play.peak, 0.999) << "no clipping with shots over the ambience";
    EXPECT_GT(play.peak, hall.peak + 0.1) << "gunshots stand out over the ambience\n" << printed;
}

TEST_F(SoundCapture, FootstepsSoundStepByStepWhileWalkingAndStopWithTheWalk) {
    // The hall's ambience and the introduction's music are turned down, so only what the walk makes is heard.
    std::string printed;
    playAndListen(home.path(), 600, std::string(sdl_test::PASS_INTRO) + "wait 80; volume ambience 0; volume music 0; wait 60; stick 0 1; wait 160; stick off; wait 160", &printed);
    const Envelope e = envelopeOf(home.file("capture.raw"));
    // The walk lies between the last two quiet stretches: the one after the ambience went down
    // and the one after the stick let go, which lasts to the end.
    const auto quiet = e.quiet(0.0015, 0.6);
    ASSERT_GE(quiet.size(), 2u) << printed;
    const auto after = quiet.back();
    const auto before = quiet[quiet.size() - 2];
    EXPECT_GT(after.second, e.seconds() - 0.1) << "silent from the stop to the end";
    const double walk = after.first - before.second;
    // 160 frames: about 3 s at the game's pace, more on a slow machine.
    EXPECT_GT(walk, 1.5);
    EXPECT_LT(walk, 10.0);
    // Step after step, not one sound: a walking pace of about two steps a second.
    const int steps = e.bursts(before.second, after.first, 0.008);
    EXPECT_GE(steps, 4) << "over " << walk << " s";
    EXPECT_LE(steps / walk, 4.0);
    EXPECT_GT(e.meanRms(before.second, after.first), 0.004);
}

TEST_F(SoundCapture, TheHallSoundsOfNightAndOfRainWhenTheClocksSaySo) {
    // The clocks turn at frame 200; the last two seconds but the very end are the new ambience.
    struct Run {
        const char* clock;
        const char* ambience;
    };
    std::map<std::string, Envelope> heard;
    for (const Run& r : {Run{"clock 1200 0", "sound/env/night"}, Run{"clock 100 450", "sound/env/rain"}}) {
        SCOPED_TRACE(r.clock);
        testing_support::TempDir runHome;
        std::string printed;
        playAndListen(runHome.path(), 420, std::string(sdl_test::PASS_INTRO) + "wait 80; " + r.clock + "; wait 200", &printed);
        EXPECT_NE(printed.find(std::string("ambience ") + r.ambience), std::string::npos) << printed;
        heard[r.ambience] = envelopeOf(runHome.file("capture.raw"));
    }
    const Envelope& night = heard["sound/env/night"];
    const Envelope& rain = heard["sound/env/rain"];
    const double nightEnd = night.seconds() - 0.2, rainEnd = rain.seconds() - 0.2;
    // Rain: a steady hiss. Night: insects chirping on and off, lower in pitch.
    EXPECT_GT(rain.meanRms(rainEnd - 2, rainEnd), 0.02);
    EXPECT_LT(rain.variation(rainEnd - 2, rainEnd), 0.25);
    EXPECT_GT(rain.meanCrossings(rainEnd - 2, rainEnd), 2500);
    EXPECT_GT(night.meanRms(nightEnd - 2, nightEnd), 0.01);
    EXPECT_GT(night.variation(nightEnd - 2, nightEnd), 0.3);
    EXPECT_LT(night.meanCrossings(nightEnd - 2, nightEnd), rain.meanCrossings(rainEnd - 2, rainEnd) * 0.7);
    // Before the clocks turned the hall sounded of neither: the hiss starts with the rain.
    const double start = rain.quiet(0.001, 0.3).empty() ? 0 : rain.quiet(0.001, 0.3).front().second;
    EXPECT_GT(rain.variation(start, start + 1.5), 0.5) << "no steady hiss before the rain";
}

TEST_F(SoundCapture, ZombiesCryWhenTheyNoticeThePlayer) {
    // In the forgotten temple, whose keepers stand silent, with the pet gone and the ambience
    // down: silence. Five walkers then come in front of the player, notice, and give chase crying.
    std::string printed;
    // Recorded, so the pet's revival waits on the game's clock, not the wall's: on a loaded
    // machine the frames run slow, and a pet back too soon would fill the silence.
    playAndListen(home.path(), 1220,
                  std::string(sdl_test::PASS_INTRO) + "wait 80; goto_chapter 1; wait 300; temple; wait 300; god on; fire manual; pet kill; "
                  "volume ambience 0; wait 150; spawn 1 5; wait 220; enemies",
                  &printed, "--record " + home.file("run.replay"));
    EXPECT_NE(printed.find("spawned 5 of kind 1"), std::string::npos) << printed;
    EXPECT_TRUE(printed.find("target player") != std::string::npos || printed.find("target pet") != std::string::npos)
        << "they noticed\n" << printed;
    const Envelope e = envelopeOf(home.file("capture.raw"));
    // The silence before they come is the first long one after the start; walkers biting in
    // turn may leave shorter gaps later, sometimes longer than the first one.
    std::pair<double, double> silence{0, 0};
    for (const auto& q : e.quiet(0.002, 0.4)) {
        if (q.first > 3 && q.second - q.first > 1.0) {
            silence = q;
            break;
        }
    }
    ASSERT_GT(silence.second - silence.first, 1.0) << printed;
    // It ends when they come, some 220 frames (4 s at the game's pace) before the end; on a
    // loaded machine the frames run slow against the sound card's clock, and they come later.
    const double crying = e.seconds() - silence.second;
    EXPECT_GT(crying, 0.5);
    EXPECT_LT(crying, 12.0);
    EXPECT_GE(e.bursts(silence.second, e.seconds(), 0.05), 1);
    EXPECT_GT(e.meanRms(silence.second, std::min(silence.second + 1, e.seconds())), 0.05) << "a cry at once";
    // A growl: well below the hiss of rain or a gunshot's crack.
    const double pitch = e.meanCrossingsWhereLouder(silence.second, e.seconds(), 0.05);
    EXPECT_GT(pitch, 300);
    EXPECT_LT(pitch, 2000);
}

TEST_F(SoundCapture, WithSoundSwitchedOffTheCaptureIsSilent) {
    std::string printed;
    const Levels l = playAndListen(home.path(), 420, "wait 5; sound off; wait 115; click Story; wait 85; fire on; wait 40; fire off; play 14; wait 60",
                                   &printed);
    EXPECT_NE(printed.find("sound off"), std::string::npos) << printed;
    EXPECT_EQ(l.peak, 0) << printed;
}

} // namespace
