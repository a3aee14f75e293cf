#pragma once
#include <string>

namespace platform {

/// The preferences store: strings by key, kept in one file (prefs.json) in the home folder and
/// written whole or not at all on `flush` (temp file, fdatasync, rename over the old file, sync of
/// the folder, all through FileOps).
///
/// What it guarantees:
/// - One running copy per home folder: `open` takes an exclusive lock on prefs.lock and refuses
///   when another process holds it.
/// - A temp file left by a crash is ignored and removed by `open`.
/// - A prefs.json that cannot be read is never overwritten: `open` moves it aside (its own file,
///   named with the time), falls back to the copy taken at the last good start (prefs.json.bak)
///   when there is one, and says so in `recoveryNotice`.
/// - A failed `flush` leaves the previous file in place and reports false.
class Preferences {
public:
    /// Opens (and creates) the store in `homeDir`. False, with `error` set, when it cannot be
    /// used: the folder cannot be made, or another copy of the game holds its lock.
    static bool open(const std::string& homeDir, std::string* error);
    /// Forgets the values and releases the lock; nothing is written.
    static void close();
    static bool isOpen();
    /// The home folder in use: `--home DIR`, else `$XDG_DATA_HOME/cryptwake`, else ~/.local/share/cryptwake.
    static const std::string& homeDir();
    static std::string defaultHomeDir();

    static std::string getString(const std::string& key, const std::string& fallback = "");
    static bool hasKey(const std::string& key);
    static void setString(const std::string& key, const std::string& value);
    static void deleteKey(const std::string& key);
    /// Writes the store to disk; false (previous file untouched) when the write failed. A run of
    /// failures is logged once, with `lastError`; the first success after it is logged too.
    static bool flush();
    /// Why the last `flush` failed ("" after a success).
    static const std::string& lastError();
    /// What `open` had to do to a file it could not read ("" when all was well).
    static const std::string& recoveryNotice();

    /// Where a file set aside at `seconds` (since the epoch) goes: PATH.unreadable-YYYYMMDD-HHMMSS,
    /// with "-2", "-3" ... added when that name is taken. Shared by every store that sets data aside.
    static std::string asidePath(const std::string& path, double seconds);
};

} // namespace platform
