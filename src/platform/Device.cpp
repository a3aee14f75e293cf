/*
 * Keeps the device settings in one process-wide state and maps locale codes to languages. The
 * language is worked out from the environment on the first request and then remembered, unless a
 * code was set before; setting a code later replaces it. Orientation and reachability are plain
 * static fields that callers read and write directly.
 */
#include "platform/Device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

struct DeviceState {
    bool languageSet = false;
    SystemLanguage language = SystemLanguage::English;
    int width = 1280;
    int height = 720;
};

// Built on first use, so it is ready even when called during another file's static initialisation.
DeviceState& state() {
    static DeviceState s;
    return s;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, hence the unsigned parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

ScreenOrientation Device::orientation = ScreenOrientation::AutoRotation;
bool Device::autorotateToPortrait = true;
bool Device::autorotateToPortraitUpsideDown = true;
bool Device::autorotateToLandscapeLeft = true;
bool Device::autorotateToLandscapeRight = true;
bool Device::internetReachable = true;

SystemLanguage Device::languageFromCode(const std::string& code) {
    // Cuts the encoding: "pt_BR.UTF-8" becomes "pt_br". Without a dot the whole code stays.
    const std::string c = lower(code.substr(0, code.find('.')));
    // The earlier separator wins; a missing one is npos, the largest value, so min ignores it.
    const std::string base = c.substr(0, std::min(c.find('_'), c.find('-')));
    if (base == "zh") {
        const bool traditional = c.find("tw") != std::string::npos || c.find("hk") != std::string::npos ||
                                 c.find("mo") != std::string::npos || c.find("hant") != std::string::npos;
        if (traditional) return SystemLanguage::ChineseTraditional;
        if (c.find("cn") != std::string::npos || c.find("hans") != std::string::npos ||
            c.find("sg") != std::string::npos)
            return SystemLanguage::ChineseSimplified;
        // Plain "zh", with no known region or script, ends here.
        return SystemLanguage::Chinese;
    }
    // "C" and "POSIX" are the names of the default locale, so "C.UTF-8" also gives English.
    if (base == "en" || base == "c" || base == "posix") return SystemLanguage::English;
    if (base == "ja") return SystemLanguage::Japanese;
    if (base == "ru") return SystemLanguage::Russian;
    if (base == "es") return SystemLanguage::Spanish;
    if (base == "pt") return SystemLanguage::Portuguese;
    if (base == "de") return SystemLanguage::German;
    if (base == "fr") return SystemLanguage::French;
    if (base == "pseudo") return SystemLanguage::Pseudo;
    return SystemLanguage::Other;
}

SystemLanguage Device::language() {
    DeviceState& s = state();
    if (!s.languageSet) {
        s.language = languageFromCode(systemLocale());
        s.languageSet = true;
    }
    return s.language;
}

std::string Device::systemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset: with LC_ALL empty and only LANG set to "de_DE", the
        // result is "de_DE".
        if (value != nullptr && *value != '\0') return value;
    }
    return "en";
}

void Device::setLanguageCode(const std::string& code) {
    state().language = languageFromCode(code);
    // Keeps language() from replacing the choice with the system's.
    state().languageSet = true;
}

int Device::screenWidth() { return state().width; }
int Device::screenHeight() { return state().height; }

void Device::setScreenSize(int width, int height) {
    // Sizes below 1 are raised to 1, so neither dimension is ever zero or negative.
    state().width = std::max(1, width);
    state().height = std::max(1, height);
}

} // namespace platform
