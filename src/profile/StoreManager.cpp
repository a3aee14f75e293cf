#include "profile/StoreManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>

#include "combat/GameActor.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "core/EventManager.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/CloudGames.h"
#include "platform/Crypto.h"
#include "platform/FileOps.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Settings.h"
#include "profile/ProfileJson.h"
#include "services/AnalyticsManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

using platform::Log;
using platform::Preferences;

ActorInfo StoreManager::actorInfo;
const std::string StoreManager::CLOUD_NAME = "Cloud";
const std::string StoreManager::storeId = "P_1_0_1";
const std::string StoreManager::STORE_KEY_ACTOR = "ST" + StoreManager::storeId;
const std::string StoreManager::STORE_KEY_SUM = StoreManager::STORE_KEY_ACTOR + ".sha256";
const std::string StoreManager::STORE_KEY_BACKUP = StoreManager::STORE_KEY_ACTOR + ".backup";
const std::string StoreManager::STORE_KEY_BACKUP_SUM = StoreManager::STORE_KEY_BACKUP + ".sha256";
std::string StoreManager::MD5_KEY;
std::string StoreManager::Keys;
bool StoreManager::saveFlag = false;
int StoreManager::write = 0;
bool StoreManager::onProcess = false;
std::shared_ptr<SaveGame> StoreManager::loadTemp;
std::string StoreManager::loadNotice;
int StoreManager::writeCount = 0;

