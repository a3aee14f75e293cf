#include <gtest/gtest.h>

#include <sstream>

#include "SdlTestSupport.h"
#include "TestSupport.h"

namespace {

std::vector<std::string> overflowLines(const std::string& printed) {
    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("overflow: ", 0) == 0) lines.push_back(line);
    return lines;
}

class TextFit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!sdl_test::haveDisplay()) GTEST_SKIP() << "no display";
    }
    testing_support::TempDir home;
};

// The start screen, the hall's HUD and the chapter panel (the player walks up to the tomb gate)
// at 1280x720: every label's text stays inside its box. The long languages and the pseudo
// language (English 40 % longer) are the ones that find a box too small.
TEST_P(TextFit, EveryLabelFitsItsBox) {
    const std::string png = home.path() + "/fit.png";
    const std::string arguments = std::string("--lang ") + GetParam() + " --home " + home.path() +
                                  " --windowed 1280x720 --frames 500 --screenshot " + png +
                                  " --exec 'wait 20; overflow; wait 300; overflow; click Story; wait 130; status; overflow; "
                                  "pos 0 0.05 13; wait 30; overflow'";
    int status = -1;
    const std::string printed = sdl_test::runGame(arguments, &status);
    ASSERT_EQ(status, 0) << printed;
    ASSERT_NE(printed.find("scene hall1;"), std::string::npos) << "the hall was reached\n" << printed;
    const std::vector<std::string> lines = overflowLines(printed);
    ASSERT_EQ(lines.size(), 4u) << printed;
    for (const std::string& line : lines) EXPECT_EQ(line, "overflow: none");

    // The last check ran with the chapter panel open: its blue close button is on the screen.
    const platform::sdl::Capture shot = sdl_test::loadPng(png);
    ASSERT_EQ(shot.width, 1280);
    const glm::vec3 button = sdl_test::meanColor(shot, 600, 180, 80, 30);
    EXPECT_GT(button.b, button.r + 80) << "the chapter panel was open";
}

// The coin trader in the hall, then the fight's HUD in manual fire with the stage-clear panel,
// then the death screen with its three revive offers: no label spills its box.
TEST_P(TextFit, TheCoinTraderTheFightHudAndTheDeathScreenFit) {
    const std::string arguments = std::string("--lang ") + GetParam() + " --home " + home.path() +
                                  " --windowed 1280x720 --frames 700"
                                  " --exec '" + sdl_test::PASS_INTRO + "wait 80; fire manual; click btnCoinTrade; wait 20; overflow; "
                                  "click btnClose; goto_chapter 1; wait 330; popup stageclear 40; wait 20; overflow; "
                                  "hurt 100000; wait 20; status; overflow'";
    int status = -1;
    const std::string printed = sdl_test::runGame(arguments, &status);
    ASSERT_EQ(status, 0) << printed;
    ASSERT_NE(printed.find("scene 1-1;"), std::string::npos) << "the floor was reached\n" << printed;
    const std::vector<std::string> lines = overflowLines(printed);
    ASSERT_EQ(lines.size(), 3u) << printed;
    for (const std::string& line : lines) EXPECT_EQ(line, "overflow: none");
}

// The menu (opened with Escape) and each tab of its settings page.
TEST_P(TextFit, TheMenuAndEverySettingsTabFit) {
    const std::string png = home.path() + "/menu.png";
    const std::string arguments = std::string("--lang ") + GetParam() + " --home " + home.path() + " --settings " +
                                  home.path() + "/settings.json --windowed 1280x720 --frames 330 --screenshot " + png +
                                  " --exec 'wait 300; key Escape; wait 2; overflow; click BtnSettings; wait 2; overflow; "
                                  "click TabVideo; wait 2; overflow; click TabAudio; wait 2; overflow; "
                                  "click TabLanguage; wait 2; overflow; click TabControls; wait 2; overflow'";
    int status = -1;
    const std::string printed = sdl_test::runGame(arguments, &status);
    ASSERT_EQ(status, 0) << printed;
    const std::vector<std::string> lines = overflowLines(printed);
    ASSERT_EQ(lines.size(), 6u) << printed;
    for (const std::string& line : lines) EXPECT_EQ(line, "overflow: none");
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("pseudo", "de", "ru", "zh", "ja"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
