#pragma once
#include <functional>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The player's desktop settings (keys, mouse, video, audio, language): named values kept as
/// text in one file under the user's configuration folder, apart from the profile. Each setting
/// is declared once with its default, a check that turns a typed value into its stored form, and
/// what applies it; setting one applies it at once and writes the file whole (temp file and
/// rename). Some settings live elsewhere (the profile's switches): those give `read` and are not
/// written to the file.
class UserSettings {
public:
    /// The stored form of a typed value, or none when it is not acceptable.
    using Check = std::function<std::optional<std::string>(const std::string& typed)>;
    using Apply = std::function<void(const std::string& value)>;
    using Read = std::function<std::string()>;

    struct Setting {
        std::string name;
        std::string defaultValue;
        std::string help;  // what it does and which values it takes
        Check check;
        Apply apply;
        Read read;  // set for a setting kept elsewhere
    };

    /// Declares a setting (a second declaration of a name replaces the first) with its default value.
    static void define(Setting setting);
    static bool defined(const std::string& name);
    /// Names in the order they were declared.
    static std::vector<std::string> names();
    static const Setting* find(const std::string& name);

    /// The current value ("" for an unknown name).
    static std::string get(const std::string& name);
    /// Checks, stores, applies and (for a stored setting) writes the file. False, with `error`,
    /// for an unknown name or a value the check refuses; a failed write is reported in `error`
    /// but the value stays in use (true).
    static bool set(const std::string& name, const std::string& typed, std::string* error);
    /// Applies every stored value (those named in `except` excepted), as at start-up and after a
    /// scene load.
    static void applyAll(const std::vector<std::string>& except = {});

    /// The settings file: `$XDG_CONFIG_HOME/cryptwake/settings.json`, else ~/.config/cryptwake/.
    static std::string defaultPath();
    /// Reads the file at `path` (and keeps writing there). A missing file means the defaults. A
    /// damaged one (not a JSON object of texts) is moved aside and the defaults are used; a value
    /// a check refuses keeps its default. Each such problem is one line of `messages`, naming
    /// the file. Values of names not declared are kept and written back, so a newer build's
    /// settings survive an older one.
    static void load(const std::string& path, std::vector<std::string>* messages);
    /// True once after a load that found the file damaged or a value refused (the HUD tells the player).
    static bool takeLoadTrouble();
    /// Writes the file now; false, with `error`, when it cannot.
    static bool save(std::string* error);
    static const std::string& path();

    /// Forgets declarations, values and the path (tests).
    static void reset();

    // Checks for the common kinds.
    static Check number(double min, double max);
    static Check wholeNumber(int min, int max);
    static Check oneOf(std::vector<std::string> values);
    static Check onOff();
};

} // namespace platform
