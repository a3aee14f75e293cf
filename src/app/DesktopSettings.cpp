/*
 * Declares each desktop setting as an entry of UserSettings with a default, a check that refuses
 * or normalises typed text, and an apply that hands the value to the engine, window, input or
 * menu. `install` declares them, loads the stored values, applies those the command line left open
 * and adds the console's `set`. `attach` connects a window, whose own changes then flow back into
 * the settings. The appliers share the window pointer and the field of view kept in this file.
 */
#include "app/DesktopSettings.h"

#include <cstdio>
#include <iostream>

#include "app/Options.h"
#include "core/Console.h"
#include "core/Languages.h"
#include "core/LocalText.h"
#include "input/MouseControl.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/KeyNames.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/UserSettings.h"
#include "profile/StoreManager.h"
#include "ui/MenuPanelView.h"

using platform::UserSettings;

namespace {

// Null when headless or until `attach` gets a window, so each applier that uses it tests it first.
// The pointer is borrowed; nothing here deletes it.
platform::FrontEnd* window = nullptr;
bool followingWindow = false;  // the stored size follows a window the player resized: no resize back

/// What the player did to the window with a key or its edge is kept like a choice on the settings page.
void keepWindowSetting(const std::string& name, const std::string& value) {
    std::string error;
    // `set` can succeed and still fill `error`, when the value was taken but could not be kept.
    // Both cases are logged, since there is no console line to answer.
    if (!UserSettings::set(name, value, &error) || !error.empty()) platform::Log::warn(error);
}

// Held here because a scene may have no camera when the setting changes; applyCamera copies it to
// the main camera then and after each scene load.
float fieldOfView = 60;

// Gives `fallback` for text that is not a finite number, so the appliers need no error path.
float number(const std::string& v, float fallback) {
    const std::optional<float> f = Console::finiteNumber(v);
    return f ? *f : fallback;
}

// Builds an entry without a `read`; profileSetting adds one for the values that live in the
// profile.
UserSettings::Setting setting(const std::string& name, const std::string& value, const std::string& help,
                              UserSettings::Check check, UserSettings::Apply apply) {
    UserSettings::Setting s;
    s.name = name;
    s.defaultValue = value;
    s.help = help;
    s.check = std::move(check);
    s.apply = std::move(apply);
    return s;
}

/// A key by its name, or "none"; the window's own keys are refused.
std::optional<std::string> keyValue(const std::string& typed) {
    if (typed == "none" || typed == "None") return std::string("none");
    const int code = platform::KeyNames::scancode(typed);
    if (code < 0 || platform::Input::reservedKey(code)) return std::nullopt;
    // Returns the name KeyNames has for the code instead of the typed text, so what is kept has
    // one spelling per key.
    return platform::KeyNames::name(code);
}

void applyCamera() {
    // A scene without a main camera is left alone; the stored angle waits for the next one.
    if (platform::Camera* c = platform::Camera::main()) c->fieldOfView = fieldOfView;
}

std::string shortNumber(double v) {
    char text[32];
    // %g drops trailing zeros and keeps six significant digits, so 1.0 becomes "1" and a float 0.3
    // reads "0.3" rather than 0.300000012.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Taken from Languages::all(), so a language added there is accepted by `set language` without a
// change here.
std::vector<std::string> languageChoices() {
    std::vector<std::string> codes{"auto"};
    for (const Languages::Language& l : Languages::all()) codes.push_back(l.code);
    return codes;
}

void applyLanguage(const std::string& value) {
    // For "auto" the language preference stands in for an explicit choice, and the system's locale
    // is handed to `choose` beside it. An explicit code replaces the preference in that call but
    // does not overwrite it.
    const std::string stored = value == "auto" ? platform::Preferences::getString(Languages::PREF_KEY) : value;
    platform::Device::setLanguageCode(Languages::choose("", stored, platform::Device::systemLocale()));
    // The labels are refreshed after the language code is set, or they would show the old
    // language. The menu has labels of its own to redo, if it exists.
    LocalText::refreshAll();
    if (MenuPanelView::inst != nullptr) MenuPanelView::inst->refreshLabels();
}

} // namespace

int DesktopSettings::frameCap(const std::string& value) {
    if (value == "unlimited") return 0;
    const std::optional<int> n = Console::wholeNumber(value);
    // Text that is neither "unlimited" nor a whole number falls back to 55, the default cap of the
    // `fps` setting.
    return n ? *n : 55;
}

// Splits at the first lower-case x, so "1280x720" gives 1280 and 720. Widths from 360 to 7680 and
// heights from 360 to 4320 pass, limits included. The outputs are written only on success, so a
// caller's values survive a refusal.
bool DesktopSettings::parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const std::optional<int> w = Console::wholeNumber(text.substr(0, x));
    const std::optional<int> h = Console::wholeNumber(text.substr(x + 1));
    if (!w || !h || *w < 360 || *h < 360 || *w > 7680 || *h > 4320) return false;
    width = *w;
    height = *h;
    return true;
}

