#pragma once
#include <string>

namespace platform {

/// The preferences store: strings by key, kept in one file in the home folder and written
/// atomically on `flush` (temp file, sync, rename over the old file, sync of the folder).
class Preferences {
public:
    /// Opens (and creates) the store in `homeDir`. False, with `error` set, when it cannot be used.
    static bool open(const std::string& homeDir, std::string* error);
    static void close();
    static bool isOpen();
    /// The home folder in use: `--home DIR`, else `$XDG_DATA_HOME/cryptwake`, else ~/.local/share/cryptwake.
    static const std::string& homeDir();
    static std::string defaultHomeDir();

    static std::string getString(const std::string& key, const std::string& fallback = "");
    static bool hasKey(const std::string& key);
    static void setString(const std::string& key, const std::string& value);
    static void deleteKey(const std::string& key);
    /// Writes the store to disk; false (previous file untouched) when the write failed.
    static bool flush();
};

} // namespace platform
