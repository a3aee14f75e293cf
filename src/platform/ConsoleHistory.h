#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

/// The lines typed in the console, newest last, walked with Up and Down and kept across runs in
/// a file of the home folder (one line each). The file is rewritten whole on every new line, so
/// a crash leaves the old history or the new one.
class ConsoleHistory {
public:
    static constexpr std::size_t kMaxEntries = 200;

    /// Reads `path` (a missing file is an empty history) and writes to it from now on.
    void load(const std::string& path);
    /// Adds a submitted line, unless it is blank or the same as the newest one; writes the file.
    void add(const std::string& line);
    /// Up: the entry before the one shown (the newest first). `typed` is the line being typed,
    /// given back when Down walks past the newest entry.
    std::string previous(const std::string& typed);
    /// Down: the entry after the one shown, or the line that was being typed.
    std::string next();
    const std::vector<std::string>& entries() const { return entries_; }

private:
    void save();
    std::vector<std::string> entries_;
    std::string path_;        // "" until loaded: nothing is written
    std::size_t cursor_ = 0;  // index of the entry shown; entries_.size() while not walking
    std::string typed_;
    bool warned_ = false;  // one log line for a history file that cannot be written
};

} // namespace platform
