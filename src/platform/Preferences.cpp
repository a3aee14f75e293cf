#include "platform/Preferences.h"

#include <cerrno>
#include <algorithm>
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
#include <sys/stat.h>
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
    int folderLockFd = -1;
    std::vector<Preferences::Copy> copies;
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
/// The start-up copies, newest first.
constexpr int kGenerations = 3;
std::string generationPath(int n) { return backupPath() + (n == 1 ? "" : "." + std::to_string(n)); }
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

std::string busyMessage(const std::string& home) {
    return "another copy of the game is already running with the home folder " + home +
           " (close it first, or start this one with another --home)";
}

/// Opens `path` with `flags` and takes an exclusive lock on it; -1 with `error` set when another
/// process holds it or it cannot be opened. `what` names it in messages.
int lockExclusive(const std::string& path, int flags, const std::string& what, const std::string& home,
                  std::string* error) {
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open " + what + " " + path + ": " + std::strerror(errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        const std::string why = std::strerror(errno);
        ::close(fd);
        if (error) *error = busy ? busyMessage(home) : "cannot lock " + what + " " + path + ": " + why;
        return -1;
    }
    return fd;
}

/// Takes prefs.lock, which older builds look at.
int takeLock(const std::string& home, std::string* error) {
    return lockExclusive(lockPath(home), O_RDWR | O_CREAT | O_CLOEXEC, "the lock file", home, error);
}

/// Locks the home folder itself: unlike prefs.lock it cannot be deleted while the game runs, so
/// a second copy is refused even then.
int takeFolderLock(const std::string& home, std::string* error) {
    return lockExclusive(home, O_RDONLY | O_DIRECTORY | O_CLOEXEC, "the home folder", home, error);
}

void releaseLock(PrefsState& s) {
    if (s.lockFd >= 0) ::close(s.lockFd);  // closing the descriptor drops the flock
    if (s.folderLockFd >= 0) ::close(s.folderLockFd);
    s.lockFd = -1;
    s.folderLockFd = -1;
}

/// What reading prefs.json found: the text, no file at all, or a file that is there but could
/// not be read (which must never be mistaken for a missing one).
struct ReadResult {
    enum Kind { TEXT, ABSENT, FAILED } kind = ABSENT;
    std::string text;
    std::string why;
};

ReadResult readPrefsFile(const std::string& path) {
    ReadResult r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.kind = errno == ENOENT ? ReadResult::ABSENT : ReadResult::FAILED;
        r.why = std::strerror(errno);
        return r;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        r.kind = ReadResult::FAILED;
        r.why = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a plain file";
        ::close(fd);
        return r;
    }
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.kind = ReadResult::FAILED;
            r.why = std::strerror(errno);
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        r.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.kind = ReadResult::TEXT;
    return r;
}

/// The JSON text of the values; none, with `why`, when a value is not valid UTF-8.
std::optional<std::string> serialise(const std::map<std::string, std::string>& values, std::string* why) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : values) out[k] = v;
    try {
        return out.dump(1);
    } catch (const nlohmann::json::exception& e) {
        *why = std::string("a value is not valid UTF-8 (") + e.what() + ")";
        return std::nullopt;
    }
}

