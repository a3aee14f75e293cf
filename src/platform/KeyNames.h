#pragma once
#include <string>

namespace platform {

/// Keys by their position on the keyboard (USB HID usage numbers, which the desktop's scancodes
/// use too), so a binding means the same key on every layout.
class KeyNames {
public:
    static constexpr int SCANCODE_COUNT = 512;
    /// "W", "Left Shift", "Keypad 4", ... or "" for a number without a name.
    static std::string name(int scancode);
    /// The scancode of a name (any case, "LeftShift" or "Left Shift"), -1 when none has it.
    static int scancode(const std::string& name);
};

} // namespace platform
