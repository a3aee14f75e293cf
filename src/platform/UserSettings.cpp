/*
 * Keeps one process-wide table of declared settings and a map of their text values, both behind
 * static functions. A typed value goes through the setting's check, is stored in the form the
 * check returns, is handed to apply, and then the whole map is written out. Declarations must come
 * before load, which can check a value only against a name already declared. Loading applies
 * nothing, so applyAll has to follow it. Nothing here locks, so calls must not overlap between
 * threads.
 */
#include "platform/UserSettings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/FileOps.h"

namespace platform {
namespace {

struct SettingsState {
    std::vector<UserSettings::Setting> settings;
    // A declared name missing here reads as its default and is left out of the file.
    std::map<std::string, std::string> values;  // stored settings, and names not declared
    std::string path;
    bool loadTrouble = false;
};

SettingsState& state() {
    static SettingsState s;
    return s;
}

// The pointer goes into the settings vector, so a later define may leave it dangling; use it at
// once and do not keep it.
UserSettings::Setting* findSetting(const std::string& name) {
    for (UserSettings::Setting& s : state().settings)
        if (s.name == name) return &s;
    return nullptr;
}

std::string lowered(const std::string& s) {
    std::string out = s;
    // A plain char may be negative for bytes above 127, which tolower does not accept, hence the
    // cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// A decimal number and nothing else (no "12x", no "nan").
std::optional<double> parseNumber(const std::string& text) {
    // strtod skips leading blanks by itself, so " 5" has to be refused here; "5 " fails the end
    // test below.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The finite test refuses "inf" and "nan" as well as numbers too large for a double, such as
    // "1e999".
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

/// Short decimal form: 0.7, not 0.700000.
std::string shortNumber(double v) {
    std::ostringstream out;
    // A stream prints six significant digits by default, so 1234567 becomes 1.23457e+06, which
    // parseNumber can read back.
    out << v;
    return out.str();
}

// Moves the file out of the way so that the next save does not replace it. The trouble flag and
// the move happen even when no messages are wanted, and a failed move is reported in the message
// instead of thrown.
void setAside(const std::string& path, std::vector<std::string>* messages, const std::string& why) {
    state().loadTrouble = true;
    const std::string aside = path + ".damaged-" + FileOps::fileStamp(static_cast<double>(std::time(nullptr)));
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (messages == nullptr) return;
    messages->push_back(path + ": " + why + "; the default settings are used" +
                        (ec ? " (the file could not be moved aside: " + ec.message() + ")"
                            : " and the file was kept as " + aside));
}

} // namespace

void UserSettings::define(Setting setting) {
    // Replacing in place keeps the name's position in names(); a value already stored under it
    // stays and is not checked again.
    if (Setting* old = findSetting(setting.name)) {
        *old = std::move(setting);
        return;
    }
    state().settings.push_back(std::move(setting));
}

bool UserSettings::defined(const std::string& name) { return findSetting(name) != nullptr; }

std::vector<std::string> UserSettings::names() {
    std::vector<std::string> out;
    for (const Setting& s : state().settings) out.push_back(s.name);
    return out;
}

const UserSettings::Setting* UserSettings::find(const std::string& name) { return findSetting(name); }

std::string UserSettings::get(const std::string& name) {
    const Setting* s = findSetting(name);
    if (s == nullptr) return "";
    // A setting kept elsewhere is asked each time; the map is not consulted for it.
    if (s->read) return s->read();
    auto it = state().values.find(name);
    return it == state().values.end() ? s->defaultValue : it->second;
}

bool UserSettings::set(const std::string& name, const std::string& typed, std::string* error) {
    Setting* s = findSetting(name);
    if (s == nullptr) {
        if (error) *error = "no setting '" + name + "' (set lists them)";
        return false;
    }
    const std::optional<std::string> value = s->check ? s->check(typed) : std::optional<std::string>(typed);
    if (!value) {
        if (error) *error = name + ": '" + typed + "' is not a value it takes (" + s->help + ")";
        return false;
    }
    // Stored before apply runs, so a get from inside the callback already returns the new value.
    if (!s->read) state().values[name] = *value;
    if (s->apply) s->apply(*value);
    // With no path, as before a load or after an unreadable file, the value lives in memory only.
    if (!s->read && !state().path.empty()) {
        std::string why;
        if (!save(&why) && error) *error = why;
    }
    return true;
}

void UserSettings::applyAll(const std::vector<std::string>& except) {
    for (const Setting& s : state().settings) {
        // Settings without a stored value are applied too, with their default, because get falls
        // back to it. An apply callback must not call define, which could reallocate the vector
        // being walked.
        if (!s.apply || s.read || std::find(except.begin(), except.end(), s.name) != except.end()) continue;
        s.apply(get(s.name));
    }
}

bool UserSettings::takeLoadTrouble() {
    const bool trouble = state().loadTrouble;
    state().loadTrouble = false;
    return trouble;
}

std::string UserSettings::defaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The variable must be absolute to count; a relative one would follow the working folder.
    if (config != nullptr && config[0] == '/') return std::string(config) + "/cryptwake/settings.json";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/.config/cryptwake/settings.json";
}

void UserSettings::load(const std::string& path, std::vector<std::string>* messages) {
    SettingsState& st = state();
    // Set before the file is looked for, so the first change creates a missing file.
    st.path = path;
    st.values.clear();
    st.loadTrouble = false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    const std::optional<std::string> text = FileOps::readFile(path);
    if (!text) {
        // Not readable is not damaged: leave it for the player to mend, and do not write over it.
        st.loadTrouble = true;
        if (messages) messages->push_back(path + ": cannot be read; the default settings are used and the file is left alone");
        st.path.clear();
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // either, so one test covers both cases.
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) {
        setAside(path, messages, "not a JSON object");
        return;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (!it.value().is_string()) {
            setAside(path, messages, "the value of \"" + it.key() + "\" is not a text");
            // One wrong type rejects the whole file: with {"a":"1","b":2}, "a" is already stored
            // when "b" fails, and must go too.
            st.values.clear();
            return;
        }
        const std::string typed = it.value().get<std::string>();
        const Setting* s = findSetting(it.key());
        if (s == nullptr) {
            st.values[it.key()] = typed;  // a newer build's setting: kept as it is
            continue;
        }
        // Text in the file for a setting kept elsewhere is ignored, and is gone after the next
        // save.
        if (s->read) continue;
        const std::optional<std::string> value = s->check ? s->check(typed) : std::optional<std::string>(typed);
        if (!value) {
            st.loadTrouble = true;
            if (messages) {
                messages->push_back(path + ": " + it.key() + " '" + typed + "' is not a value it takes; " +
                                    s->defaultValue + " is used");
            }
            // Nothing is stored, so get returns the default and the next save drops the refused
            // text.
            continue;
        }
        st.values[it.key()] = *value;
    }
}

bool UserSettings::save(std::string* error) {
    SettingsState& st = state();
    if (st.path.empty()) {
        if (error) *error = "settings: no settings file in use";
        return false;
    }
    nlohmann::json out = nlohmann::json::object();
    // The map is sorted by name and includes undeclared names, so those survive the rewrite.
    for (const auto& [name, value] : st.values) out[name] = value;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(st.path).parent_path(), ec);
    return FileOps::replaceFile(st.path, out.dump(2) + "\n", error);
}

const std::string& UserSettings::path() { return state().path; }

void UserSettings::reset() { state() = SettingsState{}; }

// Both bounds are allowed. With 0 to 1, "0.70" is stored as "0.7" and "1.5" is refused.
UserSettings::Check UserSettings::number(double min, double max) {
    return [min, max](const std::string& typed) -> std::optional<std::string> {
        const std::optional<double> v = parseNumber(typed);
        if (!v || *v < min || *v > max) return std::nullopt;
        return shortNumber(*v);
    };
}

UserSettings::Check UserSettings::wholeNumber(int min, int max) {
    return [min, max](const std::string& typed) -> std::optional<std::string> {
        const std::optional<double> v = parseNumber(typed);
        // "3.0" passes and is stored as "3", while "2.5" is refused. The range test also keeps the
        // cast below within int.
        if (!v || *v != std::floor(*v) || *v < min || *v > max) return std::nullopt;
        return std::to_string(static_cast<int>(*v));
    };
}

UserSettings::Check UserSettings::oneOf(std::vector<std::string> values) {
    return [values](const std::string& typed) -> std::optional<std::string> {
        // Letter case is ignored in matching, but the list's own spelling is what gets stored.
        for (const std::string& v : values)
            if (lowered(v) == lowered(typed)) return v;
        return std::nullopt;
    };
}

UserSettings::Check UserSettings::onOff() {
    return [](const std::string& typed) -> std::optional<std::string> {
        const std::string t = lowered(typed);
        if (t == "on" || t == "1" || t == "true" || t == "yes") return std::string("on");
        if (t == "off" || t == "0" || t == "false" || t == "no") return std::string("off");
        return std::nullopt;
    };
}

} // namespace platform
