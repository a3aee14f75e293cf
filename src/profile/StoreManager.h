#pragma once
#include <memory>
#include <string>
#include <vector>

#include "profile/ActorInfo.h"

namespace platform {
struct SavedGame;
}

/// The one profile of the player, its storage on the device and its cloud copy, and every
/// operation that changes the player's currencies, experience, items, guns, pets and equipment.
/// The inventory (StoreManager.cpp), the storage (StoreManagerStorage.cpp) and the cloud copy
/// (StoreManagerCloud.cpp) are kept apart; what the player is told goes through `ProfileNotices`.
///
/// Storage: `save()` only sets a flag; the root's `saving` routine calls `saveByRoot()` every
/// 0.1 s while it is set, so any number of requests make one write. A write stores, under
/// `STORE_KEY_ACTOR`, Base64 of the DES-CBC (PKCS#7) encryption of the profile's JSON, beside a
/// SHA-256 checksum of that text under its own key, and flushes the preferences (whole or not
/// at all). Nothing is ever lost:
/// - a stored profile that cannot be read (bad checksum, Base64, cipher or JSON) is set aside in
///   its own file in the home folder, the last good backup is used when there is one (else a new
///   player), and the player is told;
/// - a write that would not read back (encryption failure, a NaN or infinite number) is skipped,
///   logged, and retried on the next tick; a failed disk write keeps the previous file, is logged
///   once, and is retried on the next save request;
/// - a cloud restore adopts the cloud profile only after read, decode and write-back succeeded,
///   and keeps the local profile in a backup file first.
class StoreManager {
public:
    static ActorInfo actorInfo;

    static const std::string CLOUD_NAME;       // "Cloud"
    static const std::string storeId;          // "P_1_0_1"
    static const std::string STORE_KEY_ACTOR;  // "ST" + storeId
    /// The stored profile's checksum and the last good backup, each under its own key.
    static const std::string STORE_KEY_SUM;
    static const std::string STORE_KEY_BACKUP;
    static const std::string STORE_KEY_BACKUP_SUM;
    /// The cipher's key text and IV, from the edition settings ("profileKeyText", "profileIV").
    static std::string MD5_KEY;
    static std::string Keys;

    static bool saveFlag;   // a save was requested and not yet written
    static int write;       // cloud step: 0 save, 1 read, 2 write the read copy back
    static bool onProcess;  // a cloud operation runs
    static std::shared_ptr<SaveGame> loadTemp;  // the cloud copy read in step 1

    /// What the last start-up load had to do with an unreadable profile ("" when all was well);
    /// shown to the player as a red tip when the popup layer comes online.
    static std::string loadNotice;
    /// Profile writes stored so far (tests and the console).
    static int writeCount;
    /// While writes fail (a full disk, a read-only folder): what the player is told, lasting
    /// until a write succeeds; "" while all is well.
    static std::string saveProblem;
    /// Seconds between two tries of a write that failed.
    static constexpr double SAVE_RETRY_SECONDS = 2;

    // ---- storage ----
    /// Requests a save (sets the flag). Called after every change of the profile.
    static void save();
    /// Writes now: clears the flag and stores the profile. Called by the root's `saving` routine
    /// when the flag is set, and after a cloud restore. False when nothing was stored; the flag is
    /// set again when the profile itself could not be encoded (so the next tick retries).
    static bool saveByRoot();
    /// For the `saving` routine: a save was requested, or a failed write waits to be retried,
    /// and (after a failure) the retry time has come.
    static bool saveDue();
    /// Stores the encoded profile and flushes; false when nothing was stored.
    static bool saveActor();
    /// The encoded JSON of the profile / of a cloud wrapper.
    static std::string getMd5Json(const ActorInfo& obj);
    static std::string getMd5Json(const SaveGame& obj);
    /// Base64 of DES-CBC/PKCS#7 of `encryptString`, key = the first 8 characters of `encryptKey`,
    /// IV = `Keys`. Hands back `encryptString` unchanged when the encryption fails.
    static std::string EncryptDES(const std::string& encryptString, const std::string& encryptKey);
    /// The reverse; throws ProfileFormatError for text that is not Base64 or does not decrypt.
    static std::string DecryptDES(const std::string& decryptString, const std::string& decryptKey);
    /// MD5 of `s` in the character set `_input_charset` ("utf-8", "ascii" or "iso-8859-1"),
    /// 32 lower-case hexadecimal digits; "" (logged) for another character set.
    static std::string GetMD5_32(const std::string& s, const std::string& _input_charset);
    /// MD5 of the UTF-8 bytes; digest bytes 4 to 11 as 16 upper-case hexadecimal digits.
    static std::string GetMd5_16(const std::string& ConvertString);
    /// The encoded form of a JSON text, checked to read back; false with `why` when it cannot be
    /// stored (`nonFinite` names a number that is not finite, or the encryption failed).
    static bool encodeChecked(const std::string& json, const std::string& nonFinite, std::string* out, std::string* why);