float DesktopSettings::renderScale() {
    const std::string v = UserSettings::get("renderScale");
    // Here 0 stands for automatic, and a stored value that cannot be read as a number counts as
    // automatic too.
    return v == "auto" ? 0 : number(v, 0);
}

void DesktopSettings::declareControls() {
    for (int a = 0; a < static_cast<int>(platform::Action::Count); ++a) {
        const auto action = static_cast<platform::Action>(a);
        // Each action becomes a setting named "bind." plus its action name, with its default key's
        // name as the default value. The lambda copies `action`, because it outlives this loop.
        UserSettings::define(setting(std::string("bind.") + platform::Input::actionName(action),
                                     platform::KeyNames::name(platform::Input::defaultBinding(action)),
                                     "a key by name (W, Up, Left Shift, Keypad 8, ...) or none", keyValue,
                                     [action](const std::string& v) {
                                         // "none" becomes -1, which leaves the action without a
                                         // key.
                                         platform::Input::bind(action, v == "none" ? -1 : platform::KeyNames::scancode(v));
                                     }));
    }
    UserSettings::define(setting("mouseLook", "captured", "captured (the pointer turns the view) or drag",
                                 UserSettings::oneOf({"captured", "drag"}),
                                 [](const std::string& v) { MouseControl::captureLook = v == "captured"; }));
    UserSettings::define(setting("invertY", "off", "on or off", UserSettings::onOff(),
                                 [](const std::string& v) { MouseControl::invertY = v == "on"; }));
}

void DesktopSettings::declareVideo() {
    UserSettings::define(setting("fov", "60", "vertical field of view, 50 to 110 degrees", UserSettings::number(50, 110),
                                 [](const std::string& v) {
                                     fieldOfView = number(v, 60);
                                     applyCamera();
                                 }));
    UserSettings::define(setting("fullscreen", "off", "on or off (F11 and Alt+Enter switch it too)",
                                 UserSettings::onOff(), [](const std::string& v) {
                                     // Without a window the value is still kept and merely not
                                     // applied; the other window settings work the same way.
                                     if (window != nullptr) window->setFullscreen(v == "on");
                                 }));
    UserSettings::define(setting("resolution", "1280x720", "the window's size, WIDTHxHEIGHT, 360x360 or more",
                                 [](const std::string& t) -> std::optional<std::string> {
                                     int w = 0, h = 0;
                                     if (!parseSize(t, w, h)) return std::nullopt;
                                     // Rebuilt from the parsed sides, so what is stored is the
                                     // size as understood and not the text as typed.
                                     return std::to_string(w) + "x" + std::to_string(h);
                                 },
                                 [](const std::string& v) {
                                     int w = 0, h = 0;
                                     // While followingWindow is set the size came from the window
                                     // itself, and setting it again would work against the
                                     // player's drag.
                                     if (window != nullptr && !followingWindow && parseSize(v, w, h)) {
                                         window->setWindowSize(w, h);
                                     }
                                 }));
    UserSettings::define(setting("vsync", "off", "on or off", UserSettings::onOff(), [](const std::string& v) {
        if (window != nullptr) window->setVsync(v == "on");
    }));
    UserSettings::define(setting("fps", "55", "frame-rate cap: 30, 55, 60, 120, 144 or unlimited",
                                 UserSettings::oneOf({"30", "55", "60", "120", "144", "unlimited"}),
                                 [](const std::string& v) { platform::Time::targetFrameRate = frameCap(v); }));
    UserSettings::define(setting("uiScale", "1", "size of the screen's widgets, 0.75 to 2 (as far as the window holds them)",
                                 UserSettings::number(0.75, 2),
                                 [](const std::string& v) { platform::Canvas::uiScale = number(v, 1); }));
    UserSettings::define(setting("brightness", "1", "0.5 (darker) to 1.5 (brighter)", UserSettings::number(0.5, 1.5),
                                 [](const std::string& v) {
                                     if (window != nullptr) window->setBrightness(number(v, 1));
                                 }));
    UserSettings::define(setting("renderScale", "auto", "3D view resolution per side, 0.25 to 1, or auto",
                                 [](const std::string& t) -> std::optional<std::string> {
                                     if (t == "auto") return t;
                                     float scale = 0;
                                     if (!parseRenderScale(t, scale)) return std::nullopt;
                                     return shortNumber(scale);
                                 },
                                 [](const std::string&) {
                                     // Ignores its argument and reads the setting back through
                                     // renderScale(), which turns "auto" into 0. The new value
                                     // must therefore be in UserSettings before this runs.
                                     if (window != nullptr) window->setRenderScale(renderScale());
                                 }));
}

