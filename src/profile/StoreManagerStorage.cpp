#include "profile/StoreManager.h"

#include <algorithm>
#include <filesystem>
#include <map>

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
#include "profile/ProfileRepair.h"
#include "platform/Time.h"

// The profile's storage on the device: the encoded profile, its checksum and backup, and the
// start-up load that never loses a stored profile.

using platform::Log;
using platform::Preferences;

namespace {

bool encodeFailing = false;  // the last write was skipped because the profile did not encode
double retryAt = 0;          // after a failed write: when the saving routine tries again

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
    if (!Preferences::flush()) {
        const std::string problem = "Your progress cannot be saved (" + Preferences::lastError() +
                                    "). The game keeps trying; your last saved game is kept.";
        if (problem != StoreManager::saveProblem) {
            StoreManager::saveProblem = problem;
            send(ProfileNotices::get().lasting, problem);
        }
        return StoreResult::NOT_WRITTEN;
    }
    if (!StoreManager::saveProblem.empty()) {
        StoreManager::saveProblem.clear();
        send(ProfileNotices::get().lasting, std::string());
    }
    ++StoreManager::writeCount;
    return StoreResult::WRITTEN;
}

/// One stored copy of the profile: the value of the file in use, its backup key, or a key of
/// an earlier copy of the preferences.
struct StoredCopy {
    std::string where;  // as the player is told
    std::string value;
    std::optional<std::string> sum;  // the checksum stored beside it
    bool current = false;            // the value under STORE_KEY_ACTOR of the file in use
};

void addCopy(std::vector<StoredCopy>& out, const std::map<std::string, std::string>& values,
             const std::string& key, const std::string& sumKey, const std::string& where, bool current) {
    auto value = values.find(key);
    if (value == values.end()) return;
    for (const StoredCopy& c : out) {
        if (c.value == value->second) return;  // the same profile again tells nothing new
    }
    auto sum = values.find(sumKey);
    out.push_back({where, value->second, sum == values.end() ? std::nullopt : std::optional<std::string>(sum->second), current});
}

std::map<std::string, std::string> currentValues() {
    std::map<std::string, std::string> values;
    for (const std::string& key : {StoreManager::STORE_KEY_ACTOR, StoreManager::STORE_KEY_SUM,
                                   StoreManager::STORE_KEY_BACKUP, StoreManager::STORE_KEY_BACKUP_SUM}) {
        if (Preferences::hasKey(key)) values[key] = Preferences::getString(key);
    }
    return values;
}

/// Every stored copy, in the order they are tried: the value, its in-file backup, then the
/// value and backup of each earlier copy of the preferences, newest first.
std::vector<StoredCopy> storedCopies() {
    std::vector<StoredCopy> out;
    const std::map<std::string, std::string> current = currentValues();
    addCopy(out, current, StoreManager::STORE_KEY_ACTOR, StoreManager::STORE_KEY_SUM, "the saved game", true);
    addCopy(out, current, StoreManager::STORE_KEY_BACKUP, StoreManager::STORE_KEY_BACKUP_SUM,
            "the backup from the last good start", false);
    for (const Preferences::Copy& copy : Preferences::earlierCopies()) {
        addCopy(out, copy.values, StoreManager::STORE_KEY_ACTOR, StoreManager::STORE_KEY_SUM, "the copy " + copy.path, false);
        addCopy(out, copy.values, StoreManager::STORE_KEY_BACKUP, StoreManager::STORE_KEY_BACKUP_SUM,
                "the backup in " + copy.path, false);
    }
    return out;
}

/// The profile a copy holds, or none with `why`. `staleSum` tells that it reads but its stored
/// checksum no longer matches.
std::optional<ActorInfo> decode(const StoredCopy& copy, bool* staleSum, std::string* why) {
    *staleSum = copy.sum && *copy.sum != checksum(copy.value);
    try {
        return ProfileJson::parseActorInfo(StoreManager::DecryptDES(copy.value, StoreManager::MD5_KEY));
    } catch (const std::exception& e) {
        *why = e.what();
        if (*staleSum) *why += "; its checksum does not match either";
        return std::nullopt;
    }
}

/// Keeps a stored value in its own file of the home folder (PATH.LABEL-YYYYMMDD-HHMMSS) and
/// returns its path; "" (logged) when it cannot be written.
std::string keepInFile(const std::string& key, const std::string& label, const std::string& value) {
    const std::string base = Preferences::homeDir() + "/" + key + "." + label + "-" +
                             platform::FileOps::fileStamp(Root::GetTimeStamp());
    std::string path = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = base + "-" + std::to_string(n);
    std::string why;
    if (platform::FileOps::replaceFile(path, value, &why)) return path;
    Log::error("cannot keep a copy of the profile in a file: " + why);
    return "";
}

