#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <stb_image.h>
#include <sys/wait.h>

#include "SdlTestSupport.h"
#include "TestSupport.h"

namespace {

/// Runs the real game in a window for `frames` frames and returns what its screenshot shows;
/// `output` receives what the game printed.
platform::sdl::Capture playAndShoot(const std::string& home, int frames, const std::string& exec,
                                    std::string* output = nullptr) {
    const std::string png = home + "/shot.png";
    std::string command = std::string(CRYPTWAKE_TEST_BINARY) + " --home " + home + " --frames " +
                          std::to_string(frames) + " --screenshot " + png;
    // Other tests' windows on the same display take the focus; the run must not pause for them.
    command += " --run-unfocused";
    if (!exec.empty()) command += " --exec '" + exec + "'";
    command += " 2>&1";
    std::string printed;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe != nullptr) {
        std::array<char, 4096> buf{};
        size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) printed.append(buf.data(), n);
    }
    const int status = pipe != nullptr ? ::pclose(pipe) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << printed;
    if (output != nullptr) *output = printed;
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
    std::string printed;
    // The chapter starts once the hall is there; the shot is taken well after the floor loaded.
    const platform::sdl::Capture shot =
        playAndShoot(home.path(), 600, "wait 200; goto_chapter 1; wait 390; status", &printed);
    ASSERT_NE(printed.find("scene 1-1;"), std::string::npos) << printed;
    ASSERT_EQ(shot.width, 1280);
    // A dim, fogged room has fewer shades than the hall, but far more than a blank or loading screen.
    EXPECT_GT(sdl_test::distinctColors(shot), 100) << printed;
    const glm::vec3 fire = sdl_test::meanColor(shot, 1090, 120, 60, 60);
    EXPECT_GT(fire.r, fire.g + 60) << "the HUD's fire button is on top";
}

} // namespace