namespace {

constexpr int MAX_COIN = 199999999;
constexpr int ITEM_DIAMOND = 1;
constexpr int ITEM_EXP = 2;
constexpr int ITEM_COIN = 3;

// The cloud messages, exactly as the player sees them.
const char* const MSG_NEED_LOGIN = "Need to log in Google Game Service!";
const char* const MSG_SAVE_ERROR = "Failed to save data!";
const char* const MSG_SAVE_OK = "Save data successfully!";
const char* const MSG_SAVE_FAILED = "Failed to saving data!";
const char* const MSG_READ_ERROR = "No stored data was found , have you had saved data to cloud before?";
const char* const MSG_DECODE_ERROR = "Failed to load data , have you had saved data to cloud before?";
const char* const MSG_READ_FAILED = "No stored data was found!";
const char* const MSG_RESTORE_FAILED = "Failed to loading data!";

bool encodeFailing = false;  // the last write was skipped because the profile did not encode

void tip(const std::string& msg) {
    if (PopupManager::inst) PopupManager::inst->showTips(msg);
    else Log::info("tip: " + msg);
}

void redTip(const std::string& msg) {
    if (PopupManager::inst) PopupManager::inst->showRedTips(msg);
    else Log::info("tip: " + msg);
}

void redTipTop(const std::string& msg) {
    if (PopupManager::inst) PopupManager::inst->showRedTipsTop(msg);
    else Log::info("tip: " + msg);
}

void refreshUserInfo() { EventManager::getInstance().dispatchEvent(EventManager::EVENT_REF_USER_INFO); }

std::string checksum(const std::string& value) { return platform::Crypto::toHex(platform::Crypto::sha256(value)); }

/// The first `count` characters of a UTF-8 text (fewer when it is shorter).
std::string firstCharacters(const std::string& text, int count) {
    std::size_t end = 0;
    for (int n = 0; n < count && end < text.size(); ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

/// Loads the edition's cipher settings into MD5_KEY and Keys; false, with `why`, when they are
/// missing or unusable.
bool loadCipherSettings(std::string* why) {
    if (platform::Settings::edition() != DEF::GAME_VERSION && !platform::Settings::load(DEF::GAME_VERSION, why)) {
        StoreManager::MD5_KEY.clear();
        StoreManager::Keys.clear();
        return false;
    }
    StoreManager::MD5_KEY = platform::Settings::get("profileKeyText");
    std::optional<std::string> iv = platform::Crypto::fromHex(platform::Settings::get("profileIV"));
    StoreManager::Keys = iv ? *iv : "";
    if (firstCharacters(StoreManager::MD5_KEY, 8).size() != platform::Crypto::DES_BLOCK) {
        *why = "the setting profileKeyText must be 8 ASCII characters";
        return false;
    }
    if (StoreManager::Keys.size() != platform::Crypto::DES_BLOCK) {
        *why = "the setting profileIV must be 16 hexadecimal digits";
        return false;
    }
    return true;
}

/// The encoded form of a JSON text, checked to read back; false with `why` when it cannot be
/// stored (a non-finite number, a failed encryption).
bool encodeChecked(const std::string& json, const std::string& nonFinite, std::string* out, std::string* why) {
    if (!nonFinite.empty()) {
        *why = "the number at " + nonFinite + " is not finite";
        return false;
    }
    const std::string encoded = StoreManager::EncryptDES(json, StoreManager::MD5_KEY);
    if (encoded == json) {
        *why = "the encryption failed (check the profileKeyText and profileIV settings)";
        return false;
    }
    try {
        if (StoreManager::DecryptDES(encoded, StoreManager::MD5_KEY) != json) {
            *why = "the encoded profile does not read back";
            return false;
        }
    } catch (const std::exception& e) {
        *why = std::string("the encoded profile does not read back: ") + e.what();
        return false;
    }
    *out = encoded;
    return true;
}

enum class StoreResult { WRITTEN, NOT_ENCODED, NOT_WRITTEN };

StoreResult storeProfile() {
    std::string nonFinite;
    const std::string json = ProfileJson::text(StoreManager::actorInfo, &nonFinite);
    std::string encoded;
    std::string why;
    if (!encodeChecked(json, nonFinite, &encoded, &why)) {
        if (!encodeFailing) Log::error("profile not saved: " + why + "; retrying on the next tick");
        encodeFailing = true;
        return StoreResult::NOT_ENCODED;
    }
    if (encodeFailing) Log::info("profile encodes again; saving");
    encodeFailing = false;
    Preferences::setString(StoreManager::STORE_KEY_ACTOR, encoded);
    Preferences::setString(StoreManager::STORE_KEY_SUM, checksum(encoded));
    // Preferences logs a run of failed writes once; the previous file stays in place.
    if (!Preferences::flush()) return StoreResult::NOT_WRITTEN;
    ++StoreManager::writeCount;
    return StoreResult::WRITTEN;
}

/// The profile stored under `key`, or none with `why` when it cannot be read.
std::optional<ActorInfo> readStored(const std::string& key, const std::string& sumKey, std::string* why) {
    const std::string value = Preferences::getString(key);
    if (Preferences::hasKey(sumKey) && Preferences::getString(sumKey) != checksum(value)) {
        *why = "its checksum does not match";
        return std::nullopt;
    }
    try {
        return ProfileJson::parseActorInfo(StoreManager::DecryptDES(value, StoreManager::MD5_KEY));
    } catch (const std::exception& e) {
        *why = e.what();
        return std::nullopt;
    }
}

/// "YYYYMMDD-HHMMSS" (UTC) of a time stamp.
std::string stampOf(double seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    ::gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

/// Keeps an unreadable stored value in its own file of the home folder and returns its path.
/// When that file cannot be written the value stays in the preferences under a key of its own.
std::string setAside(const std::string& key, const std::string& value) {
    const std::string path = Preferences::asidePath(Preferences::homeDir() + "/" + key, Root::GetTimeStamp());
    std::string why;
    if (platform::FileOps::replaceFile(path, value, &why)) return path;
    const std::string asideKey = key + ".unreadable-" + stampOf(Root::GetTimeStamp());
    Preferences::setString(asideKey, value);
    Log::error("cannot set the unreadable profile aside in a file (" + why + "); kept under the key " + asideKey);
    return "the preference " + asideKey;
}

const ModelItem* itemRecord(int id) { return DataTableManager::itemTable.get(id); }

std::string gunName(int modelId) {
    const ModelGun* m = DataTableManager::gunTable.get(modelId);
    return m ? m->name : "";
}

std::string petName(int modelId) {
    const ModelPet* m = DataTableManager::petTable.get(modelId);
    return m ? m->name : "";
}

std::string equipName(int id) {
    const ModelEquip* m = DataTableManager::equipTable.get(id);
    return m ? m->name : "";
}

/// Replaces the first extra effect of a new player's gun (adds it when the gun rolled none).
void setFirstEffect(Gun& gun, const ExtInfo& effect) {
    if (gun.extInfoList->empty()) gun.extInfoList->push_back(effect);
    else (*gun.extInfoList)[0] = effect;
}

} // namespace

// ---- storage ----

void StoreManager::save() { saveFlag = true; }

bool StoreManager::saveByRoot() {
    saveFlag = false;
    const StoreResult result = storeProfile();
    // A profile that would not read back is not stored; the next tick tries again.
    if (result == StoreResult::NOT_ENCODED) saveFlag = true;
    return result == StoreResult::WRITTEN;
}

bool StoreManager::saveActor() { return storeProfile() == StoreResult::WRITTEN; }

std::string StoreManager::getMd5Json(const ActorInfo& obj) { return EncryptDES(ProfileJson::text(obj), MD5_KEY); }
std::string StoreManager::getMd5Json(const SaveGame& obj) { return EncryptDES(ProfileJson::text(obj), MD5_KEY); }

std::string StoreManager::EncryptDES(const std::string& encryptString, const std::string& encryptKey) {
    const std::optional<std::string> cipher =
        platform::Crypto::desCbcEncrypt(encryptString, firstCharacters(encryptKey, 8), Keys);
    if (!cipher) return encryptString;
    return platform::Crypto::base64Encode(*cipher);
}

std::string StoreManager::DecryptDES(const std::string& decryptString, const std::string& decryptKey) {
    const std::optional<std::string> cipher = platform::Crypto::base64Decode(decryptString);
    if (!cipher) throw ProfileFormatError("the stored text is not Base64");
    const std::optional<std::string> plain = platform::Crypto::desCbcDecrypt(*cipher, firstCharacters(decryptKey, 8), Keys);
    if (!plain) throw ProfileFormatError("the stored text does not decrypt with this key (bad length or fill)");
    return *plain;
}

std::string StoreManager::GetMD5_32(const std::string& s, const std::string& _input_charset) {
    std::string charset = _input_charset;
    std::transform(charset.begin(), charset.end(), charset.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string bytes;
    if (charset == "utf-8" || charset == "utf8") {
        bytes = s;
    } else if (charset == "ascii" || charset == "us-ascii" || charset == "iso-8859-1" || charset == "latin1") {
        // Decode the UTF-8 text; a character the set cannot hold becomes '?', as encoders do.
        const unsigned limit = (charset == "ascii" || charset == "us-ascii") ? 0x7F : 0xFF;
        for (std::size_t i = 0; i < s.size();) {
            const auto lead = static_cast<unsigned char>(s[i]);
            unsigned code = lead;
            std::size_t length = 1;
            if (lead >= 0xF0) { code = lead & 0x07; length = 4; }
            else if (lead >= 0xE0) { code = lead & 0x0F; length = 3; }
            else if (lead >= 0xC0) { code = lead & 0x1F; length = 2; }
            for (std::size_t k = 1; k < length && i + k < s.size(); ++k) code = (code << 6) | (s[i + k] & 0x3F);
            bytes += code <= limit ? static_cast<char>(code) : '?';
            i += length;
        }
    } else {
        Log::error("GetMD5_32: unknown character set \"" + _input_charset + "\"");
        return "";
    }
    return platform::Crypto::toHex(platform::Crypto::md5(bytes));
}

std::string StoreManager::GetMd5_16(const std::string& ConvertString) {
    return platform::Crypto::toHex(platform::Crypto::md5(ConvertString).substr(4, 8), true);
}

void StoreManager::load() {
    loadProfile();
    // Tell the player now when the popup layer is up; otherwise when it comes online.
    if (PopupManager::inst != nullptr) actorOnline();
}

void StoreManager::loadProfile() {
    loadNotice.clear();
    std::string why;
    if (!loadCipherSettings(&why)) {
        // Without the cipher nothing can be read or written: leave the stored profile alone.
        Log::error("profile cipher settings unusable (" + why + "); the stored profile is left untouched and nothing will be saved");
        initUserInfo();
        loadNotice = "Your saved game cannot be opened by this build (its settings are missing). It is left untouched, and this game will not be saved.";
        return;
    }
    const std::string& prefsNotice = Preferences::recoveryNotice();
    if (!Preferences::hasKey(STORE_KEY_ACTOR)) {
        initUserInfo();
        if (!prefsNotice.empty()) loadNotice = "Your saved data could not be read and was kept aside; a new game was started.";
        return;
    }
    const std::string value = Preferences::getString(STORE_KEY_ACTOR);
    if (std::optional<ActorInfo> stored = readStored(STORE_KEY_ACTOR, STORE_KEY_SUM, &why)) {
        actorInfo = std::move(*stored);
        // What just read back is the last good profile: keep it as the backup.
        Preferences::setString(STORE_KEY_SUM, checksum(value));
        Preferences::setString(STORE_KEY_BACKUP, value);
        Preferences::setString(STORE_KEY_BACKUP_SUM, checksum(value));
        if (!prefsNotice.empty()) loadNotice = "Your saved data could not be read and was kept aside; an earlier copy was loaded.";
        return;
    }
    const std::string aside = setAside(STORE_KEY_ACTOR, value);
    std::string message = "the stored profile cannot be read (" + why + "); it was set aside as " + aside;
    std::string backupWhy;
    std::optional<ActorInfo> backup;
    if (Preferences::hasKey(STORE_KEY_BACKUP)) backup = readStored(STORE_KEY_BACKUP, STORE_KEY_BACKUP_SUM, &backupWhy);
    if (backup) {
        actorInfo = std::move(*backup);
        save();
        message += "; the backup from the last good start is loaded";
        loadNotice = "Your saved game could not be read. It was kept aside as " + aside + ", and an earlier copy was loaded.";
    } else {
        if (Preferences::hasKey(STORE_KEY_BACKUP)) {
            message += "; the backup cannot be read either (" + backupWhy + ") and was set aside as " +
                       setAside(STORE_KEY_BACKUP, Preferences::getString(STORE_KEY_BACKUP));
        }
        initUserInfo();
        message += "; a new game was started";
        loadNotice = "Your saved game could not be read. It was kept aside as " + aside + ", and a new game was started.";
    }
    Log::error(message);
}

void StoreManager::initUserInfo() {
    actorInfo = ActorInfo();
    actorInfo.crv = false;
    if (std::shared_ptr<Gun> gun = GunManager::createGun(101, 2)) {
        setFirstEffect(*gun, ExtInfo(21, 1));
        gun->isEquip = true;
        actorInfo.curentGunId = 0;
        actorInfo.gunList.push_back(gun);
    }
    if (std::shared_ptr<Gun> gun = GunManager::createGun(201, 2)) {
        setFirstEffect(*gun, ExtInfo(25, 1));
        actorInfo.gunList.push_back(gun);
    }
    actorInfo.pb = false;
    if (std::shared_ptr<Pet> pet = GunManager::createPet(2, 1)) {
        pet->onFight = true;
        actorInfo.petList.push_back(pet);
    }
    if (DEF::GAME_VERSION == 10) actorInfo.showTalent = false;
    save();
}

// ---- cloud copy ----

void StoreManager::SaveGameToCloud() {
    if (!Root::inited || onProcess) return;
    onProcess = true;
    write = 0;
    openCloud();
}

void StoreManager::LoadDataFromCloud() {
    if (!Root::inited || onProcess) return;
    onProcess = true;
    write = 1;
    openCloud();
}

void StoreManager::openCloud() { platform::CloudGames::instance().open(CLOUD_NAME, onCloudOpened); }

void StoreManager::onCloudOpened(bool success, const platform::SavedGame& game) {
    if (!success) {
        redTip(MSG_NEED_LOGIN);
        onProcess = false;
        return;
    }
    if (write == 1) readCloud(game);
    else commitCloud(game);
}

void StoreManager::readCloud(const platform::SavedGame& game) {
    const bool started = platform::CloudGames::instance().read(game, [](bool success, const std::string& bytes) {
        if (!success) {
            redTip(MSG_READ_FAILED);
            onProcess = false;
            return;
        }
        try {
            auto read = std::make_shared<SaveGame>(ProfileJson::parseSaveGame(DecryptDES(bytes, MD5_KEY)));
            // A wrapper without a profile holds nothing to restore.
            if (!read->actorInfo) throw ProfileFormatError("the cloud copy holds no profile");
            loadTemp = read;
        } catch (const std::exception& e) {
            Log::error(std::string("cloud restore: ") + e.what());
            redTip(MSG_DECODE_ERROR);
            onProcess = false;
            return;
        }
        write = 2;
        openCloud();
    });
    if (!started) {
        redTip(MSG_READ_ERROR);
        onProcess = false;
    }
}

void StoreManager::commitCloud(const platform::SavedGame& game) {
    SaveGame wrapper;
    if (write == 0) wrapper.actorInfo = std::make_shared<ActorInfo>(actorInfo);
    else if (loadTemp) wrapper = *loadTemp;
    std::string nonFinite;
    const std::string json = ProfileJson::text(wrapper, &nonFinite);
    std::string encoded;
    std::string why;
    const bool built = encodeChecked(json, nonFinite, &encoded, &why);
    const int step = write;
    const bool started = built && platform::CloudGames::instance().commit(game, encoded, [step](bool success) {
        if (step == 0) {
            if (success) tip(MSG_SAVE_OK);
            else redTip(MSG_SAVE_FAILED);
        } else if (success) {
            adoptCloudProfile();
        } else {
            redTip(MSG_RESTORE_FAILED);
        }
        onProcess = false;
    });
    if (!started) {
        if (!built) Log::error("cloud copy not built: " + why);
        redTip(MSG_SAVE_ERROR);
        onProcess = false;
    }
}

void StoreManager::adoptCloudProfile() {
    if (!loadTemp || !loadTemp->actorInfo) {
        redTip(MSG_RESTORE_FAILED);
        return;
    }
    // The local profile is kept in a file first, in the stored format, so a restore can be undone.
    std::string local;
    std::string nonFinite;
    std::string why;
    const std::string json = ProfileJson::text(actorInfo, &nonFinite);
    if (!encodeChecked(json, nonFinite, &local, &why)) local = Preferences::getString(STORE_KEY_ACTOR);
    const std::string backupPath =
        Preferences::homeDir() + "/" + STORE_KEY_ACTOR + ".before-cloud-restore-" + stampOf(Root::GetTimeStamp());
    if (!platform::FileOps::replaceFile(backupPath, local, &why)) {
        Log::error("cloud restore stopped: cannot keep the local profile (" + why + ")");
        redTip(MSG_RESTORE_FAILED);
        return;
    }
    ActorInfo previous = actorInfo;
    actorInfo = *loadTemp->actorInfo;
    if (!saveByRoot()) {
        actorInfo = std::move(previous);
        save();
        Log::error("cloud restore stopped: the restored profile could not be stored; the local one is kept");
        redTip(MSG_RESTORE_FAILED);
        return;
    }
    Log::info("cloud restore: the local profile was kept as " + backupPath);
    if (PopupManager::inst) PopupManager::inst->showExit();
}

void StoreManager::actorOnline() {
    if (loadNotice.empty()) return;
    redTip(loadNotice);
    loadNotice.clear();
}

// ---- currencies and experience ----

void StoreManager::addCoin(int c) {
    if (c <= 0) return;
    if (PopupManager::inst) PopupManager::inst->addPopCoin(c);
    const long long total = static_cast<long long>(actorInfo.coin) + c;
    actorInfo.coin = static_cast<int>(std::min<long long>(total, MAX_COIN));
    if (UIManager::inst) UIManager::inst->showGotItem(0, DEF::getLLStr(5003), c, false);
    refreshUserInfo();
    save();
}

bool StoreManager::costCoin(int d) {
    if (d <= 0) return false;
    if (actorInfo.coin < d) {
        redTipTop(DEF::getLLStr(1127, DEF::getLLStr(1086)));
        return false;
    }
    actorInfo.coin -= d;
    const ModelItem* coinItem = itemRecord(ITEM_COIN);
    if (UIManager::inst) UIManager::inst->showLostItem(coinItem ? coinItem->quality : 0, coinItem ? coinItem->name : "", d);
    refreshUserInfo();
    save();
    return true;
}

void StoreManager::addDiamond(int c) {
    if (c <= 0) return;
    if (PopupManager::inst) PopupManager::inst->addPopDiamond(c);
    // No cap on diamonds, but an int cannot go past its largest value.
    const long long total = static_cast<long long>(actorInfo.diamond) + c;
    actorInfo.diamond = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    if (UIManager::inst) UIManager::inst->showGotItem(3, DEF::getLLStr(5001), c, true);
    refreshUserInfo();
    save();
}

bool StoreManager::costDiamond(int d) {
    if (d <= 0) return false;
    if (actorInfo.diamond < d) {
        redTipTop(DEF::getLLStr(1127, DEF::getLLStr(5001)));
        return false;
    }
    actorInfo.diamond -= d;
    const ModelItem* diamondItem = itemRecord(ITEM_DIAMOND);
    if (UIManager::inst) {
        UIManager::inst->showLostItem(diamondItem ? diamondItem->quality : 0, diamondItem ? diamondItem->name : "", d);
    }
    refreshUserInfo();
    save();
    return true;
}

bool StoreManager::canAddExp() { return actorInfo.level < DEF::MAX_ACTOR_LEVEL; }

bool StoreManager::addExp(double exp) {
    // NaN and infinity would make the profile unstorable.
    if (!(exp > 0) || !std::isfinite(exp)) return false;
    actorInfo.exp += exp;
    save();
    const ModelLevel* ml = DataTableManager::levelTable.get(actorInfo.level);
    if (ml == nullptr) {
        Log::error("addExp: level " + std::to_string(actorInfo.level) + " is not in the level table");
        return false;
    }
    if (actorInfo.level >= DEF::MAX_ACTOR_LEVEL) {
        if (actorInfo.exp > ml->exp) actorInfo.exp = ml->exp;
        return false;
    }
    int gained = 0;
    while (ml != nullptr && actorInfo.exp >= ml->exp) {
        actorInfo.level += 1;
        actorInfo.exp -= ml->exp;
        ++gained;
        ml = DataTableManager::levelTable.get(actorInfo.level);
        if (actorInfo.level >= DEF::MAX_ACTOR_LEVEL) break;
    }
    if (actorInfo.level >= DEF::MAX_ACTOR_LEVEL && ml != nullptr && actorInfo.exp > ml->exp) actorInfo.exp = ml->exp;
    if (gained == 0) return false;
    actorInfo.showRT = true;
    return true;
}

bool StoreManager::addExpAndShow(double exp) {
    if (!(exp >= 1)) exp = 1;  // NaN too
    if (!std::isfinite(exp)) return false;
    const int shown = static_cast<int>(std::min<double>(exp, std::numeric_limits<int>::max()));
    if (PopupManager::inst) PopupManager::inst->addPopExp(shown);
    if (UIManager::inst) UIManager::inst->showGotItem(1, DEF::getLLStr(5002), shown, false);
    return addExp(exp);
}

// ---- items ----

void StoreManager::addItem(int id, int num) { addItem(std::vector<Item>{Item(id, num)}, 0); }
void StoreManager::addItem(int id, int num, int bagId) { addItem(std::vector<Item>{Item(id, num)}, bagId); }
void StoreManager::addItem(const std::vector<Item>& list) { addItem(list, 0); }

void StoreManager::addItem(const std::vector<Item>& list, int bagId) {
    for (const Item& item : list) {
        AnalyticsManager::gotItem(item.id);
        if (item.id == ITEM_DIAMOND) {
            addDiamond(item.num);
            continue;
        }
        if (item.id == ITEM_EXP) {
            if (addExpAndShow(item.num)) {
                if (GameActor* actor = Root::actor.get()) actor->onLevelUp();
            }
            refreshUserInfo();
            continue;
        }
        if (item.id == ITEM_COIN) {
            addCoin(item.num);
            continue;
        }
        const ModelItem* m = itemRecord(item.id);
        if (m == nullptr) {
            Log::error("addItem: item " + std::to_string(item.id) + " is not in the item table; not added");
            continue;
        }
        if (item.num <= 0) continue;  // a stack of nothing
        if (PopupManager::inst) PopupManager::inst->addPopitem(item);
        if (UIManager::inst) UIManager::inst->showGotItem(m->quality, m->name, item.num, false);
        if (std::shared_ptr<Item> stack = getItem(item.id)) {
            stack->num = static_cast<int>(std::min<long long>(static_cast<long long>(stack->num) + item.num, m->pile));
        } else {
            actorInfo.itemList.push_back(std::make_shared<Item>(item.id, std::min(item.num, m->pile)));
            if (bagId == 0 && UIManager::inst) UIManager::inst->getBag();
        }
        // After the stack changed, so the new item counts in the player's statistics.
        if (m->type == 6) {
            if (GameActor* actor = Root::actor.get()) actor->loadProperty();
        }
    }
    save();
}

std::shared_ptr<Item> StoreManager::getItem(int id) {
    for (const std::shared_ptr<Item>& stack : actorInfo.itemList) {
        if (stack && stack->id == id) return stack;
    }
    return nullptr;
}

bool StoreManager::ownItemID(int id) { return getItem(id) != nullptr; }

int StoreManager::ownItemNum(int id) {
    std::shared_ptr<Item> stack = getItem(id);
    return stack ? stack->num : 0;
}

bool StoreManager::costItem(int id, int num) { return ownAndCostItem(std::vector<Item>{Item(id, num)}); }
bool StoreManager::costItem(const std::vector<Item>& list) { return ownAndCostItem(list); }

bool StoreManager::ownAndCostItem(const std::vector<Item>& list) {
    // The same id asked twice must be covered by one stack in total, not each time on its own.
    std::map<int, long long> needed;
    for (const Item& req : list) {
        if (req.num <= 0) continue;
        needed[req.id] += req.num;
        std::shared_ptr<Item> stack = getItem(req.id);
        if (!stack || stack->num < needed[req.id]) {
            const ModelItem* m = itemRecord(req.id);
            tip(DEF::getLLStr(1127, DEF::getQualityString(m ? m->name : "", m ? m->quality : 0)));
            return false;
        }
    }
    for (const Item& req : list) {
        if (req.num <= 0) continue;
        std::shared_ptr<Item> stack = getItem(req.id);
        stack->num -= req.num;
        AnalyticsManager::useItem(req.id);
        const ModelItem* m = itemRecord(req.id);
        if (UIManager::inst && m) UIManager::inst->showLostItem(m->quality, m->name, req.num);
    }
    auto& bag = actorInfo.itemList;
    bag.erase(std::remove_if(bag.begin(), bag.end(), [](const std::shared_ptr<Item>& s) { return s && s->num <= 0; }),
              bag.end());
    save();
    return true;
}

// ---- guns, pets, equipment ----

void StoreManager::addGun(const std::shared_ptr<Gun>& g) {
    if (!g) return;
    if (PopupManager::inst) PopupManager::inst->addPopGun(*g);
    actorInfo.gunList.push_back(g);
    if (UIManager::inst) {
        UIManager::inst->showGotItem(g->quality, gunName(g->modelId), -1, false);
        UIManager::inst->getGun();
    }
    save();
}

void StoreManager::addPet(const std::shared_ptr<Pet>& g) {
    if (!g) return;
    if (PopupManager::inst) PopupManager::inst->addPopPet(*g);
    g->hp = g->maxHp;
    actorInfo.petList.push_back(g);
    if (UIManager::inst) UIManager::inst->showGotItem(g->quality, petName(g->modelId), -1, false);
    if (actorInfo.petList.size() == 1) {
        g->onFight = true;
        if (UIManager::inst) {
            UIManager::inst->showPetUI();
            UIManager::inst->changePet();
        }
    }
    if (UIManager::inst) UIManager::inst->getPet();
    save();
}

void StoreManager::addEquip(const std::shared_ptr<Equip>& eqp) {
    if (!eqp) return;
    actorInfo.equipList.push_back(eqp);
    if (UIManager::inst) UIManager::inst->showGotItem(eqp->qlt, equipName(eqp->id), 1, false);
    if (PopupManager::inst) PopupManager::inst->addPopEquip(*eqp);
    if (UIManager::inst) UIManager::inst->getArtifact();
    // A piece picked up just before the game ends must not wait for another change to be stored.
    save();
}

bool StoreManager::checkEquipBagFull() {
    if (static_cast<int>(actorInfo.equipList.size()) < DEF::MAX_EQUIP_BAG_SIZE) return true;
    if (PopupManager::inst) PopupManager::inst->showBagFull();
    else Log::info("tip: " + DEF::getLLStr(1128));
    return false;
}

std::shared_ptr<Pet> StoreManager::getFightPet() {
    for (const std::shared_ptr<Pet>& pet : actorInfo.petList) {
        if (pet && pet->onFight) return pet;
    }
    return nullptr;
}

bool StoreManager::hadPet(int id) {
    for (const std::shared_ptr<Pet>& pet : actorInfo.petList) {
        if (pet && pet->modelId == id) return true;
    }
    return false;
}

void StoreManager::setPetFight(const std::shared_ptr<Pet>& p, bool f) {
    for (const std::shared_ptr<Pet>& pet : actorInfo.petList) {
        if (pet) pet->onFight = false;
    }
    if (p) p->onFight = f;
    save();
}

// ---- the player's health in a fight ----

void StoreManager::addHp(float hp) {
    if (!(hp > 0)) return;
    GameActor* actor = Root::actor.get();
    if (actor == nullptr) return;
    actor->hp = std::min(actor->hp + hp, actor->maxHp);
    if (UIManager::inst) UIManager::inst->refHp();
}

void StoreManager::remHp(float hp) {
    if (!(hp > 0)) return;
    GameActor* actor = Root::actor.get();
    if (actor == nullptr) return;
    actor->hp = std::max(actor->hp - hp, 0.0f);
    if (UIManager::inst) UIManager::inst->refHp();
}

void StoreManager::resetShared() {
    actorInfo = ActorInfo();
    MD5_KEY.clear();
    Keys.clear();
    saveFlag = false;
    write = 0;
    onProcess = false;
    loadTemp.reset();
    loadNotice.clear();
    writeCount = 0;
    encodeFailing = false;
}
