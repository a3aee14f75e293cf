#include "platform/Preferences.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/FileOps.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct PrefsState {
    bool open = false;
    std::string home;
    std::map<std::string, std::string> values;
    int lockFd = -1;
    bool failing = false;  // the last flush failed (its message was logged)
    std::string lastError;
    std::string recoveryNotice;
};

PrefsState& state() {
    static PrefsState s;
    return s;
}

std::string prefsPath() { return state().home + "/prefs.json"; }
std::string backupPath() { return state().home + "/prefs.json.bak"; }
std::string lockPath(const std::string& home) { return home + "/prefs.lock"; }

double wallClockSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}


/// The string values of a prefs file, or none when it is not a JSON object. `allStrings` tells
/// whether every value was a string (others are kept aside by the caller, not dropped silently).
std::optional<std::map<std::string, std::string>> parsePrefs(const std::string& text, bool* allStrings) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    std::map<std::string, std::string> values;
    *allStrings = true;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (it.value().is_string()) {
            values[it.key()] = it.value().get<std::string>();
        } else {
            *allStrings = false;
        }
    }
    return values;
}

/// Takes the lock on the home folder; -1 with `error` set when another process holds it.
int takeLock(const std::string& home, std::string* error) {
    const std::string path = lockPath(home);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        const std::string why = std::strerror(errno);
        ::close(fd);
        if (error) {
            *error = busy ? "another copy of the game is already running with the home folder " + home +
                                " (close it first, or start this one with another --home)"
                          : "cannot lock " + path + ": " + why;
        }
        return -1;
    }
    return fd;
}

void releaseLock(PrefsState& s) {
    if (s.lockFd >= 0) ::close(s.lockFd);  // closing the descriptor drops the flock
    s.lockFd = -1;
}

} // namespace

std::string Preferences::asidePath(const std::string& path, double seconds) {
    const std::string base = path + ".unreadable-" + FileOps::fileStamp(seconds);
    std::string candidate = base;
    for (int n = 2; fs::exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::string Preferences::defaultHomeDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/cryptwake";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/cryptwake";
    }
    return "./cryptwake-home";
}

bool Preferences::open(const std::string& homeDir, std::string* error) {
    close();
    PrefsState& s = state();
    std::error_code ec;
    fs::create_directories(homeDir, ec);
    if (!fs::is_directory(homeDir)) {
        if (error) *error = "cannot create the home folder " + homeDir;
        return false;
    }
    const int lockFd = takeLock(homeDir, error);
    if (lockFd < 0) return false;
    s.home = homeDir;
    s.lockFd = lockFd;

    // A temp file is what a crash in the middle of a write leaves: the real file never saw it.
    const std::string tmp = FileOps::tempPathFor(prefsPath());
    if (fs::exists(tmp, ec)) {
        fs::remove(tmp, ec);
        Log::warn("removed " + tmp + ", left by an interrupted write");
    }

    if (std::optional<std::string> text = FileOps::readFile(prefsPath())) {
        bool allStrings = true;
        if (auto values = parsePrefs(*text, &allStrings)) {
            s.values = std::move(*values);
            if (!allStrings) {
                // Keep a copy of the whole file: the values we cannot hold would otherwise vanish
                // with the next write.
                const std::string aside = asidePath(prefsPath(), wallClockSeconds());
                std::string why;
                if (!FileOps::replaceFile(aside, *text, &why)) Log::error(why);
                s.recoveryNotice = prefsPath() + " held values that are not text; the file was copied to " + aside;
                Log::error(s.recoveryNotice);
            }
            std::string why;
            if (!FileOps::replaceFile(backupPath(), *text, &why)) Log::warn("no start-up copy of the preferences: " + why);
        } else {
            // Never overwrite what we cannot read: set it aside, then try the start-up copy.
            const std::string aside = asidePath(prefsPath(), wallClockSeconds());
            fs::rename(prefsPath(), aside, ec);
            std::string why;
            if (ec && !FileOps::replaceFile(aside, *text, &why)) {
                if (error) *error = prefsPath() + " is not readable and cannot be set aside (" + why + "); not touching it";
                close();
                return false;
            }
            s.recoveryNotice = prefsPath() + " is not readable (not a JSON object); it was set aside as " + aside;
            std::optional<std::string> backup = FileOps::readFile(backupPath());
            bool backupAllStrings = true;
            auto backupValues = backup ? parsePrefs(*backup, &backupAllStrings) : std::nullopt;
            if (backupValues) {
                s.values = std::move(*backupValues);
                s.recoveryNotice += "; the copy from the last good start (" + backupPath() + ") is used";
            } else {
                s.recoveryNotice += "; no readable earlier copy, starting empty";
            }
            Log::error(s.recoveryNotice);
        }
    }
    s.open = true;
    return true;
}

void Preferences::close() {
    PrefsState& s = state();
    releaseLock(s);
    s = PrefsState{};
}

bool Preferences::isOpen() { return state().open; }
const std::string& Preferences::homeDir() { return state().home; }
const std::string& Preferences::lastError() { return state().lastError; }
const std::string& Preferences::recoveryNotice() { return state().recoveryNotice; }

std::string Preferences::getString(const std::string& key, const std::string& fallback) {
    auto it = state().values.find(key);
    return it == state().values.end() ? fallback : it->second;
}

bool Preferences::hasKey(const std::string& key) { return state().values.count(key) != 0; }
void Preferences::setString(const std::string& key, const std::string& value) { state().values[key] = value; }
void Preferences::deleteKey(const std::string& key) { state().values.erase(key); }

bool Preferences::flush() {
    PrefsState& s = state();
    std::string data;
    std::string why;
    if (!s.open) {
        why = "cannot write the preferences: they are not open";
    } else {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [k, v] : s.values) out[k] = v;
        try {
            data = out.dump(1);
        } catch (const nlohmann::json::exception& e) {
            why = "cannot write " + prefsPath() + ": a value is not valid UTF-8 (" + e.what() + ")";
        }
    }
    if (why.empty() && FileOps::replaceFile(prefsPath(), data, &why)) {
        if (s.failing) Log::info("preferences written again to " + prefsPath());
        s.failing = false;
        s.lastError.clear();
        return true;
    }
    s.lastError = why;
    if (!s.failing) Log::error(why + " (the previous file is kept; retrying on the next write)");
    s.failing = true;
    return false;
}

} // namespace platform
