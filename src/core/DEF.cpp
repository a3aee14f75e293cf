/*
 * Holds shared settings and colours, and the helpers for localised text, colour markup, random
 * draws, list parsing and number formatting. Localised lookups go through getLLStr(id), which
 * settles the language and the fallbacks, so the name and label helpers inherit its rules. Both
 * random functions draw from platform::Random::uniform, and randomList builds on randomInt. The
 * mutable settings defined first are put back by resetShared, which repeats their starting values.
 */
#include "core/DEF.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "core/PseudoLocale.h"
#include "data/DataTableManager.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/UI.h"

// A changed starting value here must be changed in resetShared or clearFlag as well, or a reset
// will bring back the old one.
int DEF::GAME_VERSION = CRYPTWAKE_GAME_VERSION;
float DEF::SHOT_RANGE = 12;
int DEF::MAX_FREE_SHOP_TIME = 180;
const std::string DEF::STR_EMPTY;
bool DEF::ON_TREASURE_INTRO = false;
bool DEF::ON_FORGOT_TEMPLE_INTRO = false;

namespace {
constexpr glm::vec4 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
} // namespace

const glm::vec4 DEF::COLOR_PURPLE = rgb(201, 91, 225);
const glm::vec4 DEF::COLOR_GOLD = rgb(218, 178, 107);
const glm::vec4 DEF::COLOR_BLUE = rgb(75, 150, 223);
const glm::vec4 DEF::COLOR_GREY = rgb(200, 200, 200);
const glm::vec4 DEF::COLOR_ORANGE = rgb(242, 141, 50);
const glm::vec4 DEF::COLOR_DEEP_GREY = rgb(100, 100, 100);
const glm::vec4 DEF::COLOR_PINK = rgb(255, 100, 100);
const glm::vec4 DEF::COLOR_GREEN = rgb(96, 201, 114);
const glm::vec4 DEF::COLOR_WHITE = rgb(219, 209, 187);
const glm::vec4 DEF::COLOR_RED = rgb(255, 88, 88);

glm::vec4 DEF::qualityColor(int q) {
    switch (q) {
        case 0: return COLOR_WHITE;
        case 1: return COLOR_GREEN;
        case 2: return COLOR_BLUE;
        case 3: return COLOR_PURPLE;
        case 4: return COLOR_GOLD;
        case 5: return COLOR_ORANGE;
        default: return {1, 1, 1, 1};
    }
}

// ---- texts ----

namespace {
// Returns a reference into the table row, valid as long as the row is. Plain Chinese shares the
// simplified column.
const std::string& columnFor(const ModelLocal& t) {
    using platform::SystemLanguage;
    switch (platform::Device::language()) {
        // The table has a French column; leaving it unread would show French players English.
        case SystemLanguage::French: return t.fr;
        case SystemLanguage::ChineseTraditional: return t.zh_ft;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return t.zh;
        case SystemLanguage::Japanese: return t.ja;
        case SystemLanguage::Russian: return t.ru;
        case SystemLanguage::Spanish: return t.sp;
        case SystemLanguage::Portuguese: return t.pt;
        case SystemLanguage::German: return t.de;
        default: return t.en;
    }
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    size_t at = 0;
    // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
    // again and the loop ends. `from` must not be empty, since an empty string is found at every
    // position.
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}
} // namespace

// An unknown id gives an empty string, and an empty translation falls back to English. The pseudo
// language is built from the English text and reads no column of its own.
std::string DEF::getLLStr(int id) {
    const ModelLocal* t = DataTableManager::localTable.get(id);
    if (t == nullptr) return STR_EMPTY;
    if (platform::Device::language() == platform::SystemLanguage::Pseudo) return PseudoLocale::transform(t->en);
    const std::string& chosen = columnFor(*t);
    return chosen.empty() ? t->en : chosen;
}

std::string DEF::getLLStrNotNull(int id, const std::string& old) {
    std::string s = getLLStr(id);
    return s.empty() ? old : s;
}

// Puts p0 in place of each "S%" in the text; a text without the marker comes back unchanged.
std::string DEF::getLLStr(int id, const std::string& p0) { return replaceAll(getLLStr(id), "S%", p0); }

