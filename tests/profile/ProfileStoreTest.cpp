/*
 * Drives the profile store through whole game starts: a profile is saved, its stored text, its
 * files or the write path is damaged, and the next start must load the right copy and tell the
 * player. StoreManager, Preferences, the settings and the installed file operations are shared
 * static state, so the order of steps inside a test matters. Most checks come down to the coin
 * count after a restart, the text recorded in `sent`, and the files that appear in the temporary
 * folder. Writes fail on demand through a FaultyFileOps, which install(nullptr) replaces with the
 * real operations.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "FaultyFileOps.h"
#include "ProfileFixture.h"
#include "platform/Crypto.h"
#include "platform/Time.h"
#include "profile/ProfileJson.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using platform::Crypto;
using platform::FaultyFileOps;
using platform::Preferences;
using profile_fixture::ProfileTest;

namespace {

// Binary mode keeps the bytes as they are, since callers compare them with stored values exactly.
// A file that cannot be opened gives an empty string rather than an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProfileStore : public ProfileTest {
protected:
    /// The root's `saving` routine: every 0.1 s, a write when the flag is set.
    void startSavingRoutine() {
        // Five such frames make one 0.1 s tick, so a test can fit four frames of save requests
        // (0.08 s) between two ticks.
        platform::Time::targetFrameRate = 50;  // frames of 0.02 s
        platform::GameObject* owner = platform::Engine::create("Saver");
        platform::Engine::startRoutine(owner, "saving", [] {
            // The routine only looks at the flag. Requests made between two ticks therefore
            // collapse into one write, and the returned value is the wait until the next look.
            if (StoreManager::saveFlag) StoreManager::saveByRoot();
            return 0.1f;
        });
    }

    /// Stores a profile the way an earlier run would have, with or without its checksum.
    void storeRaw(const std::string& value, bool withChecksum) {
        Preferences::setString(StoreManager::STORE_KEY_ACTOR, value);
        if (withChecksum) {
            // The sum is the SHA-256, in hex, of the encrypted text exactly as stored, not of the
            // JSON inside it. It can be checked without the cipher key.
            Preferences::setString(StoreManager::STORE_KEY_SUM, Crypto::toHex(Crypto::sha256(value)));
        } else {
            // Without this the sum of an earlier save would stay beside the new value, and the
            // test would exercise a mismatch instead of a missing checksum.
            Preferences::deleteKey(StoreManager::STORE_KEY_SUM);
        }
        // A failed ASSERT in a helper leaves only the helper. The calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(Preferences::flush());
    }

    // Lists the single values that were set aside. A preferences file set aside as a whole has the
    // same marker in its name but starts with prefs.json, and is left out. Directory order is
    // unspecified, so callers index the result only after checking that it holds one entry.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(home.path())) {
            if (e.path().filename().string().find(".unreadable-") != std::string::npos &&
                e.path().filename().string().rfind("prefs.json", 0) != 0)
                out.push_back(e.path().string());
        }
        return out;
    }

    /// Every write from now on fails as on a full disk, until the real operations are back.
    static void fillTheDisk(FaultyFileOps& full) {
        full.op = FaultyFileOps::WRITE;
        // The system's text for this code, "No space left on device", is what the player's lasting
        // notice is expected to contain.
        full.errorCode = ENOSPC;
        full.persistent = true;
        platform::FileOps::install(&full);
    }

    /// A first start, then a profile with 777 coins stored and acknowledged.
    void storeKnownProfile() {
        // 777 cannot be mistaken for a new player's 0 coins, so one comparison tells recovery from
        // a fresh game. The backup is taken at a good start, and the save here comes after the
        // start, so a test that needs 777 in the backup has to call startGame once more.
        startGame();
        StoreManager::actorInfo.coin = 777;
        ASSERT_TRUE(StoreManager::saveByRoot());
    }
};

// Pins the starting kit for both editions. The only difference between them is showTalent, which
// is on for 11 and off for 10.
TEST_F(ProfileStore, NewPlayerHasTwoGunsAndAPet) {
    for (int edition : {10, 11}) {
        SCOPED_TRACE(edition);
        DEF::GAME_VERSION = edition;
        // With no stored value, load() builds a new player. resetShared() has to come between the
        // two, or the second round would look at what the first left in memory.
        Preferences::deleteKey(StoreManager::STORE_KEY_ACTOR);
        StoreManager::resetShared();
        StoreManager::load();
        const ActorInfo& a = StoreManager::actorInfo;
        // A new player exists only in memory at first. The raised flag makes the next tick store
        // it.
        EXPECT_TRUE(StoreManager::saveFlag);
        EXPECT_FALSE(a.crv);
        EXPECT_FALSE(a.pb);
        EXPECT_TRUE(a.ftu);
        EXPECT_EQ(a.showTalent, edition == 11);
        ASSERT_EQ(a.gunList.size(), 2u);
        EXPECT_EQ(a.gunList[0]->modelId, 101);
        EXPECT_EQ(a.gunList[0]->quality, 2);
        EXPECT_TRUE(a.gunList[0]->isEquip);
        // An index into gunList, not a model number: 0 is the equipped gun 101.
        EXPECT_EQ(a.curentGunId, 0);
        ASSERT_FALSE(a.gunList[0]->extInfoList->empty());
        EXPECT_EQ(a.gunList[0]->extInfoList->at(0).id, 21);
        EXPECT_EQ(a.gunList[0]->extInfoList->at(0).value, 1);
        EXPECT_EQ(a.gunList[1]->modelId, 201);
        EXPECT_FALSE(a.gunList[1]->isEquip);
        EXPECT_EQ(a.gunList[1]->extInfoList->at(0).id, 25);
        ASSERT_EQ(a.petList.size(), 1u);
        EXPECT_EQ(a.petList[0]->modelId, 2);
        EXPECT_EQ(a.petList[0]->quality, 1);
        EXPECT_TRUE(a.petList[0]->onFight);
    }
}

// Counts writes rather than trusting the flag: 4 frames of 12 requests plus 2 more make 50
// requests in 0.08 s, which must cost one write.
TEST_F(ProfileStore, FiftySaveRequestsWithinATenthOfASecondGiveOneWrite) {
    startGame();
    startSavingRoutine();
    // A new player's load leaves the flag raised. Saving here clears it, so the write counted
    // below can only come from the requests that follow.
    StoreManager::saveByRoot();
    const int before = StoreManager::writeCount;
    for (int frame = 0; frame < 4; ++frame) {
        for (int n = 0; n < 12; ++n) {
            StoreManager::actorInfo.coin += 1;
            StoreManager::save();
        }
        platform::Engine::runFrames(1);
    }
    for (int n = 0; n < 2; ++n) {
        StoreManager::actorInfo.coin += 1;
        StoreManager::save();
    }
    // save() has raised the flag 50 times by now but written nothing itself.
    EXPECT_EQ(StoreManager::writeCount, before);
    // The routine's next 0.1 s tick (a frame later or so, as the clock's steps fall).
    EXPECT_TRUE(platform::Engine::runUntil([&] { return StoreManager::writeCount > before; }, 3));
    EXPECT_EQ(StoreManager::writeCount, before + 1);
    // 20 frames are 0.4 s, about four more ticks, and none of them may write while the flag is
    // down.
    platform::Engine::runFrames(20);
    EXPECT_EQ(StoreManager::writeCount, before + 1) << "no request, no write";
    startGame();
    // The new player began with 0 coins and each request added one, so the single write carried
    // the state after the last request, not the first.
    EXPECT_EQ(StoreManager::actorInfo.coin, 50);
}

// Peels the layers off by hand, in reverse order of writing: Base64, then DES-CBC, then JSON. The
// key and IV are spelled out here rather than taken from StoreManager, because a change made to
// both its encoding and decoding would still round-trip there while leaving existing profiles
// unreadable.
TEST_F(ProfileStore, StoredValueIsBase64OfDesCbcOfTheJsonWithItsChecksum) {
    startGame();
    StoreManager::actorInfo.coin = 12;
    ASSERT_TRUE(StoreManager::saveByRoot());
    const std::string value = stored();
    const std::optional<std::string> cipher = Crypto::base64Decode(value);
    ASSERT_TRUE(cipher);
    const std::optional<std::string> json = Crypto::desCbcDecrypt(*cipher, "Cw8#tMb2", *Crypto::fromHex("5c2e91a7f03b6d48"));
    ASSERT_TRUE(json);
    // The key order of the JSON is part of the check: ftu comes first.
    EXPECT_EQ(json->rfind("{\"ftu\":", 0), 0u) << *json;
    EXPECT_EQ(ProfileJson::parseActorInfo(*json).coin, 12);
    EXPECT_EQ(Preferences::getString(StoreManager::STORE_KEY_SUM), Crypto::toHex(Crypto::sha256(value)));
    // The key name belongs to the saved format. Under a new name, profiles already on players'
    // machines would no longer be found.
    EXPECT_EQ(StoreManager::STORE_KEY_ACTOR, "STP_1_0_1");
}

// Checks the format against an independent implementation, so an error shared by the project's own
// encryption and decryption cannot hide. It is skipped where the openssl command is missing.
TEST_F(ProfileStore, OpensslDecodesTheStoredProfile) {
    if (std::system("command -v openssl > /dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not on PATH";
    startGame();
    StoreManager::actorInfo.coin = 4321;
    StoreManager::actorInfo.storyList = {3, 1, 4};
    ASSERT_TRUE(StoreManager::saveByRoot());
    home.write("stored.b64", stored());
    // openssl takes the key as hex digits, so the key text is converted byte by byte: 8 characters
    // become 16 digits.
    const std::string key = Crypto::toHex("Cw8#tMb2");
    // -a makes openssl undo the Base64 first, and -A tells it that the Base64 is one unbroken
    // line. The quotes keep paths with spaces whole.
    const std::string base = "openssl enc -d -des-cbc -K " + key + " -iv 5c2e91a7f03b6d48 -a -A -in '" +
                             home.file("stored.b64") + "' -out '" + home.file("plain.json") + "'";
    // OpenSSL 3 moved single DES into its legacy provider, so the plain command fails there and
    // its error text is hidden. The second try loads that provider and names the default one too,
    // because naming any provider stops the default from loading by itself.
    if (std::system((base + " 2> /dev/null").c_str()) != 0) {
        ASSERT_EQ(std::system((base + " -provider legacy -provider default").c_str()), 0);
    }
    const ActorInfo decoded = ProfileJson::parseActorInfo(readFile(home.file("plain.json")));
    EXPECT_EQ(decoded.coin, 4321);
    EXPECT_EQ(decoded.storyList, (std::vector<int>{3, 1, 4}));
    // Comparing the full JSON texts covers the fields that the two checks above do not name.
    EXPECT_EQ(ProfileJson::text(decoded), ProfileJson::text(StoreManager::actorInfo));
}

TEST_F(ProfileStore, AnOlderProfileMissingKeysLoadsWithTheDefaults) {
    startGame();
    // Only three keys and no checksum. Neither the missing keys nor the missing sum may count as
    // damage.
    storeRaw(StoreManager::EncryptDES(R"({"level":3,"coin":40,"gunList":[{"modelId":101}]})", StoreManager::MD5_KEY), false);
    startGame();
    const ActorInfo& a = StoreManager::actorInfo;
    EXPECT_EQ(a.level, 3);
    EXPECT_EQ(a.coin, 40);
    // The JSON has no such key, so this value and the next two come from the defaults.
    EXPECT_EQ(a.shopFreeTime, 1000);
    EXPECT_EQ(a.sens, 0.5);
    EXPECT_EQ(a.maxBossTime, 5);
    // The list is taken as stored, with one gun. Defaults do not top it up to the two guns of a
    // new player.
    ASSERT_EQ(a.gunList.size(), 1u);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(StoreManager::loadNotice.empty());
}

// Each way a stored profile can be unreadable: it is kept aside byte for byte, the backup of the
// last good start is loaded (or, without one, a new player), the player is told, and the next
// save leaves what was set aside alone.
TEST_F(ProfileStore, AnUnreadableProfileIsSetAsideAndTheBackupLoads) {
    struct Case {
        const char* name;
        // A function rather than a string, so MD5_KEY is read when the case runs, after the game
        // has started, and not while the table is built.
        std::function<std::string()> value;
        // True leaves the good profile's sum in place beside the bad value; false removes the sum.
        bool checksum;
    };
    // The cases fail at successive layers. Four Base64 characters carry 3 bytes, short of DES's
    // 8-byte block, so the second fails before decryption, while the last carries 8 bytes and
    // passes the length test.
    const std::vector<Case> cases = {
        {"not Base64", [] { return std::string("%%% not base64 %%%"); }, false},
        {"not whole blocks", [] { return std::string("QUJD"); }, false},
        {"another key", [] { return StoreManager::EncryptDES(ProfileJson::text(ActorInfo()), "Other#K1"); }, false},
        {"not JSON", [] { return StoreManager::EncryptDES("{\"ftu\":tru", StoreManager::MD5_KEY); }, false},
        {"not JSON, with a checksum that no longer matches", [] { return std::string("QUJDREVGR0g="); }, true},
    };
    for (bool withBackup : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? ", backup" : ", no backup"));
            // Files set aside by the previous round would spoil the count of exactly one below.
            for (const std::string& f : asideFiles()) fs::remove(f);
            storeKnownProfile();
            startGame();  // a good start: keeps the 777-coin profile as the backup
            ASSERT_EQ(StoreManager::actorInfo.coin, 777);
            if (!withBackup) {
                Preferences::deleteKey(StoreManager::STORE_KEY_BACKUP);
                // The backup key is not the only copy: the start-up copies of the preferences file
                // hold the profile too. All of them have to go before a start falls back to a new
                // game.
                for (const char* copy : {"prefs.json.bak", "prefs.json.bak.2", "prefs.json.bak.3"}) fs::remove(home.file(copy));
            }
            const std::string bad = c.value();
            if (c.checksum) {
                // Silent corruption: the text changed but the checksum is still the old one.
                Preferences::setString(StoreManager::STORE_KEY_ACTOR, bad);
                ASSERT_TRUE(Preferences::flush());
            } else {
                storeRaw(bad, false);
            }

            // Cleared so that the text checked below can only come from the next start.
            sent.lastTip.clear();
            startGame();
            EXPECT_EQ(StoreManager::actorInfo.coin, withBackup ? 777 : 0);
            EXPECT_EQ(StoreManager::actorInfo.gunList.empty(), false);
            const std::vector<std::string> aside = asideFiles();
            ASSERT_EQ(aside.size(), 1u);
            // Compared with the raw stored text, not a decoded form, so nothing of the player's
            // data is lost by setting it aside.
            EXPECT_EQ(readFile(aside[0]), bad);
            EXPECT_NE(sent.lastTip.find("could not be read"), std::string::npos) << sent.lastTip;
            EXPECT_NE(sent.lastTip.find(withBackup ? "earlier copy" : "new game"), std::string::npos);

            ASSERT_TRUE(StoreManager::saveByRoot());
            EXPECT_EQ(readFile(aside[0]), bad) << "the first save must not touch what was set aside";
            // The save replaced the bad value, so this start is an ordinary one: same coins and no
            // second notice.
            startGame();
            EXPECT_EQ(StoreManager::actorInfo.coin, withBackup ? 777 : 0);
            EXPECT_TRUE(StoreManager::loadNotice.empty());
        }
    }
}

TEST_F(ProfileStore, TheNoticeWaitsForThePopupLayer) {
    storeKnownProfile();
    storeRaw("garbage", false);
    // Empty hooks stand for a game whose popups are not up yet. The message has nowhere to go and
    // must wait in loadNotice, though the log gets its line at once.
    ProfileNotices::get() = ProfileNotices();  // no popup layer yet
    startGame();
    EXPECT_FALSE(StoreManager::loadNotice.empty());
    EXPECT_TRUE(platform::Log::sawLine("set aside as"));
    sent.listen();
    StoreManager::actorOnline();  // what the popup layer calls when it comes online
    EXPECT_NE(sent.lastTip.find("could not be read"), std::string::npos) << sent.lastTip;
    // Delivery empties the notice, so the player is told once.
    EXPECT_TRUE(StoreManager::loadNotice.empty());
}

TEST_F(ProfileStore, ProfilesThatWouldNotReadBackAreNeverStoredAndAreRetried) {
    storeKnownProfile();
    const std::string before = stored();

    // JSON has no way to write NaN, so a profile holding one could not be read back. The save must
    // refuse before touching the stored value.
    StoreManager::actorInfo.sens = std::numeric_limits<double>::quiet_NaN();
    StoreManager::save();
    EXPECT_FALSE(StoreManager::saveByRoot());
    EXPECT_TRUE(StoreManager::saveFlag) << "the next tick retries";
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(platform::Log::sawLine("sens is not finite"));
    StoreManager::actorInfo.sens = 0.7;
    EXPECT_TRUE(StoreManager::saveByRoot());
    EXPECT_FALSE(StoreManager::saveFlag);

    // A key text the cipher cannot use: EncryptDES hands its input back, which is never stored.
    const std::string goodKey = StoreManager::MD5_KEY;
    // DES needs 8 key bytes and this text has 5. If saveByRoot trusted EncryptDES's result, plain
    // JSON would replace the encrypted profile, so it has to notice and refuse.
    StoreManager::MD5_KEY = "short";
    const std::string plain = ProfileJson::text(StoreManager::actorInfo);
    EXPECT_EQ(StoreManager::EncryptDES(plain, StoreManager::MD5_KEY), plain);
    const std::string good = stored();
    StoreManager::save();
    EXPECT_FALSE(StoreManager::saveByRoot());
    EXPECT_TRUE(StoreManager::saveFlag);
    EXPECT_EQ(stored(), good);
    // MD5_KEY is static and used by the save below, so the good key has to return first.
    StoreManager::MD5_KEY = goodKey;
    EXPECT_TRUE(StoreManager::saveByRoot());
    startGame();
    EXPECT_EQ(StoreManager::actorInfo.sens, 0.7);
}

TEST_F(ProfileStore, AFullDiskKeepsThePreviousProfileAndTheNextRequestRetries) {
    storeKnownProfile();
    FaultyFileOps full;
    fillTheDisk(full);
    StoreManager::actorInfo.coin = 778;
    StoreManager::save();
    EXPECT_FALSE(StoreManager::saveByRoot());
    // The flag drops only after a successful write. A failure that cleared it would silently lose
    // the progress.
    EXPECT_TRUE(StoreManager::saveFlag) << "a failed write is tried again";
    StoreManager::save();
    EXPECT_FALSE(StoreManager::saveByRoot());
    platform::FileOps::install(nullptr);
    StoreManager::actorInfo.coin = 779;
    StoreManager::save();
    // This succeeds without moving the clock: the wait between retries shows in saveDue(), while a
    // direct saveByRoot() tries at once.
    EXPECT_TRUE(StoreManager::saveByRoot());
    startGame();
    EXPECT_EQ(StoreManager::actorInfo.coin, 779);

    platform::FileOps::install(&full);
    StoreManager::actorInfo.coin = 780;
    // No save() came before this, so saveByRoot() tries to write whether or not it was requested.
    // After the restart 779, the last acknowledged value, must be back, not 780.
    EXPECT_FALSE(StoreManager::saveByRoot());
    startGame();
    EXPECT_EQ(StoreManager::actorInfo.coin, 779);
}

TEST_F(ProfileStore, ACrashOrAnErrorAtAnyFileOperationLeavesAWholeProfile) {
    // Runs over the enumerators by number, so OPEN and SYNC_FOLDER have to remain the first and
    // last operation. One added outside that range would not be tested.
    for (int op = FaultyFileOps::OPEN; op <= FaultyFileOps::SYNC_FOLDER; ++op) {
        for (bool crash : {true, false}) {
            const auto which = static_cast<FaultyFileOps::Op>(op);
            SCOPED_TRACE(std::string(FaultyFileOps::opName(which)) + (crash ? " crash" : " error"));
            // Stored afresh each round, because a round that fails at SYNC_FOLDER leaves 5555 on
            // disk.
            storeKnownProfile();
            FaultyFileOps fault;
            fault.op = which;
            fault.crash = crash;
            platform::FileOps::install(&fault);
            StoreManager::actorInfo.coin = 5555;
            // A crash leaves saveByRoot() as an exception, as if the process had ended there; an
            // error has to come back as false. What is on disk afterwards must be the same either
            // way.
            if (crash) {
                EXPECT_THROW(StoreManager::saveByRoot(), platform::SimulatedCrash);
            } else {
                EXPECT_FALSE(StoreManager::saveByRoot()) << "a failed write is reported";
            }
            platform::FileOps::install(nullptr);
            startGame();
            // Up to the rename the previous profile is in place; after it the new one, whole.
            EXPECT_EQ(StoreManager::actorInfo.coin, which == FaultyFileOps::SYNC_FOLDER ? 5555 : 777);
            EXPECT_TRUE(asideFiles().empty());
            EXPECT_TRUE(StoreManager::loadNotice.empty());
        }
    }
}

// With an unusable key, a good profile looks the same as a damaged one. The store must therefore
// not judge it: no file is set aside, no save goes through, and the stored text stays as it was.
TEST_F(ProfileStore, MissingCipherSettingsTouchNothing) {
    storeKnownProfile();
    const std::string before = stored();
    platform::Settings::clear();
    // The key text has 7 characters where 8 are needed, and the IV is one byte instead of 8.
    platform::Settings::loadText(DEF::GAME_VERSION, R"({"profileKeyText":"7chars!","profileIV":"00","firstNetworkAppId":"",
        "rewardedVideoAdUnitId":"","bannerAdUnitId":"","secondNetworkGameId":"","storePage":""})", "test", nullptr);
    reopen();
    StoreManager::resetShared();
    StoreManager::load();
    // The message speaks of this build, not of an unreadable profile.
    EXPECT_NE(sent.lastTip.find("cannot be opened by this build"), std::string::npos) << sent.lastTip;
    EXPECT_FALSE(StoreManager::saveByRoot());
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(ProfileStore, DigestsOfTheStore) {
    EXPECT_EQ(StoreManager::GetMD5_32("abc", "utf-8"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(StoreManager::GetMD5_32("abc", "ASCII"), "900150983cd24fb0d6963f7d28e17f72");
    // "é" is one byte in Latin-1 and two in UTF-8.
    EXPECT_EQ(StoreManager::GetMD5_32("\xC3\xA9", "iso-8859-1"), Crypto::toHex(Crypto::md5("\xE9")));
    EXPECT_EQ(StoreManager::GetMD5_32("\xC3\xA9", "utf-8"), Crypto::toHex(Crypto::md5("\xC3\xA9")));
    // An unknown encoding gives an empty string, not a digest in some fallback encoding.
    EXPECT_EQ(StoreManager::GetMD5_32("x", "klingon"), "");
    // The short form is the middle 16 of the 32 digits, in capitals: 90015098 in front and
    // 28e17f72 behind are dropped.
    EXPECT_EQ(StoreManager::GetMd5_16("abc"), "3CD24FB0D6963F7D");
}

} // namespace

namespace {

/// The preferences file as JSON, to change it the way a hand edit or another tool would.
nlohmann::json prefsFile(const testing_support::TempDir& home) {
    return nlohmann::json::parse(readFile(home.file("prefs.json")));
}

// Writes the file directly, past Preferences, so Preferences has to be closed before this is used.
void writePrefs(const testing_support::TempDir& home, const nlohmann::json& values) {
    home.write("prefs.json", values.dump(1));
}

/// The coins of the profile stored in the start-up copy prefs.json.bak (-1 when none reads).
int coinsInStartUpCopy(const testing_support::TempDir& home) {
    // Goes through every layer of the copy: file, key, decryption, profile. A missing file reads
    // as empty text, whose parsing throws, so it ends in -1 like the other failures.
    try {
        const nlohmann::json copy = nlohmann::json::parse(readFile(home.file("prefs.json.bak")));
        return ProfileJson::parseActorInfo(StoreManager::DecryptDES(copy.at("STP_1_0_1").get<std::string>(), StoreManager::MD5_KEY)).coin;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

// The ways a start finds its saved game damaged or gone, and what it loads: never a new player
// while any copy holds the profile, the player told which copy was used, and the start-up copy
// of the last good start never replaced by damaged data.
TEST_F(ProfileStore, StartUpRecoveryFindsTheProfileInEveryCopyBeforeANewGame) {
    struct Case {
        const char* name;
        std::function<void(const testing_support::TempDir&)> damage;
        // Part of the message the player must see. It differs by case, so it also shows which
        // recovery path ran.
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"missing, with start-up copies present", [](const auto& h) { fs::remove(h.file("prefs.json")); }, "earlier copy"},
        {"unreadable file", [](const auto& h) { h.write("prefs.json", "{\"STP_1_0_1\": \"cut sh"); }, "earlier copy"},
        {"wrong-typed value",
         [](const auto& h) {
             nlohmann::json p = prefsFile(h);
             p["STP_1_0_1"] = 12345;
             writePrefs(h, p);
         },
         "earlier copy"},
        {"renamed key, its backup key too",
         [](const auto& h) {
             nlohmann::json p = prefsFile(h);
             // The profile is still in the file, but under a name load() does not ask for. With
             // the backup key erased as well, only a start-up copy can supply it.
             p["STP_1_0_1_old"] = p["STP_1_0_1"];
             p.erase("STP_1_0_1");
             p.erase("STP_1_0_1.backup");
             writePrefs(h, p);
         },
         "an earlier copy was loaded (the copy "},
        {"damaged value, no backup key, a good start-up copy",
         [](const auto& h) {
             nlohmann::json p = prefsFile(h);
             p["STP_1_0_1"] = "QUJD";
             p.erase("STP_1_0_1.backup");
             writePrefs(h, p);
         },
         "could not be read. It was kept aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied completely, so that copies left by the previous case cannot rescue this one.
        fs::remove_all(home.path());
        fs::create_directories(home.path());
        storeKnownProfile();
        startGame();  // a good start: its start-up copy holds the 777-coin profile
        ASSERT_EQ(coinsInStartUpCopy(home), 777);
        // The damage is done to the file itself, so the open preferences are closed first and the
        // next start has to read from disk.
        Preferences::close();
        c.damage(home);

        sent.lastTip.clear();
        startGame();
        EXPECT_EQ(StoreManager::actorInfo.coin, 777);
        EXPECT_NE(sent.lastTip.find(c.notice), std::string::npos) << sent.lastTip;
        EXPECT_EQ(coinsInStartUpCopy(home), 777) << "the start-up copy is never refreshed from damaged data";
        // Recovery also puts the main file back, even in the case that deleted it.
        EXPECT_TRUE(fs::exists(home.file("prefs.json")));
        ASSERT_TRUE(StoreManager::saveByRoot());
        startGame();
        EXPECT_EQ(StoreManager::actorInfo.coin, 777);
        EXPECT_TRUE(StoreManager::loadNotice.empty()) << StoreManager::loadNotice;
    }
}

TEST_F(ProfileStore, OutOfRangeValuesAreBroughtIntoRangeWithTheOriginalKept) {
    startGame();
    ActorInfo odd = StoreManager::actorInfo;
    odd.level = 99999;
    odd.coin = -5;
    odd.diamond = -1;
    // Three guns are stored, one of them unknown. That one is dropped first, then the index is
    // checked against the two left, which is why the message says "number 7 of 2".
    odd.curentGunId = 7;
    odd.gunList.push_back(std::make_shared<Gun>(4242));
    odd.itemList.push_back(std::make_shared<Item>(111, -3));
    odd.itemList.push_back(std::make_shared<Item>(7777, 2));
    // getMd5Json returns the encrypted text ready for storing, despite its name. The matching
    // checksum shows that the values alone trigger the repair.
    storeRaw(StoreManager::getMd5Json(odd), true);
    const std::string original = stored();

    sent.lastTip.clear();
    startGame();
    const ActorInfo& a = StoreManager::actorInfo;
    EXPECT_EQ(a.level, 40);
    EXPECT_EQ(a.coin, 0);
    EXPECT_EQ(a.diamond, 0);
    ASSERT_EQ(a.gunList.size(), 2u) << "the gun of unknown kind is out of play";
    EXPECT_EQ(a.curentGunId, 0);
    // Both items go: one for its count of -3, the other for its unknown kind.
    EXPECT_TRUE(a.itemList.empty());
    for (const char* change : {"level 99999 became 40", "coins -5 became 0", "a gun of unknown kind 4242",
                               "the gun in hand, number 7 of 2, became number 0", "an item of unknown kind 7777"}) {
        EXPECT_NE(sent.lastTip.find(change), std::string::npos) << change << "\n" << sent.lastTip;
        EXPECT_TRUE(platform::Log::sawLine(change)) << change;
    }
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(home.path())) {
        if (e.path().filename().string().rfind("STP_1_0_1.before-repair-", 0) == 0) kept.push_back(e.path().string());
    }
    ASSERT_EQ(kept.size(), 1u);
    // The copy is the stored text from before the repair, so the original values can still be
    // recovered.
    EXPECT_EQ(readFile(kept[0]), original);

    // A level of 0 or -1 goes up to the first level.
    for (int level : {0, -1}) {
        // Only the level changes between rounds; the other odd values stay in the copy.
        odd.level = level;
        storeRaw(StoreManager::getMd5Json(odd), true);
        startGame();
        EXPECT_EQ(StoreManager::actorInfo.level, 1) << level;
    }
}

TEST_F(ProfileStore, AStaleChecksumDoesNotRefuseAProfileThatReads) {
    storeKnownProfile();
    startGame();  // keeps the 777-coin profile as the backup
    ActorInfo edited = StoreManager::actorInfo;
    edited.coin = 999999;
    // Another tool writes only the documented key: the checksum beside it is the old one.
    Preferences::setString(StoreManager::STORE_KEY_ACTOR, StoreManager::getMd5Json(edited));
    ASSERT_TRUE(Preferences::flush());

    startGame();
    // A profile that decrypts and parses wins over its checksum. The mismatch is logged, not
    // treated as damage.
    EXPECT_EQ(StoreManager::actorInfo.coin, 999999);
    EXPECT_TRUE(platform::Log::sawLine("checksum does not match its value"));
    EXPECT_TRUE(asideFiles().empty()) << "what reads is not set aside";
    std::vector<std::string> kept;
    // A profile with a wrong sum may still be a bad one, so the 777-coin backup from the last good
    // start is preserved in a file of its own.
    for (const auto& e : fs::directory_iterator(home.path())) {
        if (e.path().filename().string().rfind("STP_1_0_1.backup.last-good-", 0) == 0) kept.push_back(e.path().string());
    }
    ASSERT_EQ(kept.size(), 1u) << "the last good backup is kept aside";
    EXPECT_EQ(ProfileJson::parseActorInfo(StoreManager::DecryptDES(readFile(kept[0]), StoreManager::MD5_KEY)).coin, 777);
}

TEST_F(ProfileStore, FailingSavesShowALastingNoticeAndAreRetriedAtAPace) {
    storeKnownProfile();
    FaultyFileOps full;
    fillTheDisk(full);
    StoreManager::actorInfo.coin = 800;
    StoreManager::save();
    EXPECT_FALSE(StoreManager::saveByRoot());
    EXPECT_NE(sent.lasting.find("Your progress cannot be saved"), std::string::npos) << sent.lasting;
    EXPECT_NE(sent.lasting.find("No space left on device"), std::string::npos) << sent.lasting;
    // The request is still pending, but saveDue() holds it back so that a full disk is not hit on
    // every tick.
    EXPECT_FALSE(StoreManager::saveDue()) << "not again at once";
    // Moves the clock by hand just past the wait; the extra 0.1 s avoids a comparison right at the
    // limit.
    platform::Time::realtimeSinceStartup += StoreManager::SAVE_RETRY_SECONDS + 0.1;
    EXPECT_TRUE(StoreManager::saveDue());
    platform::FileOps::install(nullptr);
    EXPECT_TRUE(StoreManager::saveByRoot());
    // A successful save withdraws the lasting notice by sending an empty text.
    EXPECT_EQ(sent.lasting, "");
    EXPECT_TRUE(StoreManager::saveProblem.empty());
    startGame();
    EXPECT_EQ(StoreManager::actorInfo.coin, 800);
}
