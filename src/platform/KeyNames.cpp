/*
 * Translates between scancode numbers and readable key names, in both directions. One table, built
 * on first use and then kept, serves both lookups, and each lookup walks it from the start. Names
 * are compared in folded form, so what name() returns can be fed back to scancode() and gives the
 * same number.
 */
#include "platform/KeyNames.h"

#include <cctype>
#include <vector>

namespace platform {
namespace {

struct Named {
    int scancode;
    const char* name;
};

// The keys a player may bind; the names are the ones the desktop's key list uses.
const std::vector<Named>& table() {
    static const std::vector<Named> list = [] {
        std::vector<Named> t;
        static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // The letters run in alphabetical order from 4, so "A" is 4, "W" (index 22) is 26 and "Z"
        // is 29.
        for (int i = 0; i < 26; ++i) t.push_back({4 + i, letters[i]});
        // "0" stands last because its number follows that of "9": "1" is 30, "9" is 38 and "0" is
        // 39, right before "Return" at 40.
        static const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        for (int i = 0; i < 10; ++i) t.push_back({30 + i, digits[i]});
        // The numbers have gaps, such as 50 and 100 to 223; name() answers "" for those.
        const Named rest[] = {
            {40, "Return"}, {41, "Escape"}, {42, "Backspace"}, {43, "Tab"}, {44, "Space"}, {45, "-"},
            {46, "="}, {47, "["}, {48, "]"}, {49, "\\"}, {51, ";"}, {52, "'"}, {53, "`"}, {54, ","},
            {55, "."}, {56, "/"}, {57, "CapsLock"}, {58, "F1"}, {59, "F2"}, {60, "F3"}, {61, "F4"},
            {62, "F5"}, {63, "F6"}, {64, "F7"}, {65, "F8"}, {66, "F9"}, {67, "F10"}, {68, "F11"},
            {69, "F12"}, {70, "PrintScreen"}, {71, "ScrollLock"}, {72, "Pause"}, {73, "Insert"},
            {74, "Home"}, {75, "PageUp"}, {76, "Delete"}, {77, "End"}, {78, "PageDown"}, {79, "Right"},
            {80, "Left"}, {81, "Down"}, {82, "Up"}, {83, "Numlock"}, {84, "Keypad /"}, {85, "Keypad *"},
            {86, "Keypad -"}, {87, "Keypad +"}, {88, "Keypad Enter"}, {89, "Keypad 1"}, {90, "Keypad 2"},
            {91, "Keypad 3"}, {92, "Keypad 4"}, {93, "Keypad 5"}, {94, "Keypad 6"}, {95, "Keypad 7"},
            {96, "Keypad 8"}, {97, "Keypad 9"}, {98, "Keypad 0"}, {99, "Keypad ."}, {224, "Left Ctrl"},
            {225, "Left Shift"}, {226, "Left Alt"}, {227, "Left GUI"}, {228, "Right Ctrl"},
            {229, "Right Shift"}, {230, "Right Alt"}, {231, "Right GUI"},
        };
        t.insert(t.end(), std::begin(rest), std::end(rest));
        return t;
    }();
    return list;
}

/// Lower case without spaces: "Left Shift", "leftshift" and "LEFT SHIFT" are one name.
std::string folded(const std::string& s) {
    std::string out;
    for (char c : s) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold. Only spaces are dropped, so "Keypad -" becomes "keypad-"
        // and stays distinct from "-".
        if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

std::string KeyNames::name(int scancode) {
    for (const Named& n : table())
        if (n.scancode == scancode) return n.name;
    return "";
}

int KeyNames::scancode(const std::string& name) {
    const std::string wanted = folded(name);
    // A name that is empty or only spaces folds to nothing and is answered without a search.
    if (wanted.empty()) return -1;
    for (const Named& n : table())
        if (folded(n.name) == wanted) return n.scancode;
    return -1;
}

} // namespace platform