    /// At start-up, after the tables: reads the stored profile or creates a new player.
    static void load();
    /// The new player: two guns, a pet, the edition's talent rule; requests a save.
    static void initUserInfo();

    // ---- cloud copy ----
    /// Starts a cloud save; nothing unless signed in (`Root::inited`) and no cloud operation runs.
    static void SaveGameToCloud();
    /// Starts a cloud restore under the same two conditions.
    static void LoadDataFromCloud();
    /// When the popup layer comes online: shows the pending load notice, if any.
    static void actorOnline();

    // ---- currencies and experience ----
    static void addCoin(int c);
    static bool costCoin(int d);
    static void addDiamond(int c);
    static bool costDiamond(int d);
    static bool canAddExp();
    /// Adds experience and levels up; true when at least one level was gained.
    static bool addExp(double exp);
    /// At least 1 point, shown in the reward display and the HUD, then `addExp`.
    static bool addExpAndShow(double exp);

    // ---- items ----
    static void addItem(int id, int num);
    static void addItem(int id, int num, int bagId);
    static void addItem(const std::vector<Item>& list);
    /// Adds in list order; ids 1, 2, 3 are diamonds, experience and coins. `bagId` 0 marks new
    /// stacks on the HUD's bag button.
    static void addItem(const std::vector<Item>& list, int bagId);
    /// The bag stack with this id, or none.
    static std::shared_ptr<Item> getItem(int id);
    static bool ownItemID(int id);
    static int ownItemNum(int id);
    static bool costItem(int id, int num);
    static bool costItem(const std::vector<Item>& list);
    /// Spends every item of the list, or nothing (with a tip) when one is short.
    static bool ownAndCostItem(const std::vector<Item>& list);

    // ---- guns, pets, equipment ----
    static void addGun(const std::shared_ptr<Gun>& g);
    static void addPet(const std::shared_ptr<Pet>& g);
    static void addEquip(const std::shared_ptr<Equip>& eqp);
    /// True while the equipment bag has room; else the bag-full tip and false.
    static bool checkEquipBagFull();
    /// True when items `ids` fit the item bag: each is a currency, already has a stack, or finds
    /// one of the 84 slots free. Otherwise shows the bag-full tip and returns false.
    static bool checkItemBagRoom(const std::vector<int>& ids);
    static std::shared_ptr<Pet> getFightPet();
    static bool hadPet(int id);
    static void setPetFight(const std::shared_ptr<Pet>& p, bool f);

    // ---- the player's health in a fight ----
    static void addHp(float hp);
    static void remHp(float hp);

    /// Back to the state of a fresh process (tests).
    static void resetShared();

private:
    static void loadProfile();
    /// Takes the profile just read into `actorInfo` as the one to play: brings its values into
    /// range, keeps what a repair or a recovery replaced, and tells the player what was done.
    static void adoptStored(const std::string& value, const std::string& where, bool current, bool staleSum,
                            const std::string& aside, std::string message);
    static void openCloud();
    static void onCloudOpened(bool success, const platform::SavedGame& game);
    static void readCloud(const platform::SavedGame& game);
    static void commitCloud(const platform::SavedGame& game);
    static void adoptCloudProfile();
};
