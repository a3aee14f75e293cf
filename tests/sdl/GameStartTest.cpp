#include <gtest/gtest.h>

#include <sstream>

#include "SdlTestSupport.h"
#include "TestSupport.h"

namespace {

// Where there is no sound card (the test machines), the audio libraries SDL tries complain on
// stderr; the player sees the game's one line instead. With a sound card there is no line at all.
TEST(GameStart, AMachineWithoutASoundCardGetsOneLineAboutIt) {
    if (!sdl_test::haveDisplay()) GTEST_SKIP() << "no display";
    testing_support::TempDir home;
    int status = -1;
    const std::string printed = sdl_test::runGame("--home " + home.path() + " --windowed 640x360 --frames 5", &status);
    ASSERT_EQ(status, 0) << printed;
    std::istringstream lines(printed);
    int aboutSound = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << line;
        // The banner names the assets folder, and a checkout's path may hold any word.
        if (line.rfind("cryptwake ", 0) == 0) continue;
        if (line.find("sound") != std::string::npos || line.find("audio") != std::string::npos) ++aboutSound;
    }
    EXPECT_LE(aboutSound, 1) << printed;
}

} // namespace
