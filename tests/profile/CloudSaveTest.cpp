/*
 * Runs StoreManager's cloud save and restore against the local cloud games service and checks
 * messages, profile and stored files. An operation starts with SaveGameToCloud or
 * LoadDataFromCloud, goes on over later frames, and has ended when StoreManager::onProcess is
 * false again, so the tests run frames until then. The tips and the exit request end up in the
 * fixture's sent record. StoreManager, Root and the cloud object are shared by all tests, which is
 * why switches and the profile are set afresh where a case depends on them.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FaultyFileOps.h"
#include "ProfileFixture.h"
#include "profile/ProfileJson.h"

namespace fs = std::filesystem;
using platform::LocalCloudGames;
using profile_fixture::ProfileTest;

namespace {

class CloudSave : public ProfileTest {
protected:
    void SetUp() override {
        // The order matters: the game starts and a profile with 5 coins is stored before the cloud
        // is activated and signed in. Root::inited comes last, because the cloud operations do
        // nothing while it is false.
        ProfileTest::SetUp();
        startGame();
        StoreManager::actorInfo.coin = 5;
        ASSERT_TRUE(StoreManager::saveByRoot());
        cloud().delay = 0.05f;
        std::string error;
        ASSERT_TRUE(cloud().activate(&error)) << error;
        bool answered = false;
        cloud().authenticate([&](bool ok) { answered = ok; });
        // The sign-in answer arrives in a later frame, so frames are run until the callback has
        // set the flag, 50 at most.
        ASSERT_TRUE(platform::Engine::runUntil([&] { return answered; }, 50));
        Root::inited = true;
    }

    static LocalCloudGames& cloud() { return platform::localCloudGames(); }

    /// Runs frames until the cloud operation has ended.
    void finish() { ASSERT_TRUE(platform::Engine::runUntil([] { return !StoreManager::onProcess; }, 500)); }

    /// Puts a profile with `coin` coins in the cloud, as another device would have saved it.
    void putInCloud(int coin) {
        // Borrows the live profile for the upload and puts the local coin count back afterwards.
        // The tip is cleared so that later checks do not read the one from this save.
        const int local = StoreManager::actorInfo.coin;
        StoreManager::actorInfo.coin = coin;
        StoreManager::SaveGameToCloud();
        finish();
        ASSERT_EQ(sent.lastTip, "Save data successfully!");
        StoreManager::actorInfo.coin = local;
        sent.lastTip.clear();
    }

    std::string red(const std::string& msg) const { return DEF::getRedText(msg); }

    // Installed by address from one of the failure cases, so it lives in the fixture rather than
    // in the lambda that sets it up.
    platform::FaultyFileOps faults;

    std::vector<std::string> restoreBackups() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(home.path())) {
            // Restore backups lie beside the profile in the home folder and are recognised by this
            // part of their name.
            if (e.path().filename().string().find(".before-cloud-restore-") != std::string::npos) out.push_back(e.path());
        }
        return out;
    }
};

TEST_F(CloudSave, NothingHappensBeforeSignInOrWhileAnotherOperationRuns) {
    Root::inited = false;
    StoreManager::SaveGameToCloud();
    StoreManager::LoadDataFromCloud();
    EXPECT_FALSE(StoreManager::onProcess);
    // Gives an operation that had started by mistake time to show a tip or store something.
    platform::Engine::runFrames(30);
    EXPECT_EQ(sent.lastTip, "");
    EXPECT_EQ(cloud().storedBytes(StoreManager::CLOUD_NAME), "");

    Root::inited = true;
    StoreManager::SaveGameToCloud();
    EXPECT_TRUE(StoreManager::onProcess);
    StoreManager::LoadDataFromCloud();  // ignored: the save is running
    StoreManager::SaveGameToCloud();
    // A restore sets write to 1, as the restore test shows, so 0 proves that the ignored load did
    // not turn the running save into a restore.
    EXPECT_EQ(StoreManager::write, 0);
    finish();
    EXPECT_EQ(sent.lastTip, "Save data successfully!");
    EXPECT_EQ(StoreManager::actorInfo.coin, 5);
    EXPECT_FALSE(sent.exitShown);
}

TEST_F(CloudSave, ASavedCopyIsTheEncodedWrapperOfTheProfile) {
    StoreManager::actorInfo.diamond = 31;
    StoreManager::SaveGameToCloud();
    finish();
    EXPECT_EQ(sent.lastTip, "Save data successfully!");
    const std::string bytes = cloud().storedBytes(StoreManager::CLOUD_NAME);
    // Undoes the steps of the save in reverse: decode the stored bytes, then parse the wrapper
    // that holds the profile.
    const SaveGame copy = ProfileJson::parseSaveGame(StoreManager::DecryptDES(bytes, StoreManager::MD5_KEY));
    ASSERT_TRUE(copy.actorInfo);
    EXPECT_EQ(copy.actorInfo->diamond, 31);
    // Comparing the JSON text covers the whole profile, not only the field changed above.
    EXPECT_EQ(ProfileJson::text(*copy.actorInfo), ProfileJson::text(StoreManager::actorInfo));
}

TEST_F(CloudSave, ARestoreAdoptsTheCloudProfileStoresItAndKeepsTheLocalOne) {
    putInCloud(100);
    // This 6 is set in memory only; the last explicit local save had 5. Finding 6 in the backup
    // below shows that it holds the profile in use when the restore began.
    StoreManager::actorInfo.coin = 6;
    StoreManager::LoadDataFromCloud();
    EXPECT_EQ(StoreManager::write, 1);
    finish();
    EXPECT_EQ(StoreManager::actorInfo.coin, 100);
    EXPECT_TRUE(sent.exitShown);
    const std::vector<std::string> backups = restoreBackups();
    ASSERT_EQ(backups.size(), 1u);
    std::ifstream in(backups[0]);
    std::stringstream text;
    text << in.rdbuf();
    // The backup holds a bare profile, so it is parsed as ActorInfo and not as the SaveGame
    // wrapper used in the cloud.
    EXPECT_EQ(ProfileJson::parseActorInfo(StoreManager::DecryptDES(text.str(), StoreManager::MD5_KEY)).coin, 6);
    // Starting again replaces the profile in memory, so 100 can only come from what the restore
    // stored.
    startGame();
    EXPECT_EQ(StoreManager::actorInfo.coin, 100) << "the next start runs with the restored profile";
}

TEST_F(CloudSave, TheCopyWithTheLongestPlayTimeWinsAConflict) {
    putInCloud(100);
    SaveGame other;
    other.actorInfo = std::make_shared<ActorInfo>();
    other.actorInfo->coin = 200;
    // getMd5Json gives the copy the same encoding as a real save. With its play time of 90, this
    // copy with 200 coins must win over the 100 uploaded above.
    cloud().addConflictingCopy(StoreManager::CLOUD_NAME, StoreManager::getMd5Json(other), 90);
    StoreManager::LoadDataFromCloud();
    finish();
    EXPECT_EQ(StoreManager::actorInfo.coin, 200);
}

// Every way a cloud operation can fail: the exact message, and the local profile untouched.
TEST_F(CloudSave, FailuresShowTheirMessageAndLeaveTheLocalProfileAlone) {
    // Each case names the operation to run, whether a good copy is uploaded first, the failure to
    // bring about, and the tip that must follow.
    struct Case {
        const char* name;
        bool restore;
        bool cloudHasData;
        std::function<void()> breakIt;
        std::string message;
        bool redStyle;
    };
    const std::vector<Case> cases = {
        {"no data in the cloud", true, false, [] {}, "Failed to load data , have you had saved data to cloud before?", true},
        {"corrupt data", true, true,
         [this] {
             std::ofstream(cloud().cloudFolder() + "/Cloud.sav") << "garbage";
         },
         "Failed to load data , have you had saved data to cloud before?", true},
        {"a copy that holds no profile", true, true,
         [this] { std::ofstream(cloud().cloudFolder() + "/Cloud.sav") << StoreManager::getMd5Json(SaveGame()); },
         "Failed to load data , have you had saved data to cloud before?", true},
        {"the read answers failure", true, true, [] { cloud().failRead = true; }, "No stored data was found!", true},
        {"the read cannot start", true, true, [] { cloud().refuseRead = true; },
         "No stored data was found , have you had saved data to cloud before?", true},
        {"the open fails (restore)", true, true, [] { cloud().failOpen = true; }, "Need to log in Google Game Service!", true},
        {"signed out", false, false, [] { cloud().signOut(); }, "Need to log in Google Game Service!", true},
        {"the write-back fails", true, true, [] { cloud().failCommit = true; }, "Failed to loading data!", true},
        {"the local write fails", true, true,
         [this] {
             faults.op = platform::FaultyFileOps::RENAME;
             // The count depends on the order of renames in a restore. If another rename is added
             // ahead of the profile's, the fault strikes too early and this number has to change
             // with it.
             faults.failAt = 3;  // after the write-back and the backup file of the local profile
             faults.persistent = true;
             platform::FileOps::install(&faults);
         },
         "Failed to loading data!", true},
        {"the commit answers failure", false, false, [] { cloud().failCommit = true; }, "Failed to saving data!", true},
        {"the commit cannot start", false, false, [] { cloud().refuseCommit = true; }, "Failed to save data!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The faulty operations are taken out of use before the object behind them is overwritten.
        platform::FileOps::install(nullptr);
        faults = platform::FaultyFileOps();
        fs::remove_all(cloud().cloudFolder());
        fs::create_directories(cloud().cloudFolder());
        cloud().failRead = cloud().refuseRead = cloud().failOpen = cloud().failCommit = cloud().refuseCommit = false;
        bool signedIn = false;
        // The signed-out case leaves the service without a player, so each round signs in again.
        cloud().authenticate([&](bool ok) { signedIn = ok; });
        ASSERT_TRUE(platform::Engine::runUntil([&] { return signedIn; }, 50));
        // Has to run after the switches are cleared and before breakIt, since it makes a real save
        // and asserts that it succeeded.
        if (c.cloudHasData) putInCloud(100);
        // 7 differs from the 100 in the cloud, so a profile adopted by mistake shows up at once,
        // in memory and after the restart.
        StoreManager::actorInfo.coin = 7;
        ASSERT_TRUE(StoreManager::saveByRoot());
        const std::string storedBefore = stored();
        sent.exitShown = false;

        c.breakIt();
        if (c.restore) StoreManager::LoadDataFromCloud();
        else StoreManager::SaveGameToCloud();
        finish();
        EXPECT_EQ(sent.lastTip, c.redStyle ? red(c.message) : c.message);
        EXPECT_FALSE(StoreManager::onProcess);
        EXPECT_EQ(StoreManager::actorInfo.coin, 7);
        EXPECT_FALSE(sent.exitShown);
        // Only the case with failing renames counts any faults, so only there is the log line
        // expected.
        if (faults.faults > 0) {
            EXPECT_TRUE(platform::Log::sawLine("the restored profile could not be stored"));
        }
        // Normal file operations must be back before the restart, which reads the stored profile
        // again.
        platform::FileOps::install(nullptr);
        startGame();
        EXPECT_EQ(StoreManager::actorInfo.coin, 7);
        EXPECT_EQ(stored(), storedBefore);
        // Set again after the restart, as in SetUp, so that the next case's cloud calls are not
        // ignored.
        Root::inited = true;
    }
}

TEST_F(CloudSave, SignInCanFail) {
    cloud().signOut();
    cloud().failSignIn = true;
    bool answered = false;
    // Starts as true so that the false checked below can only come from the callback.
    bool result = true;
    cloud().authenticate([&](bool ok) {
        answered = true;
        result = ok;
    });
    EXPECT_FALSE(answered) << "answers come later, never during the call";
    ASSERT_TRUE(platform::Engine::runUntil([&] { return answered; }, 50));
    EXPECT_FALSE(result);
    EXPECT_FALSE(cloud().authenticated());
    cloud().failActivate = true;
    std::string error;
    EXPECT_FALSE(cloud().activate(&error));
    EXPECT_FALSE(error.empty());
}

} // namespace

#include "core/Console.h"
#include "profile/ProfileCommands.h"

namespace {

// Uses the same fixture to check that console text reaches the cloud switches and the store.
TEST_F(CloudSave, ConsoleCommandsDriveTheCloudAndShowTheStore) {
    registerProfileCommands();
    Console::execute("cloud fail open");
    EXPECT_TRUE(cloud().failOpen);
    Console::execute("cloud save");
    finish();
    EXPECT_EQ(sent.lastTip, red("Need to log in Google Game Service!"));
    // Commands separated by a semicolon run in order: the failure is lifted first, so the save in
    // the same line succeeds.
    Console::execute("cloud fail none; cloud save");
    finish();
    EXPECT_EQ(sent.lastTip, "Save data successfully!");
    Console::execute("store write; store");
    EXPECT_TRUE(platform::Log::sawLine("store: profile written"));
    EXPECT_TRUE(platform::Log::sawLine("stored yes"));
}

} // namespace
