// The real program, headless: autoplay clears chapter 1 from a new profile and reaches chapter 2,
// recording a run that replays exactly, twice;
// a replay edited by hand, or from another build, stops at the step that differs; a soak of a
// few minutes of play under the sanitizers ends clean with a profile that loads.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>

#include "TestSupport.h"
#include "core/Root.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "profile/StoreManager.h"

namespace {

using GameRun = testing_support::CommandRun;

GameRun runGame(const std::string& args) { return testing_support::runCommand(std::string(CRYPTWAKE_TEST_BINARY) + " " + args); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

/// The file with `extra` added to its step line number `step` (1 = the first).
std::string editStep(const std::string& replay, int step, const std::string& extra) {
    std::istringstream in(replay);
    std::string line;
    std::string out;
    int steps = 0;
    while (std::getline(in, line)) {
        if (line.rfind("s ", 0) == 0 && ++steps == step) line += extra;
        out += line + "\n";
    }
    return out;
}

/// One recorded autoplay run of chapter 1, shared by the replay tests.
class AutoplayRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testing_support::TempDir();
        recorded = new GameRun(runGame("--headless --home " + dir->file("home") + " --seed 1 --autoplay --chapter 1 --frames " +
                                   std::to_string(kFrames) + " --record " + dir->file("run.replay")));
    }
    static void TearDownTestSuite() {
        delete recorded;
        delete dir;
    }
    static constexpr int kFrames = 30000;  // a bound: the run stops by itself once chapter 2 is reached
    static testing_support::TempDir* dir;
    static GameRun* recorded;
};
testing_support::TempDir* AutoplayRun::dir = nullptr;
GameRun* AutoplayRun::recorded = nullptr;

TEST_F(AutoplayRun, PlaysThroughThePlayersInputAndLogsItsDecisions) {
    ASSERT_EQ(recorded->exitCode, 0) << recorded->output;
    const std::string& out = recorded->output;
    // In this order: the gate, the floor, the fight, the boss, home, the shop, the next chapter.
    size_t at = 0;
    for (const char* line : {"autoplay: to the tomb gate", "autoplay: chapter list: chapter 1", "autoplay: on floor 1 of chapter 1",
                             "autoplay: engage ", "autoplay: killed ", "autoplay: boss dead", "autoplay: yes, back to the hall", "autoplay: back in hall",
                             "autoplay: shop: open the gun shop", "autoplay: chapter list: chapter 2", "autoplay: chapter 2 reached"}) {
        const size_t found = out.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " (after " << at << ")\n" << out;
        if (found != std::string::npos) at = found;
    }
    EXPECT_NE(out.find("1 chapters cleared, next chapter reached"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("autoplay: shop: bought from the \\w+ shop for \\d+ coins"))) << out;
}

TEST_F(AutoplayRun, ReplaysExactlyTwiceInARow) {
    ASSERT_EQ(recorded->exitCode, 0) << recorded->output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(recorded->output, m, std::regex("recorded (\\d+) steps"))) << recorded->output;
    const std::string steps = m[1];
    for (int round = 0; round < 2; ++round) {
        const GameRun r = runGame("--headless --replay " + dir->file("run.replay"));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // The whole run, to chapter 2, with a check every second.
        EXPECT_TRUE(std::regex_search(r.output, std::regex("all " + steps + " steps played, [1-9]\\d* checks matched")))
            << "round " << round << "\n" << r.output;
    }
}

TEST_F(AutoplayRun, AHandEditedReplayStopsAtTheStepThatDiffers) {
    ASSERT_EQ(recorded->exitCode, 0) << recorded->output;
    // A line typed into the console that was never typed: the profile differs from there, and
    // the first check after it says so.
    writeFile(dir->file("edited.replay"), editStep(readFile(dir->file("run.replay")), 2500, " c=give%20coin%2050"));
    const GameRun r = runGame("--headless --replay " + dir->file("edited.replay"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex("step (\\d+) \\(second \\d+\\) differs from the recording"))) << r.output;
    const int step = std::stoi(m[1]);
    EXPECT_GE(step, 2500);
    EXPECT_LE(step, 2500 + 62) << "a check comes every second";
    EXPECT_NE(r.output.find("the same build recorded it"), std::string::npos) << r.output;

    // The same edit in a file from another build blames the change of build, and nothing crashes.
    std::string other = readFile(dir->file("edited.replay"));
    other.replace(other.find("build ") + 6, 16, "0123456789abcdef");
    writeFile(dir->file("other.replay"), other);
    const GameRun o = runGame("--headless --replay " + dir->file("other.replay"));
    EXPECT_EQ(o.exitCode, 1) << o.output;
    EXPECT_NE(o.output.find("recorded by another build"), std::string::npos) << o.output;

    // A damaged line is named before anything of it plays on.
    writeFile(dir->file("broken.replay"), editStep(readFile(dir->file("run.replay")), 100, " zz"));
    const GameRun b = runGame("--headless --replay " + dir->file("broken.replay"));
    EXPECT_EQ(b.exitCode, 1) << b.output;
    EXPECT_NE(b.output.find(dir->file("broken.replay") + " line"), std::string::npos) << b.output;
    EXPECT_NE(b.output.find("(step 100): 'zz' is not NAME=VALUE"), std::string::npos) << b.output;
}

