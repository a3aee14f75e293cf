// The player's settings file: defaults, values kept across loads, a damaged file set aside, a
// refused value, settings of a newer build kept, and a write that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FaultyFileOps.h"
#include "TestSupport.h"
#include "platform/FileOps.h"
#include "platform/UserSettings.h"

using platform::FaultyFileOps;
using platform::UserSettings;

namespace {

// Creates the missing parent folders first, since a stream cannot. Binary mode keeps the bytes as
// given, and the temporary stream closes at the end of the statement, so the content is on file
// when the caller goes on.
void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class UserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserSettings::reset();
        // The fields used here are the name, the default, the description of allowed values, the
        // check and the function that applies a value. The apply functions capture this fixture,
        // so they must not be called once it is gone; TearDown resets UserSettings while it still
        // exists.
        UserSettings::Setting fov{"fov", "60", "50 to 110", UserSettings::number(50, 110),
                                  [this](const std::string& v) { applied["fov"] = v; }, nullptr};
        UserSettings::Setting vsync{"vsync", "off", "on or off", UserSettings::onOff(),
                                    [this](const std::string& v) { applied["vsync"] = v; }, nullptr};
        UserSettings::define(fov);
        UserSettings::define(vsync);
        path = dir.file("config/cryptwake/settings.json");
    }
    void TearDown() override {
        // Ends any fault injection first, so the FaultyFileOps local to a test body is not used
        // after that test.
        platform::FileOps::install(nullptr);
        UserSettings::reset();
    }
    /// Files in the settings folder whose name starts with `prefix`.
    int filesStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
            // Searching backwards from position 0 can only match at the start of the name, which
            // makes this a prefix test. The iterator throws if the folder is missing, so call this
            // only once a file has been written there.
            if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
        }
        return n;
    }

    testing_support::TempDir dir;
    std::string path;
    std::map<std::string, std::string> applied;
};

TEST(UserSettingsChecks, TakeOnlyWhatTheyName) {
    struct Case {
        UserSettings::Check check;
        std::string typed;
        std::optional<std::string> stored;
    };
    // Limits are inclusive: 1 passes for 0 to 1, and 1.01 does not. The entire text must be a
    // number, so a trailing x or a leading space is refused. "-0" equals 0 and is kept as typed.
    // "nan" needs refusing explicitly or by a test for being inside the range, because it is
    // neither below the minimum nor above the maximum. oneOf and onOff ignore case and return the
    // stored spelling, so "TRUE" becomes "on".
    const std::vector<Case> cases = {
        {UserSettings::number(0, 1), "0.7", "0.7"},      {UserSettings::number(0, 1), "1", "1"},
        {UserSettings::number(0, 1), "1.01", {}},        {UserSettings::number(0, 1), "-0", "-0"},
        {UserSettings::number(0, 1), "0.5x", {}},        {UserSettings::number(0, 1), "nan", {}},
        {UserSettings::number(0, 1), "", {}},            {UserSettings::number(0, 1), " 0.5", {}},
        {UserSettings::wholeNumber(1, 9), "3", "3"},     {UserSettings::wholeNumber(1, 9), "3.5", {}},
        {UserSettings::wholeNumber(1, 9), "10", {}},     {UserSettings::oneOf({"30", "unlimited"}), "Unlimited", "unlimited"},
        {UserSettings::oneOf({"30", "unlimited"}), "31", {}}, {UserSettings::onOff(), "TRUE", "on"},
        {UserSettings::onOff(), "0", "off"},             {UserSettings::onOff(), "maybe", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.typed), c.stored) << "'" << c.typed << "'";
}

