#include "platform/Preferences.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct PrefsState {
    bool open = false;
    std::string home;
    std::map<std::string, std::string> values;
};

PrefsState& state() {
    static PrefsState s;
    return s;
}

std::string prefsPath() { return state().home + "/prefs.json"; }

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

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
    PrefsState& s = state();
    s = PrefsState{};
    std::error_code ec;
    fs::create_directories(homeDir, ec);
    if (!fs::is_directory(homeDir)) {
        if (error) *error = "cannot create the home folder " + homeDir;
        return false;
    }
    s.home = homeDir;
    std::ifstream in(prefsPath(), std::ios::binary);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
        if (parsed.is_object()) {
            for (auto it = parsed.begin(); it != parsed.end(); ++it) {
                if (it.value().is_string()) s.values[it.key()] = it.value().get<std::string>();
            }
        } else {
            // Never overwrite what we cannot read: set it aside and start empty.
            const std::string aside = prefsPath() + ".unreadable-" + std::to_string(::time(nullptr));
            fs::rename(prefsPath(), aside, ec);
            Log::error(prefsPath() + " is not readable; set aside as " + aside);
        }
    }
    s.open = true;
    return true;
}

void Preferences::close() { state() = PrefsState{}; }
bool Preferences::isOpen() { return state().open; }
const std::string& Preferences::homeDir() { return state().home; }

std::string Preferences::getString(const std::string& key, const std::string& fallback) {
    auto it = state().values.find(key);
    return it == state().values.end() ? fallback : it->second;
}

bool Preferences::hasKey(const std::string& key) { return state().values.count(key) != 0; }
void Preferences::setString(const std::string& key, const std::string& value) { state().values[key] = value; }
void Preferences::deleteKey(const std::string& key) { state().values.erase(key); }

bool Preferences::flush() {
    PrefsState& s = state();
    if (!s.open) return false;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : s.values) out[k] = v;
    const std::string data = out.dump(1);
    const std::string tmp = prefsPath() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::error("cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, data) && ::fdatasync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(tmp.c_str(), prefsPath().c_str()) != 0) {
        Log::error("cannot write " + prefsPath() + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    const int dir = ::open(s.home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace platform
