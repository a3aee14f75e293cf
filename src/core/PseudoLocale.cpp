/*
 * Turns an English text into a test string in one pass over its bytes, then pads it. The pass and
 * the length count both skip markup through the same helper, so tags are neither accented nor
 * counted towards the padding. Lengths are in code points while positions are in bytes, which is
 * why the UTF-8 helpers are needed.
 */
#include "core/PseudoLocale.h"


namespace {

// One accented look-alike per ASCII letter, as UTF-8.
const char* accented(char c) {
    static const char* lower[] = {"á", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "í", "ĵ", "ķ", "ĺ", "ɱ",
                                  "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž"};
    static const char* upper[] = {"Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ĺ", "Ṁ",
                                  "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
    if (c >= 'a' && c <= 'z') return lower[c - 'a'];
    if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
    return nullptr;
}

// Length of a colour tag or placeholder starting at `at`, or 0.
size_t markupAt(const std::string& s, size_t at) {
    if (s.compare(at, 2, "S%") == 0) return 2;
    if (s.compare(at, 8, "</color>") == 0) return 8;
    if (s.compare(at, 7, "<color=") == 0) {
        // An opening tag without its ">" falls through to 0 and is then handled as ordinary
        // letters.
        const size_t close = s.find('>', at);
        if (close != std::string::npos) return close - at + 1;
    }
    return 0;
}

// In UTF-8 each byte after a character's first has 10 as its top bits, so counting the other bytes
// counts code points.
bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first `count` code points of a UTF-8 text.
std::string prefix(const std::string& text, int count) {
    size_t end = 0;
    for (int n = 0; end < text.size(); ++end) {
        // Stops on the first byte of the code point after the last wanted one, so no character is
        // cut in half.
        if (!isContinuationByte(static_cast<unsigned char>(text[end])) && n++ == count) break;
    }
    return text.substr(0, end);
}

} // namespace

int PseudoLocale::visibleLength(const std::string& text) {
    int n = 0;
    for (size_t i = 0; i < text.size();) {
        if (const size_t m = markupAt(text, i)) {
            i += m;
            continue;
        }
        if (!isContinuationByte(static_cast<unsigned char>(text[i]))) ++n;
        ++i;
    }
    return n;
}

std::string PseudoLocale::transform(const std::string& english) {
    if (english.empty()) return english;
    std::string out = "[";
    for (size_t i = 0; i < english.size();) {
        if (const size_t m = markupAt(english, i)) {
            out.append(english, i, m);
            i += m;
            continue;
        }
        const char* a = accented(english[i]);
        out += a != nullptr ? std::string(a) : std::string(1, english[i]);
        ++i;
    }
    // Filler words, so the longer text wraps the way a longer translation would; the brackets
    // count towards the 40 %.
    static const char* filler[] = {"ļöŕéɱ", "íþšûɱ", "ðöļöŕ", "šíţ", "áɱéţ", "çöñšé", "ķûéţ"};
    const int length = visibleLength(english);
    // Adding 4 before dividing rounds 7/5 of the length up. Ten characters give 14 - 10 - 2 = 2 to
    // fill; five or fewer give nothing.
    int remaining = (length * 7 + 4) / 5 - length - 2;
    for (int w = 0; remaining > 0; ++w) {
        // 22 characters leave 7 to fill: a space and five letters take 6, and the last 1 has no
        // room for another space and letter.
        if (remaining == 1) {
            out += "ļ";
            break;
        }
        const std::string word = prefix(filler[w % 7], remaining - 1);
        out += " " + word;
        remaining -= 1 + visibleLength(word);
    }
    return out + "]";
}
