/*
 * Starts the game program as a child process through the shell and judges it from outside, by its
 * exit code, its printed output and the files it leaves in its home folder. Runs that pass --home
 * get a fresh temporary folder, so preferences, lock and log do not leak from one test to another.
 * Tests that need damaged assets link to the shipped folders, copy one for real, damage the copy
 * and name the result in an environment variable. The exit codes told apart are 0 for a normal
 * end, 1 for a refused start-up, 2 for wrong options and 3 for a run whose saves failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "TestSupport.h"
#include "platform/Preferences.h"

namespace {

using RunResult = testing_support::CommandRun;

/// Runs the game program with `args` (already quoted for the shell); a leading NAME=VALUE
/// sets that environment variable for the run.
RunResult runGame(std::string args) {
    // The first word counts as a variable when its '=' comes before the first space and the text
    // does not start with '-'. "CRYPTWAKE_ASSETS=/a --headless" becomes the assignment, the
    // program path, then "--headless", which is the order the shell needs. The split takes place
    // at the first space, so follow an assignment with at least one option.
    std::string env;
    if (args.find('=') != std::string::npos && args.find('=') < args.find(' ') && args[0] != '-') {
        env = args.substr(0, args.find(' ')) + " ";
        args = args.substr(args.find(' ') + 1);
    }
    return testing_support::runCommand(env + std::string(CRYPTWAKE_TEST_BINARY) + " " + args);
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller and not as an exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CommandLine, NewPlayerGoesLogoStoryHallAndIsStored) {
    testing_support::TempDir home;
    // The script's waits add up to 390 frames, so `status` still runs inside the 400 the run is
    // given. The click has to come after the story scene is up, hence the first wait.
    const RunResult r = runGame("--headless --home " + home.path() + " --frames 400 --exec 'wait 150; click Story; wait 240; status'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t logo = r.output.find("load scene logo");
    const size_t story = r.output.find("load scene story");
    const size_t hall = r.output.find("load scene hall1");
    ASSERT_NE(logo, std::string::npos) << r.output;
    ASSERT_NE(story, std::string::npos) << r.output;
    ASSERT_NE(hall, std::string::npos) << r.output;
    // `find` gives the first occurrence, so comparing the offsets compares the order in which the
    // scenes were first loaded.
    EXPECT_LT(logo, story);
    EXPECT_LT(story, hall);
    EXPECT_NE(r.output.find("scene hall1; level curLevel=0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("game over"), std::string::npos);
    // Read after the child has ended, so this proves what reached the disk, not what the game held
    // in memory.
    const std::string prefs = readFile(home.file("prefs.json"));
    EXPECT_NE(prefs.find("\"STP_1_0_1\""), std::string::npos) << prefs;
}

TEST(CommandLine, WrongOptionsAndCommandsGetOneLineAndTheUsage) {
    testing_support::TempDir home;
    const RunResult bad = runGame("--frames 3 --bogus");
    EXPECT_EQ(bad.exitCode, 2);
    // `rfind` with position 0 can match nowhere but at the start, so a result of 0 means the
    // output begins with the error line, directly followed by the usage.
    EXPECT_EQ(bad.output.rfind("cryptwake: unknown option '--bogus'\nusage: cryptwake", 0), 0u) << bad.output;

    const RunResult cmd = runGame("--headless --home " + home.path() + " --frames 3 --exec 'dance'");
    // A wrong console command is reported and the run goes on to its normal end, unlike a wrong
    // option, which ends with 2.
    EXPECT_EQ(cmd.exitCode, 0);
    EXPECT_NE(cmd.output.find("unknown command 'dance'; commands: help;"), std::string::npos) << cmd.output;
}

TEST(CommandLine, FrameStatsPrintOneLineAtExitOverTheFramesCounted) {
    testing_support::TempDir home;
    const RunResult r =
        runGame("--headless --frame-stats --home " + home.path() + " --frames 30 --exec 'wait 9; framestats reset'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The reset runs in frame 10; that frame and the 20 after it are counted.
    const size_t at = r.output.find("frame-stats p50 ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // Cuts from the marker up to the end of its line, so later output cannot be read as part of
    // the statistics.
    const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    double p50 = -1, p90 = -1, p99 = -1;
    int frames = 0;
    // The return value is the number of fields converted: 4 means the layout matched up to and
    // including the frame count.
    ASSERT_EQ(std::sscanf(line.c_str(), "frame-stats p50 %lf p90 %lf p99 %lf ms over %d frames", &p50, &p90, &p99, &frames), 4)
        << line;
    // Of 30 frames the first 10 pass up to the reset, which leaves 20; the frame the reset ran in
    // may add one more.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
    EXPECT_GE(p50, 0);
    EXPECT_LE(p50, p90);
    EXPECT_LE(p90, p99);
}

TEST(CommandLine, QuitEndsTheRunEarly) {
    testing_support::TempDir home;
    // No --frames limit is given, so the script's `quit` is what has to end this run.
    const RunResult r = runGame("--headless --home " + home.path() + " --exec 'wait 5; quit'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("game over"), std::string::npos);
}

/// The shipped assets, with the folder `copied` a real copy that a test may change and the rest
/// linked.
void copyAssets(const testing_support::TempDir& assets, const std::string& copied) {
    namespace fs = std::filesystem;
    const fs::path shipped = CRYPTWAKE_SOURCE_ASSETS;
    for (const auto& entry : fs::directory_iterator(shipped)) {
        // Linked folders lead straight to the shipped files. A test must write inside `copied`
        // alone, or it would change the source assets.
        if (entry.path().filename() != copied) fs::create_directory_symlink(entry.path(), fs::path(assets.path()) / entry.path().filename());
    }
    fs::copy(shipped / copied, fs::path(assets.path()) / copied, fs::copy_options::recursive);
}

/// The three header rows of a shipped table and its rows whose id is not in `dropped` ("*": none).
std::string tableWithout(const std::string& name, const std::vector<std::string>& dropped) {
    std::istringstream in(readFile(std::string(CRYPTWAKE_SOURCE_ASSETS) + "/data/" + name + ".txt"));
    std::string out;
    int n = 0;
    for (std::string line; std::getline(in, line); ++n) {
        // The id is the text before the first tab and is compared whole, so dropping "3" leaves a
        // row "30" in place.
        const std::string id = line.substr(0, line.find('\t'));
        const bool drop = std::find(dropped.begin(), dropped.end(), "*") != dropped.end() ||
                          std::find(dropped.begin(), dropped.end(), id) != dropped.end();
        if (n < 3 || !drop) out += line + "\n";
    }
    return out;
}

TEST(CommandLine, ANeededTableThatIsEmptyOrLostAnIdStopsTheStartUpAndLosesNothing) {
    // The first case empties a table; the others take out a single id, and the message has to name
    // both the table and that id.
    const struct {
        const char* table;
        std::vector<std::string> dropped;
        const char* message;
    } cases[] = {
        {"gun", {"*"}, "data table \"gun\" is empty"},
        {"item", {"3"}, "data table \"item\": id 3 is missing"},
        {"level", {"40"}, "data table \"level\": id 40 is missing"},
        {"pet", {"2"}, "data table \"pet\": id 2 is missing"},
    };
    for (const auto& c : cases) {
        testing_support::TempDir assets;
        testing_support::TempDir home;
        copyAssets(assets, "data");
        assets.write(std::string("data/") + c.table + ".txt", tableWithout(c.table, c.dropped));
        // Preferences with a recognisable content: if they are still the same bytes after the run,
        // the failed start-up wrote nothing over them.
        home.write("prefs.json", "{\"kept\": \"yes\"}");
        const RunResult r = runGame("CRYPTWAKE_ASSETS=" + assets.path() + " --headless --home " + home.path() + " --frames 50");
        EXPECT_EQ(r.exitCode, 1) << c.table << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(readFile(home.file("prefs.json")), "{\"kept\": \"yes\"}") << c.table;
    }
}

TEST(CommandLine, ABrokenLogoSceneOrPlayerPrefabStopsTheStartUpNamingTheFile) {
    // One file is cut off and does not parse; the other is valid JSON but names a component type
    // that does not exist. Together they cover a failure to read and a failure to build.
    const struct {
        const char* folder;
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"scenes", "scenes/logo.json", "{\"objects\": [", "scenes/logo.json: not valid JSON"},
        {"Prefabs", "Prefabs/Player/GunPlayer.json", "{\"object\": {\"name\": \"G\", \"components\": [{\"type\": \"Nope\"}]}}",
         "Prefabs/Player/GunPlayer.json: object G: unknown component type 'Nope'"},
    };
    for (const auto& c : cases) {
        testing_support::TempDir assets;
        testing_support::TempDir home;
        copyAssets(assets, c.folder);
        assets.write(c.file, c.text);
        const RunResult r = runGame("CRYPTWAKE_ASSETS=" + assets.path() + " --headless --home " + home.path() + " --frames 50");
        EXPECT_NE(r.exitCode, 0) << c.file << "\n" << r.output;
        // A broken prefab is reported under the logo scene too; the rest of the message names the
        // file at fault.
        EXPECT_NE(r.output.find("cryptwake: cannot load scene 'logo': "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(CommandLine, ASecondCopyIsRefusedEvenWhenTheLockFileWasDeleted) {
    testing_support::TempDir home;
    std::string error;
    ASSERT_TRUE(platform::Preferences::open(home.path(), &error)) << error;  // the first copy, in this process
    // With the file gone, a check that looked just for its presence would let the second copy
    // start.
    std::filesystem::remove(home.file("prefs.lock"));
    const RunResult r = runGame("--headless --home " + home.path() + " --frames 20");
    // Closed after the child has ended, because closing earlier would give up the hold on the home
    // that the child must run into.
    platform::Preferences::close();
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("another copy of the game is already running"), std::string::npos) << r.output;
}

TEST(CommandLine, ARunWhoseSavesFailSaysSoAndDoesNotEndWithSuccess) {
    testing_support::TempDir home;
    // A folder where the temporary file of every write goes: each write fails, whoever runs it.
    home.write("prefs.json.tmp/keep", "x");
    const RunResult r = runGame("--headless --home " + home.path() + " --frames 200");
    // 3 and not 1: the game did start and run, but its changes did not reach the disk.
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("notice: Your progress cannot be saved"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("cryptwake: the last changes were not saved"), std::string::npos) << r.output;
    EXPECT_NE(readFile(home.file("cryptwake.log")).find("cannot remove " + home.file("prefs.json.tmp")), std::string::npos)
        << "what opening the preferences found is in the log";
}

TEST(CommandLine, AMissingTableStopsTheStartUpWithItsNameAndLosesNothing) {
    namespace fs = std::filesystem;
    testing_support::TempDir assets;
    testing_support::TempDir home;
    copyAssets(assets, "data");
    // `data` is the real copy made above, so the shipped table is not touched.
    fs::remove(fs::path(assets.path()) / "data" / "gun.txt");
    home.write("prefs.json", "{\"kept\": \"yes\"}");
    const RunResult r = runGame("CRYPTWAKE_ASSETS=" + assets.path() + " --headless --home " + home.path() + " --frames 50");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("the game data cannot be loaded"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"gun\""), std::string::npos) << r.output;
    EXPECT_EQ(readFile(home.file("prefs.json")), "{\"kept\": \"yes\"}");  // nothing was written over
}

TEST(CommandLine, CheckDataPassesOnTheShippedTablesAndFailsOnAMissingOne) {
    const RunResult ok = runGame(std::string("--check-data ") + CRYPTWAKE_SOURCE_ASSETS + "/data");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    testing_support::TempDir empty;
    // A folder without tables: the report has to name at least "gun".
    const RunResult bad = runGame("--check-data " + empty.path());
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("\"gun\""), std::string::npos) << bad.output;
}

} // namespace
