#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <stb_image.h>
#include <sys/wait.h>

#include "SdlTestSupport.h"
#include "TestSupport.h"

namespace {

/// Runs the real game in a window for `frames` frames and returns what its screenshot shows.
platform::sdl::Capture playAndShoot(const std::string& home, int frames, const std::string& exec) {
    const std::string png = home + "/shot.png";
    std::string command = std::string(CRYPTWAKE_TEST_BINARY) + " --home " + home + " --frames " +
                          std::to_string(frames) + " --screenshot " + png;
    if (!exec.empty()) command += " --exec '" + exec + "'";
    command += " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    platform::sdl::Capture c;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &c.width, &c.height, &channels, 4);
    if (pixels == nullptr) return {};
    c.rgba.assign(pixels, pixels + static_cast<size_t>(c.width) * c.height * 4);
    stbi_image_free(pixels);
    return c;
}

class GameScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sdl_test::haveDisplay()) GTEST_SKIP() << "no display";
    }
    testing_support::TempDir home;
};

TEST_F(GameScreenshot, TheHallIsALitSceneWithTheHudOnTop) {
    const platform::sdl::Capture shot = playAndShoot(home.path(), 200, "");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_GT(sdl_test::distinctColors(shot), 300) << "real structure, not a flat fill";
    // The fire button sits at the lower right, drawn over the world in its red.
    const glm::vec3 fire = sdl_test::meanColor(shot, 1090, 120, 60, 60);
    EXPECT_GT(fire.r, fire.g + 60) << "the HUD's fire button is on top";
}

TEST_F(GameScreenshot, ATombFloorDrawsToo) {
    const platform::sdl::Capture shot = playAndShoot(home.path(), 420, "wait 150; goto_chapter 1");
    ASSERT_EQ(shot.width, 1280);
    EXPECT_GT(sdl_test::distinctColors(shot), 300);
}

} // namespace
