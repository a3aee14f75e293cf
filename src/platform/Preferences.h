#pragma once
#include <map>
#include <string>
#include <vector>

namespace platform {

/// The preferences store: strings by key, kept in one file (prefs.json) in the home folder and
/// written whole or not at all on `flush` (temp file, fdatasync, rename over the old file, sync of
/// the folder, all through FileOps).
///
/// What it guarantees:
/// - One running copy per home folder: `open` locks the folder itself (which cannot be deleted
///   from under the game as a lock file can) and prefs.lock (which older builds look at), and
///   refuses when another process holds either.
/// - A temp file left by a crash is ignored and removed by `open`.
/// - A prefs.json that is there but cannot be opened or read (permissions, a disk error, a folder
///   in its place) is never taken for a missing one: `open` refuses, naming the file and why, and
///   touches nothing.
/// - A prefs.json that is not a JSON object is never overwritten: `open` moves it aside (its own
///   file, named with the time). Then, as when prefs.json is missing, the newest readable earlier
///   copy (the start-up copies prefs.json.bak, .bak.2, .bak.3 and the files set aside) is used and
///   written as prefs.json at once, and `recoveryNotice` names it.
/// - The start-up copies are refreshed only by `keepGoodCopy`, which the profile store calls once
///   the profile inside has been checked, and keep three generations.
/// - A failed `flush` leaves the previous file in place and reports false.
class Preferences {
public:
    /// Opens (and creates) the store in `homeDir`. False, with `error` set, when it cannot be
    /// used: the folder cannot be made, another copy of the game holds its lock, or prefs.json is
    /// there but cannot be read.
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

    /// A readable earlier copy of the preferences found by `open`: a start-up copy or a file set aside.
    struct Copy {
        std::string path;
        std::map<std::string, std::string> values;
    };
    /// The readable earlier copies, newest first (the one `open` recovered from included).
    static const std::vector<Copy>& earlierCopies();
    /// Keeps the values now in memory as the newest start-up copy (prefs.json.bak), the older
    /// ones moving to .bak.2 and .bak.3; nothing when .bak already holds the same. False, with
    /// `error`, when the copy could not be written.
    static bool keepGoodCopy(std::string* error);

    /// Where a file set aside at `seconds` (since the epoch) goes: PATH.unreadable-YYYYMMDD-HHMMSS,
    /// with "-2", "-3" ... added when that name is taken. Shared by every store that sets data aside.
    static std::string asidePath(const std::string& path, double seconds);
};

} // namespace platform
