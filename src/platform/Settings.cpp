/*
 * Keeps one process-wide set of text settings, reached through state(). load() fetches the file's
 * text and hands it to loadText(), which parses and checks it into a local map and replaces the
 * shared state only once everything has passed. Before a successful load the edition is 0 and
 * lookups give the fallback, unless set() has added a value.
 */
#include "platform/Settings.h"

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/Resources.h"

namespace platform {
namespace {

struct SettingsState {
    int edition = 0;
    std::map<std::string, std::string> values;
};

SettingsState& state() {
    static SettingsState s;
    return s;
}

} // namespace

const std::vector<std::string>& Settings::requiredKeys() {
    static const std::vector<std::string> keys = {"profileKeyText",  "profileIV",      "firstNetworkAppId",
                                                  "rewardedVideoAdUnitId", "bannerAdUnitId", "secondNetworkGameId",
                                                  "storePage"};
    return keys;
}

bool Settings::load(int edition, std::string* error) {
    const std::string resource = "settings/edition" + std::to_string(edition);
    std::optional<std::string> text = Resources::readText(resource, ".json");
    if (!text) {
        if (error) *error = Resources::pathOf(resource, ".json") + ": the settings file cannot be read";
        return false;
    }
    return loadText(edition, *text, Resources::pathOf(resource, ".json"), error);
}

bool Settings::loadText(int edition, const std::string& text, const std::string& label, std::string* error) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        if (error) *error = label + ": not a JSON object";
        return false;
    }
    std::map<std::string, std::string> values;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (!it.value().is_string()) {
            if (error) *error = label + ": the value of \"" + it.key() + "\" is not a text";
            return false;
        }
        values[it.key()] = it.value().get<std::string>();
    }
    for (const std::string& key : requiredKeys()) {
        // Only presence is checked: a required key with an empty text passes.
        if (values.count(key) == 0) {
            if (error) *error = label + ": the key \"" + key + "\" is missing";
            return false;
        }
    }
    state().edition = edition;
    // The whole map is replaced, so values put in by set() or by an earlier edition do not carry
    // over.
    state().values = std::move(values);
    return true;
}

int Settings::edition() { return state().edition; }
bool Settings::has(const std::string& key) { return state().values.count(key) != 0; }

std::string Settings::get(const std::string& key, const std::string& fallback) {
    auto it = state().values.find(key);
    return it == state().values.end() ? fallback : it->second;
}

// Adds the key if it is new, and leaves the edition number as it is.
void Settings::set(const std::string& key, const std::string& value) { state().values[key] = value; }
void Settings::clear() { state() = SettingsState{}; }

} // namespace platform
