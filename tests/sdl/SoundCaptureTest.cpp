#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "SdlTestSupport.h"
#include "TestSupport.h"

namespace {

/// What sox measured over a whole capture.
struct Levels {
    double peak = -1;  // largest absolute sample, 0..1
    double rms = -1;
};

std::string runAndRead(const std::string& command, int* status = nullptr) {
    std::string printed;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe != nullptr) {
        std::array<char, 4096> buf{};
        size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) printed.append(buf.data(), n);
    }
    const int s = pipe != nullptr ? ::pclose(pipe) : -1;
    if (status != nullptr) *status = s;
    return printed;
}

double soxValue(const std::string& stat, const std::string& label) {
    const size_t at = stat.find(label);
    if (at == std::string::npos) return -1;
    const size_t colon = stat.find(':', at);
    return std::stod(stat.substr(colon + 1));
}

/// Plays the real game in a window for `frames` frames with SDL's disk audio driver, so what it
/// sends to the sound card lands in a file, and measures that file with sox.
Levels playAndListen(const std::string& home, int frames, const std::string& exec, std::string* printed) {
    const std::string raw = home + "/capture.raw";
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw + " " + CRYPTWAKE_TEST_BINARY +
                                " --home " + home + " --frames " + std::to_string(frames) +
                                " --run-unfocused --windowed 640x360 --exec '" + exec + "'";
    int status = 0;
    *printed = runAndRead(command, &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << *printed;
    // The device was opened as 48 kHz stereo 32-bit float.
    const std::string stat = runAndRead("sox -t f32 -r 48000 -c 2 " + raw + " -n stat");
    Levels l;
    l.peak = std::max(soxValue(stat, "Maximum amplitude"), -soxValue(stat, "Minimum amplitude"));
    l.rms = soxValue(stat, "RMS     amplitude");
    EXPECT_GE(l.peak, 0) << stat;
    return l;
}

class SoundCapture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sdl_test::haveDisplay()) GTEST_SKIP() << "no display";
        if (runAndRead("command -v sox").empty()) GTEST_SKIP() << "sox is not installed (tools/packages.sh test)";
    }
    testing_support::TempDir home;
};

TEST_F(SoundCapture, PlayHoldsAmbienceShotsStepsTheTombAndACryWithoutClipping) {
    std::string hallOnly;
    testing_support::TempDir quietHome;
    const Levels hall = playAndListen(quietHome.path(), 260, "wait 200; sound", &hallOnly);
    EXPECT_NE(hallOnly.find("ambience sound/env/"), std::string::npos) << hallOnly;
    EXPECT_GT(hall.rms, 0.003) << "the hall's ambience is heard\n" << hallOnly;
    EXPECT_LT(hall.peak, 0.999) << "no clipping";

    std::string printed;
    const Levels play = playAndListen(
        home.path(), 860,
        "wait 200; fire on; wait 50; fire off; stick 0 1; wait 80; stick off; goto_chapter 1; wait 390; sound; "
        "play 14; wait 40; play 5; wait 60; sound",
        &printed);
    EXPECT_NE(printed.find("ambience sound/env/mainBG (playing)"), std::string::npos) << "the tomb's ambience\n" << printed;
    EXPECT_EQ(printed.find("usage:"), std::string::npos) << printed;
    EXPECT_LT(play.peak, 0.999) << "no clipping with shots and cries over the ambience";
    EXPECT_GT(play.peak, hall.peak + 0.1) << "gunshots and cries stand out over the ambience\n" << printed;
}

TEST_F(SoundCapture, WithSoundSwitchedOffTheCaptureIsSilent) {
    std::string printed;
    const Levels l = playAndListen(home.path(), 420, "wait 5; sound off; wait 200; fire on; wait 40; fire off; play 14; wait 60",
                                   &printed);
    EXPECT_NE(printed.find("sound off"), std::string::npos) << printed;
    EXPECT_EQ(l.peak, 0) << printed;
}

} // namespace
