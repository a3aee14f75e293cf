/*
 * Shows and edits one stored setting, either by stepping through a list or by capturing a key. The
 * stored value in UserSettings is the source: edits are written there, and refresh() reads it back
 * for display. Key rows share the static capturing pointer, so one row at a time waits for a key.
 * rebind() sets it, and that row's Update() takes the next key, clears the pointer and stores the
 * binding. Other key rows refresh in Update() to follow changes in clashes.
 */
#include "ui/SettingRow.h"

#include <cmath>
#include <cstdlib>

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "platform/Input.h"
#include "platform/KeyNames.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UserSettings.h"
#include "ui/PopupManager.h"

SettingRow* SettingRow::capturing = nullptr;
long SettingRow::captureEndedFrame = -1;

namespace {

constexpr const char* BIND_PREFIX = "bind.";
constexpr int TEXT_PRESS_KEY = 2522;
constexpr int TEXT_ALSO = 2523;
constexpr int TEXT_NONE = 2524;
constexpr int TEXT_FIRST_ACTION = 2510;  // forward .. menu follow in action order
const glm::vec4 CLASH_COLOR{1, 0.35f, 0.3f, 1};
const glm::vec4 VALUE_COLOR{1, 1, 1, 1};

std::optional<double> numberOf(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole string must be a finite number: "90" passes, while "", "90x" and "inf" give
    // nullopt.
    if (s.empty() || end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

/// The local word for a stored value, when it has one.
std::string wordFor(const std::string& value) {
    static const std::vector<std::pair<std::string, int>> words = {
        {"on", 1008}, {"off", 1009}, {"captured", 2520}, {"drag", 2521}, {"unlimited", 2535}, {"auto", 2539}};
    for (const auto& [v, id] : words)
        if (v == value) return DEF::getLLStr(id);
    // Values without a local word, such as plain numbers, are shown as stored.
    return value;
}

/// The other action bound to the same key as `action`, Count when none.
platform::Action clashOf(platform::Action action) {
    const int key = platform::Input::binding(action);
    // A negative key means unbound. Without this test two unbound actions would count as sharing a
    // key.
    if (key < 0) return platform::Action::Count;
    // With several clashes the first in action order is reported.
    for (int a = 0; a < static_cast<int>(platform::Action::Count); ++a) {
        const auto other = static_cast<platform::Action>(a);
        if (other != action && platform::Input::binding(other) == key) return other;
    }
    return platform::Action::Count;
}

} // namespace

void SettingRow::read(const platform::FieldReader& f) {
    setting = f.getString("setting", setting);
    values = f.getStrings("values");
    percent = f.getBool("percent", percent);
    f.componentRef("valueText", valueText);
}

const platform::Operations& SettingRow::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"stepUp", Ops::call(&SettingRow::stepUp)},
                         {"stepDown", Ops::call(&SettingRow::stepDown)},
                         {"rebind", Ops::call(&SettingRow::rebind)}};
    return ops;
}

void SettingRow::OnEnable() { refresh(); }

// True when the name starts with the prefix, not when it merely contains it.
bool SettingRow::isKey() const { return setting.rfind(BIND_PREFIX, 0) == 0; }

std::string SettingRow::stepped(const std::vector<std::string>& values, const std::string& current, int delta) {
    if (values.empty()) return current;
    int at = -1;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == current) at = static_cast<int>(i);
    if (at < 0) {
        // A value typed at the console may lie between the steps: start from the nearest.
        const std::optional<double> now = numberOf(current);
        double best = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const std::optional<double> v = numberOf(values[i]);
            if (!now || !v) continue;
            // The strict comparison keeps the earlier entry on a tie. With 60, 75, 90 and current
            // 80, 75 is nearest, so stepping up gives 90 and stepping down 60.
            if (at < 0 || std::fabs(*v - *now) < best) {
                best = std::fabs(*v - *now);
                at = static_cast<int>(i);
            }
        }
        // Nothing could be compared, for instance "auto" against numbers: the first entry is
        // returned and delta is ignored.
        if (at < 0) return values.front();
    }
    const int last = static_cast<int>(values.size()) - 1;
    return values[static_cast<size_t>(std::clamp(at + delta, 0, last))];
}

void SettingRow::step(int delta) {
    SoundManager::playButton();
    std::string error;
    const std::string next = stepped(values, platform::UserSettings::get(setting), delta);
    // A message is reported even when set() returns true.
    if (!platform::UserSettings::set(setting, next, &error) || !error.empty()) {
        platform::Log::warn("settings: " + error);
        if (PopupManager::inst != nullptr && !error.empty()) PopupManager::inst->showRedTips(error);
    }
    // Reads the stored value again, so after a refused change the row shows what is really in
    // force.
    refresh();
}

void SettingRow::rebind() {
    if (!isKey()) return;
    SoundManager::playButton();
    SettingRow* before = capturing;
    capturing = this;
    // The earlier row is redrawn after capturing has moved, since shown() would otherwise still
    // return its prompt.
    if (before != nullptr && before != this) before->refresh();
    refresh();
}

std::string SettingRow::shown() const {
    if (capturing == this) return DEF::getLLStr(TEXT_PRESS_KEY);
    const std::string value = platform::UserSettings::get(setting);
    if (isKey()) {
        if (value == "none" || value.empty()) return DEF::getLLStr(TEXT_NONE);
        // 5 is the length of "bind."; the rest is the action's name.
        const platform::Action action = platform::Input::actionFromName(setting.substr(5));
        const platform::Action clash = clashOf(action);
        if (clash == platform::Action::Count) return value;
        return value + "  " + DEF::getLLStr(TEXT_ALSO, DEF::getLLStr(TEXT_FIRST_ACTION + static_cast<int>(clash)));
    }
    if (percent) {
        // 0.75 is shown as 75% and 0.333 as 33%. A value that is not a number falls through to
        // wordFor.
        if (const std::optional<double> v = numberOf(value)) return std::to_string(std::lround(*v * 100)) + "%";
    }
    return wordFor(value);
}

void SettingRow::refresh() {
    platform::Text* t = valueText.get();
    if (t == nullptr) return;
    t->text = shown();
    // The waiting row shows its prompt in the normal colour, even if its present key clashes.
    const bool clash = isKey() && capturing != this &&
                       clashOf(platform::Input::actionFromName(setting.substr(5))) != platform::Action::Count;
    t->color = clash ? CLASH_COLOR : VALUE_COLOR;
}

void SettingRow::Update() {
    if (capturing != this) {
        // Another row's new key may have made or ended a clash with this one.
        if (isKey()) refresh();
        return;
    }
    const int pressed = platform::Input::scancodePressed();
    if (pressed < 0) return;
    // Cleared before the refresh below, which would otherwise draw the prompt again. Any key ends
    // the wait, Escape included, and the frame is recorded in either case.
    capturing = nullptr;
    captureEndedFrame = platform::Time::frameCount;
    // Escape cancels the wait, except on the menu row, where it can itself be chosen as the key.
    if (pressed != platform::KeyNames::scancode("Escape") || setting == "bind.menu") {
        std::string error;
        if (!platform::UserSettings::set(setting, platform::KeyNames::name(pressed), &error) || !error.empty()) {
            if (PopupManager::inst != nullptr) PopupManager::inst->showRedTips(error);
        }
    }
    refresh();
}