void DesktopSettings::declareAudio() {
    struct Channel {
        const char* name;
        float* volume;
    };
    const Channel channels[] = {{"volume.master", &platform::AudioListener::masterVolume},
                                {"volume.effects", &platform::AudioListener::effectsVolume},
                                {"volume.music", &platform::AudioListener::musicVolume},
                                {"volume.ambience", &platform::AudioListener::ambienceVolume}};
    for (const Channel& c : channels) {
        // The pointer is copied into a local so that the lambda holds the address of the
        // listener's volume. A reference to `c` would dangle once this function returns and the
        // array is gone.
        float* volume = c.volume;
        UserSettings::define(setting(c.name, "1", "0 (silent) to 1", UserSettings::number(0, 1),
                                     [volume](const std::string& v) { *volume = number(v, 1); }));
    }
    UserSettings::define(setting("language", "auto", "auto (the system's) or en, zh, zh_TW, ja, ru, es, pt, de, fr",
                                 UserSettings::oneOf(languageChoices()), applyLanguage));
}

void DesktopSettings::declareProfileSwitches() {
    // The menu's own switches live in the profile; the console reaches them through the menu.
    auto profileSetting = [](const std::string& name, const std::string& value, const std::string& help,
                             UserSettings::Check check, UserSettings::Apply apply, UserSettings::Read read) {
        UserSettings::Setting s = setting(name, value, help, std::move(check), std::move(apply));
        // With `read`, the shown value comes from the profile, so a switch flipped in the menu is
        // seen by the console as well.
        s.read = std::move(read);
        UserSettings::define(std::move(s));
    };
    profileSetting(
        "sensitivity", "0.5", "look sensitivity, 0 to 1 (kept in the profile; other numbers are brought into it)",
        [](const std::string& t) -> std::optional<std::string> {
            // Any finite number passes here; bringing it into range is left to the menu's setter.
            // The `read` below then shows the value the profile really holds, not the typed one.
            if (!Console::finiteNumber(t)) return std::nullopt;
            return t;
        },
        [](const std::string& v) { MenuPanelView::setSensitivity(number(v, 0.5f)); },
        [] { return shortNumber(StoreManager::actorInfo.sens); });
    profileSetting(
        "sound", "on", "on or off: every sound (kept in the profile)", UserSettings::onOff(),
        [](const std::string& v) { MenuPanelView::setSoundOn(v == "on"); },
        [] { return std::string(StoreManager::actorInfo.soundOn ? "on" : "off"); });
    profileSetting(
        "quality", "high", "high or low graphics (kept in the profile)", UserSettings::oneOf({"high", "low"}),
        [](const std::string& v) { MenuPanelView::setQuality(v == "high"); },
        [] { return std::string(StoreManager::actorInfo.qh ? "high" : "low"); });
    profileSetting(
        "manual", "off", "on or off: manual aim (kept in the profile)", UserSettings::onOff(),
        [](const std::string& v) { MenuPanelView::setManual(v == "on"); },
        [] { return std::string(StoreManager::actorInfo.hardCore ? "on" : "off"); });
}

