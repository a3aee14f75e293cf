#include "profile/StoreManager.h"

#include <algorithm>

#include "combat/GunManager.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "platform/Crypto.h"
#include "platform/FileOps.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Settings.h"
#include "profile/ProfileJson.h"
#include "profile/ProfileNotices.h"

// The profile's storage on the device: the encoded profile, its checksum and backup, and the
// start-up load that never loses a stored profile.

using platform::Log;
using platform::Preferences;

namespace {

bool encodeFailing = false;  // the last write was skipped because the profile did not encode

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

enum class StoreResult { WRITTEN, NOT_ENCODED, NOT_WRITTEN };

StoreResult storeProfile() {
    std::string nonFinite;
    const std::string json = ProfileJson::text(StoreManager::actorInfo, &nonFinite);
    std::string encoded;
    std::string why;
    if (!StoreManager::encodeChecked(json, nonFinite, &encoded, &why)) {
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

/// Keeps an unreadable stored value in its own file of the home folder and returns its path.
/// When that file cannot be written the value stays in the preferences under a key of its own.
std::string setAside(const std::string& key, const std::string& value) {
    const std::string path = Preferences::asidePath(Preferences::homeDir() + "/" + key, Root::GetTimeStamp());
    std::string why;
    if (platform::FileOps::replaceFile(path, value, &why)) return path;
    const std::string asideKey = key + ".unreadable-" + platform::FileOps::fileStamp(Root::GetTimeStamp());
    Preferences::setString(asideKey, value);
    Log::error("cannot set the unreadable profile aside in a file (" + why + "); kept under the key " + asideKey);
    return "the preference " + asideKey;
}

/// Replaces the first extra effect of a new player's gun (adds it when the gun rolled none).
void setFirstEffect(Gun& gun, const ExtInfo& effect) {
    if (gun.extInfoList->empty()) gun.extInfoList->push_back(effect);
    else (*gun.extInfoList)[0] = effect;
}

} // namespace

bool StoreManager::encodeChecked(const std::string& json, const std::string& nonFinite, std::string* out, std::string* why) {
    if (!nonFinite.empty()) {
        *why = "the number at " + nonFinite + " is not finite";
        return false;
    }
    const std::string encoded = EncryptDES(json, MD5_KEY);
    if (encoded == json) {
        *why = "the encryption failed (check the profileKeyText and profileIV settings)";
        return false;
    }
    try {
        if (DecryptDES(encoded, MD5_KEY) != json) {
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
    if (ProfileNotices::get().redTip) actorOnline();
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

void StoreManager::actorOnline() {
    if (loadNotice.empty()) return;
    ProfileNotices::showRedTip(loadNotice);
    loadNotice.clear();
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