/// The start-up copies and the files set aside that still read as preferences, newest first.
std::vector<Preferences::Copy> findEarlierCopies() {
    std::vector<std::pair<fs::file_time_type, Preferences::Copy>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(state().home, ec)) {
        const std::string name = entry.path().filename().string();
        const bool generation = name == "prefs.json.bak" || name == "prefs.json.bak.2" || name == "prefs.json.bak.3";
        if (!generation && name.rfind("prefs.json.unreadable-", 0) != 0) continue;
        std::optional<std::string> text = FileOps::readFile(entry.path().string());
        bool allStrings = true;
        auto values = text ? parsePrefs(*text, &allStrings) : std::nullopt;
        if (!values) continue;
        found.push_back({entry.last_write_time(ec), Preferences::Copy{entry.path().string(), std::move(*values)}});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Preferences::Copy> copies;
    for (auto& f : found) copies.push_back(std::move(f.second));
    return copies;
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
    const int folderFd = takeFolderLock(homeDir, error);
    if (folderFd < 0) return false;
    const int lockFd = takeLock(homeDir, error);
    if (lockFd < 0) {
        ::close(folderFd);
        return false;
    }
    s.home = homeDir;
    s.lockFd = lockFd;
    s.folderLockFd = folderFd;

    // A temp file is what a crash in the middle of a write leaves: the real file never saw it.
    const std::string tmp = FileOps::tempPathFor(prefsPath());
    if (fs::exists(tmp, ec)) {
        if (fs::remove(tmp, ec)) Log::warn("removed " + tmp + ", left by an interrupted write");
        else Log::error("cannot remove " + tmp + ", left by an interrupted write: " + ec.message());
    }

    const ReadResult read = readPrefsFile(prefsPath());
    if (read.kind == ReadResult::FAILED) {
        // Not "missing": starting a new player here would later be renamed over the old file.
        if (error) {
            *error = prefsPath() + " is there but cannot be read (" + read.why +
                     "); it is left untouched. Fix that (its permissions, the disk) and start again, or start "
                     "with another --home";
        }
        close();
        return false;
    }
    s.copies = findEarlierCopies();
    bool recover = read.kind == ReadResult::ABSENT && !s.copies.empty();
    if (read.kind == ReadResult::TEXT) {
        bool allStrings = true;
        if (auto values = parsePrefs(read.text, &allStrings)) {
            s.values = std::move(*values);
            if (!allStrings) {
                // Keep a copy of the whole file: the values we cannot hold would otherwise vanish
                // with the next write.
                const std::string aside = asidePath(prefsPath(), wallClockSeconds());
                std::string why;
                if (!FileOps::replaceFile(aside, read.text, &why)) Log::error(why);
                s.recoveryNotice = prefsPath() + " held values that are not text; the file was copied to " + aside;
                Log::error(s.recoveryNotice);
            }
        } else {
            // Never overwrite what we cannot read: set it aside, then try the earlier copies.
            const std::string aside = asidePath(prefsPath(), wallClockSeconds());
            fs::rename(prefsPath(), aside, ec);
            std::string why;
            if (ec && !FileOps::replaceFile(aside, read.text, &why)) {
                if (error) *error = prefsPath() + " is not readable and cannot be set aside (" + why + "); not touching it";
                close();
                return false;
            }
            s.recoveryNotice = prefsPath() + " is not readable (not a JSON object); it was set aside as " + aside;
            recover = true;
        }
    }
    if (recover) {
        if (read.kind == ReadResult::ABSENT) s.recoveryNotice = prefsPath() + " is missing";
        if (!s.copies.empty()) {
            s.values = s.copies.front().values;
            s.recoveryNotice += "; the newest readable earlier copy (" + s.copies.front().path + ") is used";
        } else {
            s.recoveryNotice += "; no readable earlier copy, starting empty";
        }
        Log::error(s.recoveryNotice);
        s.open = true;
        // On disk at once: a run that ends before its first save must not leave no file behind.
        if (!s.copies.empty()) flush();
        return true;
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
const std::vector<Preferences::Copy>& Preferences::earlierCopies() { return state().copies; }

bool Preferences::keepGoodCopy(std::string* error) {
    PrefsState& s = state();
    std::string why;
    const std::optional<std::string> data = s.open ? serialise(s.values, &why) : std::nullopt;
    if (!data) {
        if (error) *error = s.open ? "no start-up copy of the preferences: " + why : "the preferences are not open";
        return false;
    }
    if (FileOps::readFile(generationPath(1)) == *data) return true;
    FileOps& ops = FileOps::current();
    std::error_code ec;
    for (int n = kGenerations - 1; n >= 1; --n) {
        if (fs::exists(generationPath(n), ec)) ops.rename(generationPath(n), generationPath(n + 1));
    }
    if (!FileOps::replaceFile(generationPath(1), *data, &why)) {
        if (error) *error = "no start-up copy of the preferences: " + why;
        return false;
    }
    return true;
}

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
    } else if (std::optional<std::string> text = serialise(s.values, &why)) {
        data = *text;
    } else {
        why = "cannot write " + prefsPath() + ": " + why;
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
