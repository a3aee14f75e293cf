/*
 * Moves the profile to and from the cloud as a chain of callbacks whose next step is chosen by
 * `write`. A save opens the cloud copy and commits the live profile. A restore opens and reads it
 * into `loadTemp`, then opens again and commits that same data back, and only then does it replace
 * `actorInfo`. `onProcess` stays true along the whole chain and is cleared where the chain ends,
 * because `write` and `loadTemp` are shared and a second operation would overwrite them.
 */
#include "profile/StoreManager.h"

#include "core/Root.h"
#include "platform/CloudGames.h"
#include "platform/FileOps.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "profile/ProfileJson.h"
#include "profile/ProfileNotices.h"

// The profile's cloud copy: save and restore through the cloud client, each a chain of open,
// read and commit steps that adopts a restored profile only once it is safely stored.

using platform::Log;
using platform::Preferences;

namespace {

// The cloud messages, exactly as the player sees them.
const char* const MSG_NEED_LOGIN = "Need to log in Google Game Service!";
const char* const MSG_SAVE_ERROR = "Failed to save data!";
const char* const MSG_SAVE_OK = "Save data successfully!";
const char* const MSG_SAVE_FAILED = "Failed to saving data!";
const char* const MSG_READ_ERROR = "No stored data was found , have you had saved data to cloud before?";
const char* const MSG_DECODE_ERROR = "Failed to load data , have you had saved data to cloud before?";
const char* const MSG_READ_FAILED = "No stored data was found!";
const char* const MSG_RESTORE_FAILED = "Failed to loading data!";

void tip(const std::string& msg) { ProfileNotices::showTip(msg); }
void redTip(const std::string& msg) { ProfileNotices::showRedTip(msg); }

} // namespace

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
    // Must be set before `openCloud`, since `onCloudOpened` picks its branch from it.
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
    // Steps 0 and 2 both commit; `commitCloud` tells them apart by `write`.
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
            // Decryption and parsing report bad data by throwing, so `loadTemp` is assigned only
            // after both succeed and the profile is known to be present.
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
        // The restore goes round once more: step 2 leads `onCloudOpened` to `commitCloud`, with
        // `onProcess` still held.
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
    // A NaN in the profile leaves its place in `nonFinite`, which makes this false; the `&&` below
    // then skips the commit, so the cloud copy is not touched.
    const bool built = encodeChecked(json, nonFinite, &encoded, &why);
    // Captured by value, so the callback answers for the step that started it.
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
        // Cleared after `adoptCloudProfile` returns, so `loadTemp` cannot be replaced while it is
        // being adopted.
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
    // A live profile that does not encode is backed up as the text last put in the preferences.
    if (!encodeChecked(json, nonFinite, &local, &why)) local = Preferences::getString(STORE_KEY_ACTOR);
    const std::string backupPath =
        Preferences::homeDir() + "/" + STORE_KEY_ACTOR + ".before-cloud-restore-" + platform::FileOps::fileStamp(Root::GetTimeStamp());
    // Without the backup file the restore ends here, before `actorInfo` changes.
    if (!platform::FileOps::replaceFile(backupPath, local, &why)) {
        Log::error("cloud restore stopped: cannot keep the local profile (" + why + ")");
        redTip(MSG_RESTORE_FAILED);
        return;
    }
    ActorInfo previous = actorInfo;
    actorInfo = *loadTemp->actorInfo;
    if (!saveByRoot()) {
        actorInfo = std::move(previous);
        // When the flush failed, `storeProfile` had already put the restored text in the
        // preferences; this request makes a later tick write the local profile over it.
        save();
        Log::error("cloud restore stopped: the restored profile could not be stored; the local one is kept");
        redTip(MSG_RESTORE_FAILED);
        return;
    }
    Log::info("cloud restore: the local profile was kept as " + backupPath);
    send(ProfileNotices::get().showExit);
}