/// Keeps an unreadable stored value in its own file of the home folder and returns its path.
/// When that file cannot be written the value stays in the preferences under a key of its own.
std::string setAside(const std::string& key, const std::string& value) {
    const std::string path = keepInFile(key, "unreadable", value);
    if (!path.empty()) return path;
    const std::string asideKey = key + ".unreadable-" + platform::FileOps::fileStamp(Root::GetTimeStamp());
    Preferences::setString(asideKey, value);
    Log::error("cannot set the unreadable profile aside in a file; kept under the key " + asideKey);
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
    // A disk that refused the write is tried again a little later, not only at the next change.
    if (result == StoreResult::NOT_WRITTEN) {
        saveFlag = true;
        retryAt = platform::Time::realtimeSinceStartup + SAVE_RETRY_SECONDS;
    }
    return result == StoreResult::WRITTEN;
}

bool StoreManager::saveDue() {
    return saveFlag && (saveProblem.empty() || platform::Time::realtimeSinceStartup >= retryAt);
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
    const std::vector<StoredCopy> copies = storedCopies();
    std::string message;
    std::string aside;
    for (const StoredCopy& copy : copies) {
        bool staleSum = false;
        std::optional<ActorInfo> read = decode(copy, &staleSum, &why);
        // The checksum decides between copies once the value itself could not be read.
        if (read && staleSum && !copy.current) {
            read.reset();
            why = "its checksum does not match";
        }
        if (read) {
            actorInfo = std::move(*read);
            adoptStored(copy.value, copy.where, copy.current, staleSum, aside, message);
            return;
        }
        if (copy.current) {
            aside = setAside(STORE_KEY_ACTOR, copy.value);
            message = "the stored profile cannot be read (" + why + "); it was set aside as " + aside;
        } else {
            message += std::string(message.empty() ? "" : "; ") + copy.where + " cannot be read either (" + why + ")";
        }
    }
    initUserInfo();
    if (copies.empty()) {
        // A first start; or the preferences were damaged and nothing in them or before them held a profile.
        if (!Preferences::recoveryNotice().empty()) loadNotice = "Your saved data could not be read and was kept aside; a new game was started.";
        return;
    }
    if (!aside.empty() && Preferences::hasKey(STORE_KEY_BACKUP)) {
        // The new game's first good start would write over it.
        message += "; the backup was set aside as " + setAside(STORE_KEY_BACKUP, Preferences::getString(STORE_KEY_BACKUP));
    }
    message += "; a new game was started";
    loadNotice = aside.empty() ? "No copy of your saved game could be read; they are all kept, and a new game was started."
                               : "Your saved game could not be read. It was kept aside as " + aside + ", and a new game was started.";
    Log::error(message);
}

void StoreManager::adoptStored(const std::string& value, const std::string& where, bool current, bool staleSum,
                               const std::string& aside, std::string message) {
    const std::vector<std::string> changes = ProfileRepair::repair(actorInfo);
    if (current && !staleSum && changes.empty()) {
        // What just read back and passed its checksum is the last good profile: keep it as the backup.
        Preferences::setString(STORE_KEY_SUM, checksum(value));
        Preferences::setString(STORE_KEY_BACKUP, value);
        Preferences::setString(STORE_KEY_BACKUP_SUM, checksum(value));
        std::string copyWhy;
        if (!Preferences::keepGoodCopy(&copyWhy)) Log::warn(copyWhy);
        if (!Preferences::recoveryNotice().empty() && !Preferences::earlierCopies().empty()) {
            loadNotice = "Your saved data was missing or could not be read (it is kept aside); an earlier copy was loaded (" +
                         Preferences::earlierCopies().front().path + ").";
        }
        return;
    }
    if (staleSum) {
        // A hand edit, or a tool that writes only the profile: the value is what the format promises.
        std::string kept;
        if (Preferences::hasKey(STORE_KEY_BACKUP) && Preferences::getString(STORE_KEY_BACKUP) != value) {
            kept = keepInFile(STORE_KEY_BACKUP, "last-good", Preferences::getString(STORE_KEY_BACKUP));
        }
        Log::error("the stored profile's checksum does not match its value (edited by hand or by another tool?); "
                   "it reads, so it is loaded" + (kept.empty() ? std::string() : "; the last good backup was kept as " + kept));
    }
    if (!current) {
        message += "; " + where + " is loaded";
        loadNotice = (aside.empty() ? "Your saved game was missing" : "Your saved game could not be read. It was kept aside as " + aside) +
                     ", and an earlier copy was loaded (" + where + ").";
        Log::error(message);
        save();
    }
    if (!changes.empty()) {
        std::string list;
        for (const std::string& c : changes) list += (list.empty() ? "" : "; ") + c;
        const std::string original = keepInFile(STORE_KEY_ACTOR, "before-repair", value);
        Log::error("the stored profile held values out of range: " + list + (original.empty() ? "" : "; the original was kept as " + original));
        loadNotice += std::string(loadNotice.empty() ? "" : " ") + "Some values of your saved game were out of range and were corrected (" +
                      list + ")." + (original.empty() ? "" : " The original was kept as " + original + ".");
        save();
    }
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
    saveProblem.clear();
    encodeFailing = false;
    retryAt = 0;
}
