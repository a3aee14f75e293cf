#pragma once
#include <string>

namespace platform {

/// The languages the text table has a column for; anything else is `Other`. `Pseudo` is the
/// test language ("pseudo"): English lengthened and accented, to find texts that do not fit.
enum class SystemLanguage { English, Chinese, ChineseSimplified, ChineseTraditional, Japanese,
                            Russian, Spanish, Portuguese, German, French, Pseudo, Other };

enum class ScreenOrientation { AutoRotation, LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown };

/// What the game may ask of the device: language, screen, orientation, reachability.
class Device {
public:
    /// From `--lang CODE` when given, else from LC_ALL / LC_MESSAGES / LANG ("zh_TW.UTF-8" ...).
    static SystemLanguage language();
    static void setLanguageCode(const std::string& code);
    /// The system's locale: LC_ALL, else LC_MESSAGES, else LANG, else "en".
    static std::string systemLocale();
    /// Maps a locale code ("en", "zh_CN", "zh-Hant", "pt_BR.UTF-8") to a language.
    static SystemLanguage languageFromCode(const std::string& code);

    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int width, int height);

    static ScreenOrientation orientation;
    static bool autorotateToPortrait;
    static bool autorotateToPortraitUpsideDown;
    static bool autorotateToLandscapeLeft;
    static bool autorotateToLandscapeRight;

    /// Desktop builds are always "reachable"; a test may switch it off.
    static bool internetReachable;
};

} // namespace platform