void DesktopSettings::install(platform::FrontEnd* frontEnd, const std::string& path, const Given& given) {
    window = frontEnd;
    fieldOfView = 60;
    // The settings must be declared before the file is loaded, and loaded before applyAll, so that
    // stored values have entries to land in and are what gets applied.
    declareControls();
    declareVideo();
    declareAudio();
    declareProfileSwitches();
    std::vector<std::string> problems;
    UserSettings::load(path, &problems);
    for (const std::string& p : problems) {
        std::cerr << "cryptwake: " << p << "\n";
        platform::Log::warn(p);
    }
    // The command line wins for this run: these settings keep their stored value but are not
    // applied, so a stored "off" cannot undo a full screen asked for at start.
    std::vector<std::string> except;
    if (given.language) except.push_back("language");
    if (given.fullscreen) except.push_back("fullscreen");
    if (given.windowSize) except.push_back("resolution");
    if (given.renderScale) except.push_back("renderScale");
    UserSettings::applyAll(except);
    if (window != nullptr) attach(window);
    // Each scene load brings the root (its frame rate) and may bring a camera.
    platform::Engine::onSceneLoaded([](const std::string&) {
        applyCamera();
        // Read again on each load, so a cap changed during play also holds in the next scene.
        platform::Time::targetFrameRate = frameCap(UserSettings::get("fps"));
    });
    Console::add("set", "set [NAME [VALUE]]",
                 "the settings: all of them, one with its default and values, or a new value (kept at once)",
                 setCommand);
}

// Accepts null, which just leaves the settings without a window. Otherwise the window must outlive
// the pointer kept here, or `reset` must be called first.
void DesktopSettings::attach(platform::FrontEnd* frontEnd) {
    window = frontEnd;
    if (window == nullptr) return;
    // The window opened with the stored size, full screen and 3D scale; the rest follows now.
    window->setVsync(UserSettings::get("vsync") == "on");
    window->setBrightness(number(UserSettings::get("brightness"), 1));
    // Storing the choice runs the setting's apply too, which asks the window for the state it has
    // just entered.
    window->onFullscreenChanged = [](bool on) { keepWindowSetting("fullscreen", on ? "on" : "off"); };
    window->onWindowResized = [](int width, int height) {
        // The flag spans the whole call because the apply runs within it. Dragging the window to
        // 1000x700 stores "1000x700", and the apply sees the flag and leaves the window alone. A
        // side under 360 is refused by parseSize, so that size is just logged and the stored one
        // stays.
        followingWindow = true;
        keepWindowSetting("resolution", std::to_string(width) + "x" + std::to_string(height));
        followingWindow = false;
    };
}

void DesktopSettings::reset() {
    // The window is let go first, so nothing that follows can act on it.
    window = nullptr;
    fieldOfView = 60;
    UserSettings::reset();
    platform::Canvas::uiScale = 1;
    platform::AudioListener::resetVolumes();
    // Puts each action back on its default key, whatever `bind.` settings or later binds did to
    // it.
    for (int a = 0; a < static_cast<int>(platform::Action::Count); ++a) {
        const auto action = static_cast<platform::Action>(a);
        platform::Input::bind(action, platform::Input::defaultBinding(action));
    }
}

// The number of words decides: none lists all settings, one describes that setting, and two or
// more set it.
void DesktopSettings::setCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        for (const std::string& name : UserSettings::names()) Console::print(name + " " + UserSettings::get(name));
        return;
    }
    const UserSettings::Setting* s = UserSettings::find(args[0]);
    if (s == nullptr) {
        Console::print("set: no setting '" + args[0] + "' (set lists them)");
        return;
    }
    if (args.size() == 1) {
        Console::print(s->name + " " + UserSettings::get(s->name) + " (default " + s->defaultValue + "; " + s->help + ")");
        return;
    }
    std::string value = args[1];
    for (size_t i = 2; i < args.size(); ++i) value += " " + args[i];  // "Left Shift"
    std::string error;
    // False means the value was refused and `error` says why. True with a filled `error` means it
    // holds now but was not kept, which the last line reports.
    if (!UserSettings::set(s->name, value, &error)) {
        Console::print("set: " + error);
        return;
    }
    // Reads the value back, so the player sees the normalised form instead of the typed text.
    Console::print(s->name + " " + UserSettings::get(s->name) + (error.empty() ? "" : " (not kept: " + error + ")"));
}
