#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// One line of the settings page: the value of one setting, stepped through the values the
/// layout lists with the row's arrows, or (for a key) taken from the next key pressed. A key
/// that two actions share is shown in red with the other action's name.
class SettingRow : public platform::Component {
public:
    const char* typeName() const override { return "SettingRow"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void Update() override;

    std::string setting;              // the setting's name, e.g. "fov", "bind.forward"
    std::vector<std::string> values;  // what the arrows step through, in order
    bool percent = false;             // show 0 .. 1 as 0% .. 100%
    platform::Ref<platform::Text> valueText;

    void stepUp() { step(1); }
    void stepDown() { step(-1); }
    /// For a key row: the next key pressed becomes the binding (Escape keeps the old one).
    void rebind();
    void refresh();
    /// The row waiting for a key, if any; the menu key does not close the menu meanwhile.
    static SettingRow* capturing;
    /// The frame the last capture ended (its key must not act again that frame).
    static long captureEndedFrame;

    /// The value `delta` steps from `current` in `values`; a current value not listed steps
    /// from the nearest listed number (or the first entry). Stays at the ends.
    static std::string stepped(const std::vector<std::string>& values, const std::string& current, int delta);
    /// How a value is shown: on/off in words, a percent, a key name with its clash.
    std::string shown() const;

private:
    void step(int delta);
    bool isKey() const;
};
