#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "TestSupport.h"

namespace {

/// Runs the real game in a window for `frames` frames and returns what its screenshot shows;
/// `output` receives what the game printed.
platform::sdl::Capture playAndShoot(const std::string& home, int frames, const std::string& exec,
                                    std::string* output = nullptr) {
    const std::string png = home + "/shot.png";
    std::string arguments = "--home " + home + " --frames " + std::to_string(frames) + " --screenshot " + png;
    if (!exec.empty()) arguments += " --exec '" + exec + "'";
    int status = -1;
    const std::string printed = sdl_test::runGame(arguments, &status);
    EXPECT_EQ(status, 0) << arguments << "\n" << printed;
    if (output != nullptr) *output = printed;
    return sdl_test::loadPng(png);
}

class GameScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sdl_test::haveDisplay()) GTEST_SKIP() << "no display";
    }
    testing_support::TempDir home;
};

TEST_F(GameScreenshot, TheHallIsALitSceneWithTheHudOnTop) {
    // The fire button is the manual fire's; the automatic fire hides it.
    const platform::sdl::Capture shot = playAndShoot(home.path(), 200, std::string(sdl_test::PASS_INTRO) + "wait 1; fire manual");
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
        playAndShoot(home.path(), 600, std::string(sdl_test::PASS_INTRO) + "wait 80; fire manual; goto_chapter 1; wait 390; status", &printed);
    ASSERT_NE(printed.find("scene 1-1;"), std::string::npos) << printed;
    ASSERT_EQ(shot.width, 1280);
    // A dim, fogged room has fewer shades than the hall, but far more than a blank or loading screen.
    EXPECT_GT(sdl_test::distinctColors(shot), 100) << printed;
    const glm::vec3 fire = sdl_test::meanColor(shot, 1090, 120, 60, 60);
    EXPECT_GT(fire.r, fire.g + 60) << "the HUD's fire button is on top";
}

} // namespace
