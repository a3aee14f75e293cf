#pragma once
#include <string>
#include <vector>

namespace platform {

/// The game's log: lines go to stderr and, once a file is set, to that file too.
/// Tests capture lines to check the fixed markers ("godown 3", "game over").
class Log {
public:
    static void info(const std::string& line);
    static void warn(const std::string& line);
    static void error(const std::string& line);

    /// Also append every line to this file (created if missing). Empty path: stderr only.
    static void setFile(const std::string& path);
    /// Silence stderr (headless test runs keep only the capture and the file).
    static void setQuiet(bool quiet);

    static void startCapture();
    static void stopCapture();
    static const std::vector<std::string>& captured();
    /// True when a captured line contains `text`.
    static bool sawLine(const std::string& text);
    static void clearCapture();
};

} // namespace platform
