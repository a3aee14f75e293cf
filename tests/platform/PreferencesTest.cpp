/*
 * Checks that the preferences store keeps its values through restarts, failed writes, damaged
 * files and a second running copy. Each test works on real files in a temporary home folder, and
 * either puts a damaged file there while the store is closed or installs a FileOps that fails at a
 * chosen operation. The store and the installed FileOps are global, so the fixture has to put both
 * back. Closing does not flush, which is what lets a close followed by an open stand in for a
 * crash.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

#include "FaultyFileOps.h"
#include "TestSupport.h"
#include "platform/FileOps.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace fs = std::filesystem;
using platform::FaultyFileOps;
using platform::FileOps;
using platform::Preferences;

namespace {

// Opens the store on a new temporary home for each test, with log output silenced but captured so
// that a test can count lines.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::setQuiet(true);
        platform::Log::startCapture();
        open();
    }
    void TearDown() override {
        // A faulty FileOps is a local of the test body and is gone by now if the test ended early,
        // so the pointer to it is dropped before the store is closed.
        FileOps::install(nullptr);
        Preferences::close();
        platform::Log::stopCapture();
        platform::Log::clearCapture();
    }
    void open() {
        std::string error;
        // A failed ASSERT in a helper leaves only the helper; the test that called it carries on.
        ASSERT_TRUE(Preferences::open(home.path(), &error)) << error;
    }
    /// Stops as a crash would (no flush) and starts again.
    void restart() {
        // The real file operations come back first, otherwise the reopening would run into the
        // injected fault too.
        FileOps::install(nullptr);
        Preferences::close();
        open();
    }
    // Lists the paths in the home folder whose file name contains the given part, in no fixed
    // order.
    std::vector<std::string> filesLike(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(home.path())) {
            if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().string());
        }
        return out;
    }

    testing_support::TempDir home;
};

TEST_F(PreferencesTest, ValuesSurviveARestartAfterAFlush) {
    Preferences::setString("a", "one");
    Preferences::setString("b", "two");
    ASSERT_TRUE(Preferences::flush());
    // Changed in memory only, so the restart must bring back "one".
    Preferences::setString("a", "not flushed");
    restart();
    EXPECT_EQ(Preferences::getString("a"), "one");
    EXPECT_EQ(Preferences::getString("b"), "two");
    EXPECT_FALSE(Preferences::hasKey("c"));
    EXPECT_EQ(Preferences::getString("c", "none"), "none");
}

// Every operation of a write, failing with an error or stopping the program: the previous
// value is still there, whole, after a restart; an error is reported as false.
TEST_F(PreferencesTest, AFaultAtAnyFileOperationLeavesThePreviousValueReadable) {
    // Walks the operations by their enum values, so OPEN has to stay the first and SYNC_FOLDER the
    // last of those to be tested.
    for (int op = FaultyFileOps::OPEN; op <= FaultyFileOps::SYNC_FOLDER; ++op) {
        for (bool crash : {false, true}) {
            SCOPED_TRACE(std::string(FaultyFileOps::opName(static_cast<FaultyFileOps::Op>(op))) + (crash ? " crash" : " error"));
            // Put back in each round, because a round that got past the rename leaves the new
            // value behind.
            Preferences::setString("profile", "old");
            ASSERT_TRUE(Preferences::flush());

            FaultyFileOps faults;
            faults.op = static_cast<FaultyFileOps::Op>(op);
            faults.crash = crash;
            FileOps::install(&faults);
            // Long enough that a value cut short by the fault would show up in the comparison.
            Preferences::setString("profile", std::string(5000, 'n'));
            bool reported = true;
            try {
                reported = Preferences::flush();
            } catch (const platform::SimulatedCrash&) {
                // A simulated crash leaves flush by an exception and returns nothing, so it is
                // counted as not reported as saved.
                reported = false;
            }
            // Shows that the flush really reached the chosen operation; without this a fault that
            // never struck would pass unnoticed.
            EXPECT_EQ(faults.faults, 1);
            // Syncing the folder comes after the rename. A false from flush therefore does not
            // prove that the old value is still on disk: in this one case the new value is already
            // there.
            const bool renamed = op == FaultyFileOps::SYNC_FOLDER;
            EXPECT_FALSE(reported);

            restart();
            const std::string value = Preferences::getString("profile");
            // Up to the rename the old value is in place; after it the new one is, whole.
            EXPECT_EQ(value, renamed ? std::string(5000, 'n') : "old");
            // Looked for after the restart, since a crash can leave the temp file and it is the
            // next open that clears it.
            EXPECT_FALSE(fs::exists(FileOps::tempPathFor(home.file("prefs.json")))) << "temp file left behind";
        }
    }
}

TEST_F(PreferencesTest, AFullDiskIsLoggedOnceAndTheNextWriteSucceedsAfterIt) {
    Preferences::setString("k", "v1");
    ASSERT_TRUE(Preferences::flush());
    FaultyFileOps full;
    full.op = FaultyFileOps::WRITE;
    full.errorCode = ENOSPC;
    // The fault strikes at each write until it is uninstalled, as a disk that stays full would.
    full.persistent = true;
    FileOps::install(&full);
    platform::Log::clearCapture();
    for (int i = 0; i < 5; ++i) {
        // Writes v2 to v6, one failed flush each.
        Preferences::setString("k", "v" + std::to_string(i + 2));
        EXPECT_FALSE(Preferences::flush());
    }
    int lines = 0;
    for (const std::string& line : platform::Log::captured()) {
        if (line.find("prefs.json") != std::string::npos) ++lines;
    }
    // Five failures, one line: repeats of the same trouble are not logged again.
    EXPECT_EQ(lines, 1);
    EXPECT_NE(Preferences::lastError().find("No space left"), std::string::npos) << Preferences::lastError();

    FileOps::install(nullptr);
    // Nothing is set again before this flush, so v6 must have stayed pending in memory through the
    // failures. The success also clears the last error.
    EXPECT_TRUE(Preferences::flush());
    EXPECT_TRUE(Preferences::lastError().empty());
    restart();
    EXPECT_EQ(Preferences::getString("k"), "v6");
}

TEST_F(PreferencesTest, ALeftoverTempFileIsIgnoredAndRemoved) {
    Preferences::setString("k", "kept");
    ASSERT_TRUE(Preferences::flush());
    Preferences::close();
    // Cut off in the middle of a string, as an interrupted write would leave it. It is placed
    // while the store is closed, so the next open is the one to find it.
    home.write("prefs.json.tmp", "{\"k\":\"half wri");
    open();
    EXPECT_EQ(Preferences::getString("k"), "kept");
    EXPECT_FALSE(fs::exists(home.file("prefs.json.tmp")));
}

TEST_F(PreferencesTest, ASecondCopyOnTheSameHomeIsRefused) {
    // Another process holding the lock looks, to us, like another open file description.
    const int other = ::open(home.file("prefs.lock").c_str(), O_RDWR);
    // The file is opened without O_CREAT, so this also shows that the store made its lock file
    // during SetUp.
    ASSERT_GE(other, 0);
    // The store has to let go of its own lock first. LOCK_NB makes flock fail at once instead of
    // waiting if it had not.
    Preferences::close();
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    std::string error;
    EXPECT_FALSE(Preferences::open(home.path(), &error));
    EXPECT_NE(error.find("another copy of the game is already running"), std::string::npos) << error;
    ::close(other);
    // Closing the other descriptor gave up its lock, so the same open now succeeds.
    EXPECT_TRUE(Preferences::open(home.path(), &error)) << error;
}

TEST_F(PreferencesTest, AnUnreadableFileIsSetAsideAndTheStartUpCopyIsUsed) {
    Preferences::setString("k", "good");
    ASSERT_TRUE(Preferences::flush());
    restart();
    ASSERT_TRUE(Preferences::keepGoodCopy(nullptr));  // what the store does after a good start
    Preferences::close();
    home.write("prefs.json", "{\"k\": \"go");
    open();
    EXPECT_EQ(Preferences::getString("k"), "good");
    EXPECT_NE(Preferences::recoveryNotice().find("set aside"), std::string::npos);
    const std::vector<std::string> aside = filesLike("prefs.json.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file is kept byte for byte, so whatever it still holds can be rescued by hand.
    std::ifstream in(aside[0]);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"k\": \"go");

    // With no readable copy either, the store starts empty and still keeps what it could not read.
    Preferences::close();
    // Now the main file and its copy are both damaged, which leaves nothing to recover from.
    home.write("prefs.json", "garbage");
    home.write("prefs.json.bak", "garbage too");
    open();
    EXPECT_FALSE(Preferences::hasKey("k"));
    // One from each recovery. The second must get a name of its own and not overwrite the first.
    EXPECT_EQ(filesLike("prefs.json.unreadable-").size(), 2u);
    EXPECT_NE(Preferences::recoveryNotice().find("starting empty"), std::string::npos);
}

TEST_F(PreferencesTest, ASetAsideFileIsReplacedOnDiskAtOnceAndAMissingOneRecoversFromTheNewestCopy) {
    Preferences::setString("k", "good");
    ASSERT_TRUE(Preferences::flush());
    ASSERT_TRUE(Preferences::keepGoodCopy(nullptr));
    Preferences::close();
    home.write("prefs.json", "not json");
    open();
    // A kill right now must find the recovered values on disk, not a missing file.
    Preferences::close();
    // The store was closed without a flush, so whatever is found here was written during open
    // itself.
    std::ifstream written(home.file("prefs.json"));
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"good\""), std::string::npos) << text;

    // No prefs.json at all: the newest readable copy is used and named, never an empty start.
    fs::remove(home.file("prefs.json"));
    // The newest copy is damaged, so the search has to go on to the next older one instead of
    // giving up.
    home.write("prefs.json.bak", "damaged");
    home.write("prefs.json.bak.2", "{\"k\": \"older\"}");
    open();
    EXPECT_EQ(Preferences::getString("k"), "older");
    EXPECT_NE(Preferences::recoveryNotice().find("prefs.json.bak.2"), std::string::npos) << Preferences::recoveryNotice();
    // The recovered values were written back as the main file, so the next start no longer depends
    // on the copies.
    EXPECT_TRUE(fs::exists(home.file("prefs.json")));
}

TEST_F(PreferencesTest, StartUpCopiesKeepThreeGenerationsAndOnlyChangeWithTheirContent) {
    // There is no flush between the calls, so each copy must hold the values in memory at that
    // moment. The five calls carry four different contents: after "three" the copies hold three,
    // two, one; "four" moves them along and drops "one".
    for (const char* value : {"one", "two", "two", "three", "four"}) {
        Preferences::setString("k", value);
        ASSERT_TRUE(Preferences::keepGoodCopy(nullptr));
    }
    // Returns the raw text of a copy. A missing file gives an empty string, which then fails the
    // search for the value.
    auto valueIn = [&](const std::string& name) {
        std::ifstream in(home.file(name));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text;
    };
    EXPECT_NE(valueIn("prefs.json.bak").find("four"), std::string::npos);
    EXPECT_NE(valueIn("prefs.json.bak.2").find("three"), std::string::npos);
    EXPECT_NE(valueIn("prefs.json.bak.3").find("two"), std::string::npos);
    EXPECT_FALSE(fs::exists(home.file("prefs.json.bak.4")));
}

TEST_F(PreferencesTest, AFileThatIsThereButCannotBeReadIsNotTakenForAMissingOne) {
    Preferences::setString("k", "good");
    ASSERT_TRUE(Preferences::flush());
    Preferences::close();
    // The real file is moved out of the way so that a folder can take its name.
    fs::rename(home.file("prefs.json"), home.file("moved"));
    fs::create_directory(home.file("prefs.json"));  // a folder where the file should be
    std::string error;
    // Open has to refuse here. Starting empty, or setting the folder aside, would treat values
    // that may still be recoverable as lost.
    EXPECT_FALSE(Preferences::open(home.path(), &error));
    EXPECT_NE(error.find(home.file("prefs.json") + " is there but cannot be read (it is a folder"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(home.file("prefs.json"))) << "left as it is";
    EXPECT_TRUE(filesLike("unreadable").empty());
    // TearDown will close a store that is not open, so close has to allow that.
    EXPECT_FALSE(Preferences::isOpen());
}

TEST_F(PreferencesTest, ValuesThatAreNotTextAreKeptInACopy) {
    Preferences::close();
    // Valid JSON, but "n" is a number where the store holds text. The text value loads as usual,
    // and the whole file is kept as a copy so that the number is not lost at the next write.
    home.write("prefs.json", "{\"k\":\"v\",\"n\":5}");
    open();
    EXPECT_EQ(Preferences::getString("k"), "v");
    EXPECT_EQ(filesLike("prefs.json.unreadable-").size(), 1u);
}

} // namespace