TEST_F(UserSettingsTest, AMissingFileMeansTheDefaultsAndASetValueComesBackOnTheNextLoad) {
    std::vector<std::string> problems;
    UserSettings::load(path, &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(UserSettings::get("fov"), "60");
    std::string error;
    ASSERT_TRUE(UserSettings::set("fov", "97", &error));
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(applied["fov"], "97") << "applied at once";
    // After a successful save no temporary file may remain beside the settings.
    EXPECT_FALSE(std::filesystem::exists(platform::FileOps::tempPathFor(path)));

    // Loading again reads the value back from the file; vsync was never changed and still has its
    // default.
    UserSettings::load(path, &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(UserSettings::get("fov"), "97");
    EXPECT_EQ(UserSettings::get("vsync"), "off");
    UserSettings::applyAll({"vsync"});
    // Uses count rather than the index operator, which would insert the key. Nothing else in this
    // test applies vsync, so zero also shows that setting fov and loading left it alone.
    EXPECT_EQ(applied.count("vsync"), 0u) << "a setting the command line decided is left alone";
}

TEST_F(UserSettingsTest, AValueOutsideItsRangeOrAnUnknownNameIsRefusedAndNothingChanges) {
    UserSettings::load(path, nullptr);
    std::string error;
    EXPECT_FALSE(UserSettings::set("fov", "500", &error));
    EXPECT_NE(error.find("fov"), std::string::npos) << error;
    EXPECT_FALSE(UserSettings::set("nosuch", "1", &error));
    EXPECT_EQ(UserSettings::get("fov"), "60");
    // A refused value must not cause a save either, so even the file is still missing.
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing was written";
}

TEST_F(UserSettingsTest, ADamagedFileIsSetAsideWithAMessageAndTheDefaultsAreUsed) {
    // Four kinds of damage: JSON cut short, valid JSON that is not an object, a number where a
    // string is required, and bytes that are not JSON.
    for (const std::string& damaged : {std::string("{\"fov\": \"97\""), std::string("[1, 2]"),
                                      std::string("{\"fov\": 97}"), std::string("\x89PNG\r\n")}) {
        // Clears the files of the previous round, or the count of files set aside would grow past
        // 1.
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        writeFile(path, damaged);
        std::vector<std::string> problems;
        UserSettings::load(path, &problems);
        ASSERT_EQ(problems.size(), 1u) << damaged;
        EXPECT_NE(problems[0].find(path), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("default settings"), std::string::npos) << problems[0];
        EXPECT_EQ(UserSettings::get("fov"), "60");
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(filesStartingWith("settings.json.damaged-"), 1) << "the damaged file is kept aside";
        // Asking for the trouble flag also clears it, so the second call answers false.
        EXPECT_TRUE(UserSettings::takeLoadTrouble());
        EXPECT_FALSE(UserSettings::takeLoadTrouble()) << "the player is told once";

        std::string error;
        ASSERT_TRUE(UserSettings::set("vsync", "on", &error));
        EXPECT_TRUE(std::filesystem::exists(path)) << "a fresh file replaces it";
    }
}

TEST_F(UserSettingsTest, ARefusedValueKeepsItsDefaultAndANewerBuildsSettingsSurviveASave) {
    // One value out of range, one good value and one name that is not defined here. Only the first
    // is reported as a problem.
    writeFile(path, R"({"fov": "9000", "vsync": "on", "hdr": "on"})");
    std::vector<std::string> problems;
    UserSettings::load(path, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("fov '9000'"), std::string::npos) << problems[0];
    EXPECT_EQ(UserSettings::get("fov"), "60");
    EXPECT_EQ(UserSettings::get("vsync"), "on");
    EXPECT_TRUE(std::filesystem::exists(path)) << "one bad value does not set the file aside";

    std::string error;
    ASSERT_TRUE(UserSettings::set("fov", "90", &error));
    const std::string written = *platform::FileOps::readFile(path);
    // Saving one setting rewrites the file, so an unknown entry survives only if load kept it and
    // the save wrote it back.
    EXPECT_NE(written.find("\"hdr\": \"on\""), std::string::npos) << written;
    EXPECT_NE(written.find("\"fov\": \"90\""), std::string::npos) << written;
}

TEST_F(UserSettingsTest, AWriteThatFailsKeepsTheOldFileAndSaysSo) {
    UserSettings::load(path, nullptr);
    std::string error;
    ASSERT_TRUE(UserSettings::set("fov", "80", &error));
    FaultyFileOps faults;
    // The fault hits the rename, the step that puts new content in place of the old file, so the
    // file with 80 stays as it was.
    faults.op = FaultyFileOps::RENAME;
    platform::FileOps::install(&faults);
    // Success here means the value was accepted, not that it was stored. A caller has to look at
    // the error text as well to learn of a failed save.
    EXPECT_TRUE(UserSettings::set("fov", "100", &error)) << "the value is in use all the same";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(UserSettings::get("fov"), "100");
    platform::FileOps::install(nullptr);
    // With normal file operations back, loading replaces the 100 in memory with the 80 still on
    // file.
    UserSettings::load(path, nullptr);
    EXPECT_EQ(UserSettings::get("fov"), "80");
}

} // namespace