// A missing text leaves the label as it was instead of blanking it.
void DEF::getLL(platform::Text& label, int id) {
    const std::string s = getLLStr(id);
    if (!s.empty()) label.text = s;
}

// Differs from qualityColor: qualities 0 and 1 use pure white and pure green, and an unknown
// quality leaves the label's colour alone.
void DEF::setTextColorByQuality(platform::Text& label, int q) {
    switch (q) {
        case 0: label.color = {1, 1, 1, 1}; break;
        case 1: label.color = {0, 1, 0, 1}; break;
        case 2: label.color = COLOR_BLUE; break;
        case 3: label.color = COLOR_PURPLE; break;
        case 4: label.color = COLOR_GOLD; break;
        case 5: label.color = COLOR_ORANGE; break;
        default: break;
    }
}

std::string DEF::getQualityString(const std::string& name, int q) {
    // The same colours as COLOR_WHITE, GREEN, BLUE, PURPLE, GOLD and ORANGE in hexadecimal, e.g.
    // 219, 209, 187 is DBD1BB. A change to one side needs the same change on the other.
    static const char* tags[] = {"<color=#DBD1BB>", "<color=#60C972>", "<color=#4B96DF>",
                                 "<color=#C95BE1>", "<color=#DAB26B>", "<color=#F28D32>"};
    const char* open = (q >= 0 && q <= 5) ? tags[q] : "<color=#FFFFFF>";
    return open + name + "</color>";
}

std::string DEF::getWhiteText(const std::string& t) { return getQualityString(t, 0); }
std::string DEF::getGreenText(const std::string& t) { return getQualityString(t, 1); }
std::string DEF::getGoldText(const std::string& t) { return getQualityString(t, 4); }

namespace {

/// The capital of one code point, where the languages we ship have one.
char32_t upperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, not ÷
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;             // а..я
    // This block lies 0x50 above its capitals, not 0x20: ё U+0451 becomes Ё U+0401.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;             // ѐ..џ, ё among them
    return c;
}

// Writes one to three bytes, so it covers code points up to U+FFFF. Ж U+0416 takes the two-byte
// branch and becomes D0 96.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// Works on UTF-8 bytes without a locale. For é the bytes C3 A9 decode to U+00E9, upperOf gives
// U+00C9, and C3 89 is written. ASCII letters inside markup tags are raised too.
std::string DEF::upperCase(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size();) {
        const auto b = static_cast<unsigned char>(t[i]);
        // Only one- and two-byte letters have a case here; longer sequences (and stray bytes) pass.
        if (b >= 0xC0 && b < 0xE0 && i + 1 < t.size() && (static_cast<unsigned char>(t[i + 1]) & 0xC0) == 0x80) {
            const char32_t c = (static_cast<char32_t>(b & 0x1F) << 6) | (static_cast<unsigned char>(t[i + 1]) & 0x3F);
            appendUtf8(out, upperOf(c));
            i += 2;
            continue;
        }
        // Bytes of longer sequences land here one by one and are copied as they are, so those
        // characters survive whole.
        out += b < 0x80 ? static_cast<char>(upperOf(b)) : t[i];
        ++i;
    }
    return out;
}
std::string DEF::getRedText(const std::string& t) { return "<color=#FF5858>" + t + "</color>"; }

std::string DEF::getGunName(const std::string& name, int q) {
    // Text ids indexed by quality; entry 0 only fills the slot, since quality 0 returns the bare
    // name.
    static const int prefix[] = {0, 1120, 1121, 1122, 1123, 1205};
    if (q < 1 || q > 5) return name;
    return getLLStr(prefix[q]) + " " + name;
}

std::string DEF::getPetName(const std::string& name, int q) {
    if (q < 1 || q > 4) return name;
    // Qualities 1 to 4 map to the text ids 1314 to 1317.
    return getLLStr(1313 + q) + " " + name;
}

// ---- random ----