TEST(AutoplayReplay, ARunWithKeysReboundInTheSettingsPlaysBackWithThem) {
    testing_support::TempDir dir;
    // Walking on I, J, K and L: none of them is a fixed key of the game.
    const std::string settings = R"({"bind.forward": "I", "bind.left": "J", "bind.back": "K", "bind.right": "L"})";
    writeFile(dir.file("settings.json"), settings);
    const GameRun r = runGame("--headless --home " + dir.file("home") + " --settings " + dir.file("settings.json") +
                              " --seed 3 --autoplay --chapter 1 --frames 2400 --record " + dir.file("run.replay"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: on floor 1 of chapter 1"), std::string::npos) << "it walked to the gate\n" << r.output;

    // Played back where the player's own settings walk on W, A, S, D: the recorded ones rule,
    // and the player's file is left as it was.
    writeFile(dir.file("mine.json"), "{}");
    const GameRun p = runGame("--headless --settings " + dir.file("mine.json") + " --replay " + dir.file("run.replay"));
    EXPECT_EQ(p.exitCode, 0) << p.output;
    EXPECT_TRUE(std::regex_search(p.output, std::regex("all 2400 steps played, [1-9]\\d* checks matched"))) << p.output;
    EXPECT_EQ(readFile(dir.file("mine.json")), "{}");
}

TEST(AutoplayChapters, ALockedChapterAskedForMakesWayForTheOpenOne) {
    testing_support::TempDir dir;
    // A new player has only chapter 1 open: its cell is the one that starts a fight.
    const GameRun r = runGame("--headless --home " + dir.file("home") + " --seed 2 --autoplay --chapter 3 --frames 1800");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: chapter 3 is locked: chapter 1 first"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: on floor 1 of chapter 1"), std::string::npos) << r.output;
}

TEST(AutoplayReplay, ARunWalkedWithTheStickPlaysBackWithIt) {
    testing_support::TempDir dir;
    const GameRun r = runGame("--headless --home " + dir.file("home") + " --seed 4 --autoplay --stick --chapter 1 --frames 1800 --record " +
                              dir.file("run.replay"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: on floor 1 of chapter 1"), std::string::npos) << "it walked to the gate\n" << r.output;
    const std::string replay = readFile(dir.file("run.replay"));
    EXPECT_NE(replay.find(" pc=1"), std::string::npos) << "a controller plugged in";
    EXPECT_NE(replay.find(" pa="), std::string::npos) << "its stick pushed";
    EXPECT_EQ(replay.find(" k="), std::string::npos) << "no movement key held";
    const GameRun p = runGame("--headless --replay " + dir.file("run.replay"));
    EXPECT_EQ(p.exitCode, 0) << p.output;
    EXPECT_TRUE(std::regex_search(p.output, std::regex("all 1800 steps played, [1-9]\\d* checks matched"))) << p.output;
}

TEST(AutoplaySoak, MinutesOfPlayEndCleanWithAProfileThatLoads) {
    testing_support::TempDir dir;
    // Five minutes of game time and more, going on past the first chapter; the edition that
    // offers talents, so the hall visit spends a point too.
    const GameRun r = runGame("--headless --home " + dir.file("home") + " --seed 7 --edition 11 --autoplay --keep-playing --frames 18000");
    // A sanitizer report or a leak ends the program with an error code.
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 20000 ? r.output.size() - 20000 : 0);
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos);
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex("autoplay: (\\d+) s of game time"))) << r.output;
    EXPECT_GE(std::stoi(m[1]), 300);
    EXPECT_NE(r.output.find("autoplay: talents: a point into"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: chapter 2 reached"), std::string::npos) << r.output;

    // The game itself loads what the run left: no recovery, no repair, no start-up error.
    testing_support::bootGame(dir.file("home"));
    platform::Engine::runFrames(3);
    EXPECT_EQ(Root::startupError, "");
    EXPECT_EQ(platform::Preferences::recoveryNotice(), "");
    for (const auto& f : std::filesystem::directory_iterator(dir.file("home")))
        EXPECT_EQ(f.path().filename().string().find("before-repair"), std::string::npos) << f.path();
    const ActorInfo stored = StoreManager::actorInfo;
    testing_support::stopGame();
    EXPECT_GE(stored.level, 1);
    EXPECT_TRUE(stored.level > 1 || stored.exp > 0) << "five minutes of fighting pay experience";
    EXPECT_GE(stored.coin, 0);
    EXPECT_FALSE(stored.gunList.empty());
    EXPECT_FALSE(stored.ftu) << "the story was seen";
}

} // namespace
