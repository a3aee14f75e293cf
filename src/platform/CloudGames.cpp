/*
 * Keeps saved games as files in a local folder behind the cloud interface, and picks which service
 * is in use. A game is NAME.sav with its play time in NAME.meta.json; rival copies are
 * NAME.conflict-1, -2 and so on. Callers authenticate, open a name to get a handle, then read or
 * commit with that handle. Answers arrive later through the engine, and most conditions are tested
 * at that moment. The `refuse` switches make a call return false at once, while the `fail` ones
 * for sign-in, open, read and commit report failure through the callback.
 */
#include "platform/CloudGames.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/FileOps.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Borrowed, not owned: whoever installs a service keeps it alive until another, or null for the
// local one, takes its place.
CloudGames* installed = nullptr;

/// Saved game names become file names: only letters, digits, '_' and '-' are allowed.
bool safeName(const std::string& name) {
    // Without '.' and '/' a name such as "../x" cannot leave the cloud folder, and no game can be
    // named like another's conflict copy.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}


// Missing, unparsable or wrongly typed metadata counts as 0 seconds, so a damaged copy ranks low
// instead of failing the open. Parsing runs with exceptions off and then yields a value that is
// not an object.
double playedTimeOf(const std::string& metaPath) {
    std::optional<std::string> text = FileOps::readFile(metaPath);
    if (!text) return 0;
    const nlohmann::json meta = nlohmann::json::parse(*text, nullptr, false);
    if (!meta.is_object() || !meta.contains("playedTime") || !meta["playedTime"].is_number()) return 0;
    return meta["playedTime"].get<double>();
}

bool writeMeta(const std::string& metaPath, double playedSeconds, std::string* error) {
    nlohmann::ordered_json meta;
    meta["playedTime"] = playedSeconds;
    meta["description"] = "";
    return FileOps::replaceFile(metaPath, meta.dump(1), error);
}

} // namespace

LocalCloudGames& localCloudGames() {
    static LocalCloudGames service;
    return service;
}

CloudGames& CloudGames::instance() { return installed ? *installed : localCloudGames(); }
void CloudGames::install(CloudGames* service) { installed = service; }

std::string LocalCloudGames::cloudFolder() const {
    if (!folder.empty()) return folder;
    const std::string& home = Preferences::homeDir();
    return (home.empty() ? Preferences::defaultHomeDir() : home) + "/cloud";
}

// Sign-in, open handles, switches and the folder return to their defaults together; files on disk
// stay.
void LocalCloudGames::reset() {
    *this = LocalCloudGames{};
}

// Delayed answers need an engine object to hang on. It is made at first use and kept across scene
// loads, so that a scene change does not take a pending answer with it.
void LocalCloudGames::later(std::function<void()> answer) {
    if (!carrier_) {
        GameObject* carrier = Engine::create("CloudGames");
        Engine::dontDestroyOnLoad(carrier);
        carrier_.reset(carrier);
    }
    // A network answers on its own clock: the menu's pause must not hold the sign-in back.
    Engine::invokeLaterRealtime(carrier_.get(), delay, std::move(answer));
}

bool LocalCloudGames::activate(std::string* error) {
    if (failActivate) {
        if (error) *error = "the cloud client is switched off";
        return false;
    }
    std::error_code ec;
    fs::create_directories(cloudFolder(), ec);
    // The folder's existence decides, not `ec`, so one that was already there counts as success.
    if (!fs::is_directory(cloudFolder())) {
        if (error) *error = "cannot create the cloud folder " + cloudFolder();
        return false;
    }
    return true;
}

void LocalCloudGames::authenticate(std::function<void(bool success)> done) {
    later([this, done = std::move(done)]() {
        // The state changes when the answer arrives, not when the call is made; until then the
        // service still counts as it did before.
        signedIn_ = !failSignIn;
        done(signedIn_);
    });
}