int DEF::randomInt(float min, float max) {
    // Equal bounds return without drawing, so such a call does not advance the random sequence.
    if (min == max) return static_cast<int>(min);
    const double u = platform::Random::uniform();
    const double v = static_cast<double>(min) + u * (static_cast<double>(max) - static_cast<double>(min));
    // floor keeps ranges below zero even, where a plain cast would pull values towards 0: from -2
    // to 2 a draw of 0.1 gives -1.6 and thus -2.
    int r = static_cast<int>(std::floor(v));
    // Guard the half-open bound against rounding: `max` itself never comes out.
    if (max > min && static_cast<float>(r) >= max) r = static_cast<int>(std::ceil(max)) - 1;
    return r;
}

float DEF::random(float min, float max) {
    // An empty or reversed range gives max and draws nothing.
    if (min >= max) return max;
    return min + static_cast<float>(platform::Random::uniform()) * (max - min);
}

std::vector<int> DEF::randomList(std::vector<int>& list, int size) {
    // Asking for the whole list or more returns a copy in the original order and leaves the
    // caller's list full, unlike the drawing path below.
    if (size >= static_cast<int>(list.size())) return list;
    std::vector<int> drawn;
    for (int i = 0; i < size; ++i) {
        const int at = randomInt(0, static_cast<float>(list.size()));
        drawn.push_back(list[static_cast<size_t>(at)]);
        // Removing the entry from the caller's list prevents a second draw of the same position; a
        // value stored twice can still come out twice.
        list.erase(list.begin() + at);
    }
    return drawn;
}

std::vector<int> DEF::stringToList(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        if (piece.empty()) continue;
        size_t used = 0;
        // stoi skips leading blanks, so "3, 7" parses, but a piece of blanks alone throws.
        const int value = std::stoi(piece, &used);  // throws std::invalid_argument / out_of_range
        // Blanks, tabs and a carriage return may follow the number; anything else, as in "5x", is
        // an error.
        if (used != piece.size() && piece.find_first_not_of(" \t\r", used) != std::string::npos) {
            throw std::invalid_argument("not an integer: '" + piece + "'");
        }
        // Zeros are dropped, so "3,0,7" gives 3 and 7, and positions in the result need not match
        // those in the text.
        if (value != 0) out.push_back(value);
    }
    // A trailing comma leaves an empty last piece, which getline does not report: nothing to add.
    return out;
}

// ---- formatting ----

std::string DEF::formatFloat(double f, int len) {
    char buf[64];
    // Length 2 gives two decimals and 0 a whole number, so 2.5 becomes "2"; other lengths take the
    // one-decimal path below.
    if (len == 2) {
        std::snprintf(buf, sizeof(buf), "%.2f", f);
        return buf;
    }
    if (len == 0) {
        std::snprintf(buf, sizeof(buf), "%.0f", std::nearbyint(f));  // ties to even
        return buf;
    }
    // Cuts after the first decimal instead of rounding, so 2.79 becomes 2.7. Results under 0.1,
    // negative ones included, are shown as 0.1.
    double cut = static_cast<double>(static_cast<long long>(f * 10)) * 0.1;
    if (cut < 0.1) cut = 0.1;
    const double whole = std::round(cut);
    // The tolerance absorbs the binary error of multiplying by 0.1, so 3.04 prints as "3" and not
    // "3.0".
    if (std::fabs(cut - whole) < 1e-9) {
        std::snprintf(buf, sizeof(buf), "%.0f", whole);
    } else {
        std::snprintf(buf, sizeof(buf), "%.1f", cut);
    }
    return buf;
}

// ---- screen points and state ----

bool DEF::IsPointerOverUI(float x, float y) { return !platform::UI::raycastAll({x, y}).empty(); }

// Looks through the whole stack of hits, so the button counts even with another element over it.
// The match is by object name, which must stay "btnFire".
bool DEF::IsPointerFireBtn(float x, float y) {
    for (const platform::GameObject* o : platform::UI::raycastAll({x, y})) {
        if (o->name == "btnFire") return true;
    }
    return false;
}

void DEF::resetShared() {
    GAME_VERSION = CRYPTWAKE_GAME_VERSION;
    MAX_FREE_SHOP_TIME = 180;
    SHOT_RANGE = 12;
    clearFlag();
}

void DEF::clearFlag() {
    ON_TREASURE_INTRO = false;
    ON_FORGOT_TEMPLE_INTRO = false;
}
