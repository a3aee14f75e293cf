#pragma once
#include <string>

/// The test language: every text as English, its letters accented and lengthened by about 40 %,
/// inside brackets, so a label that cuts or spills its text shows at a glance. Colour tags, the
/// "S%" placeholder and line breaks pass through untouched.
class PseudoLocale {
public:
    static std::string transform(const std::string& english);
    /// Characters a player sees: code points outside tags and placeholders.
    static int visibleLength(const std::string& text);
};
