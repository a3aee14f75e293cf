/*
 * Holds the console lines in memory, mirrors them to a text file and walks them with a cursor. The
 * cursor ranges from 0 to the entry count, and the count itself means no walk is under way.
 * Loading and adding put it back there; a step up from there first stores the line being typed,
 * which stepping down past the newest entry returns.
 */
#include "platform/ConsoleHistory.h"

#include <sstream>

#include "platform/FileOps.h"
#include "platform/Log.h"

namespace platform {

void ConsoleHistory::load(const std::string& path) {
    path_ = path;
    entries_.clear();
    if (const std::optional<std::string> text = FileOps::readFile(path)) {
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.find_first_not_of(" \t\r") != std::string::npos) entries_.push_back(line);
        }
        // Drops from the front: of 203 lines read, the 3 oldest go.
        if (entries_.size() > kMaxEntries) entries_.erase(entries_.begin(), entries_.end() - kMaxEntries);
    }
    cursor_ = entries_.size();
}

void ConsoleHistory::add(const std::string& line) {
    // Submitting ends the walk, even when the line is then not stored.
    cursor_ = entries_.size();
    typed_.clear();
    // A newline in the file would split the line in two on the next run.
    if (line.find_first_not_of(" \t") == std::string::npos || line.find('\n') != std::string::npos) return;
    if (!entries_.empty() && entries_.back() == line) return;
    entries_.push_back(line);
    if (entries_.size() > kMaxEntries) entries_.erase(entries_.begin());
    cursor_ = entries_.size();
    save();
}

std::string ConsoleHistory::previous(const std::string& typed) {
    if (entries_.empty()) return typed;
    if (cursor_ == entries_.size()) typed_ = typed;
    if (cursor_ > 0) --cursor_;
    return entries_[cursor_];
}

std::string ConsoleHistory::next() {
    if (cursor_ >= entries_.size()) return typed_;
    ++cursor_;
    return cursor_ == entries_.size() ? typed_ : entries_[cursor_];
}

void ConsoleHistory::save() {
    if (path_.empty()) return;
    std::string text;
    for (const std::string& e : entries_) text += e + "\n";
    std::string error;
    if (!FileOps::replaceFile(path_, text, &error)) {
        // Later failures stay silent, since the flag is not cleared again.
        if (!warned_) Log::warn("console history not kept: " + error);
        warned_ = true;
    }
}

} // namespace platform