void LocalCloudGames::open(const std::string& name, std::function<void(bool success, const SavedGame& game)> done) {
    later([this, name, done = std::move(done)]() {
        if (!signedIn_ || failOpen || !safeName(name)) {
            done(false, SavedGame{name, 0});
            return;
        }
        // Conflict resolution: the copy with the longest play time becomes the saved game.
        const std::string base = cloudFolder() + "/" + name;
        std::string winner;
        // With no saved game yet, -1 lets even a copy with 0 seconds win. The comparison below is
        // strict, so a tie keeps the current game: 100 against copies of 100 and 250 picks the
        // second copy.
        double best = fs::exists(base + ".sav") ? playedTimeOf(base + ".meta.json") : -1;
        std::error_code ec;
        // Copies are numbered from 1 without gaps; the scan ends at the first missing number.
        for (int n = 1; fs::exists(base + ".conflict-" + std::to_string(n) + ".sav"); ++n) {
            const std::string copy = base + ".conflict-" + std::to_string(n);
            const double played = playedTimeOf(copy + ".meta.json");
            if (played > best) {
                best = played;
                winner = copy;
            }
        }
        if (!winner.empty()) {
            std::optional<std::string> bytes = FileOps::readFile(winner + ".sav");
            std::string why;
            // The winner is written in full before any copy is deleted, so after a failure here
            // the copies are still there for the next open.
            if (!bytes || !FileOps::replaceFile(base + ".sav", *bytes, &why) || !writeMeta(base + ".meta.json", best, &why)) {
                Log::error("cloud: cannot resolve the conflict of " + name + ": " + why);
                done(false, SavedGame{name, 0});
                return;
            }
        }
        // Losing copies go too, even when the current game won; otherwise each later open would
        // weigh them again.
        for (int n = 1; fs::exists(base + ".conflict-" + std::to_string(n) + ".sav"); ++n) {
            const std::string copy = base + ".conflict-" + std::to_string(n);
            fs::remove(copy + ".sav", ec);
            fs::remove(copy + ".meta.json", ec);
        }
        const int handle = nextHandle_++;
        openHandles_[handle] = name;
        done(true, SavedGame{name, handle});
    });
}

bool LocalCloudGames::read(const SavedGame& game, std::function<void(bool success, const std::string& bytes)> done) {
    // On false `done` is not called; on true the answer comes through it.
    if (refuseRead || openHandles_.count(game.handle) == 0) return false;
    // The path is settled now, so a commit that uses up the handle before the answer runs does not
    // disturb this read.
    const std::string path = cloudFolder() + "/" + openHandles_[game.handle] + ".sav";
    later([this, path, done = std::move(done)]() {
        if (failRead || !signedIn_) {
            done(false, "");
            return;
        }
        std::optional<std::string> bytes = FileOps::readFile(path);
        // A game with no file yet is a successful read of empty bytes; failure is told only by the
        // flag.
        done(true, bytes ? *bytes : "");
    });
    return true;
}

bool LocalCloudGames::commit(const SavedGame& game, const std::string& bytes, std::function<void(bool success)> done) {
    if (refuseCommit || openHandles_.count(game.handle) == 0) return false;
    const std::string base = cloudFolder() + "/" + openHandles_[game.handle];
    // A commit uses up its handle even if the write fails later, so another commit needs a new
    // open.
    openHandles_.erase(game.handle);
    later([this, base, bytes, done = std::move(done)]() {
        if (failCommit || !signedIn_) {
            done(false);
            return;
        }
        std::string why;
        const double played = playedTimeOf(base + ".meta.json");
        std::error_code ec;
        fs::create_directories(fs::path(base).parent_path(), ec);
        // Metadata is written only after the save succeeded and only if none exists; `played` then
        // came from a missing file and is 0. Existing metadata keeps its play time.
        const bool ok = FileOps::replaceFile(base + ".sav", bytes, &why) &&
                        (fs::exists(base + ".meta.json") || writeMeta(base + ".meta.json", played, &why));
        if (!ok) Log::error("cloud: " + why);
        done(ok);
    });
    return true;
}

void LocalCloudGames::addConflictingCopy(const std::string& name, const std::string& bytes, double playedSeconds) {
    std::error_code ec;
    fs::create_directories(cloudFolder(), ec);
    const std::string base = cloudFolder() + "/" + name;
    // Taking the first free number keeps the sequence unbroken, which the scan in `open` relies
    // on.
    int n = 1;
    while (fs::exists(base + ".conflict-" + std::to_string(n) + ".sav")) ++n;
    const std::string copy = base + ".conflict-" + std::to_string(n);
    std::string why;
    if (!FileOps::replaceFile(copy + ".sav", bytes, &why) || !writeMeta(copy + ".meta.json", playedSeconds, &why)) {
        Log::error("cloud: " + why);
    }
}

// Reads the disk directly, with no sign-in, handle or delay. A missing game and an empty one both
// give an empty string.
std::string LocalCloudGames::storedBytes(const std::string& name) const {
    std::optional<std::string> bytes = FileOps::readFile(cloudFolder() + "/" + name + ".sav");
    return bytes ? *bytes : "";
}

} // namespace platform
