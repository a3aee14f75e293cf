#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/ReplayFile.h"

/// The fingerprint of the running program (its executable's bytes): a replay made by another
/// build may go its own way, and its message then says so.
std::string buildFingerprint();

/// Records a run: the main loop calls `beforeFrame` once the frame's input is complete and
/// `afterFrame` once the frame ran.
class ReplayRecorder {
public:
    bool start(const std::string& path, const ReplayStart& start, std::string& error);
    bool active() const { return active_; }
    /// A console line typed for the coming frame (it has just run).
    void noteConsole(const std::string& line);
    void beforeFrame(float dt);
    void afterFrame();
    bool finish(std::string& error);
    long steps() const { return writer_.steps(); }

private:
    ReplayWriter writer_;
    ReplayStep step_;
    long second_ = 0;
    bool active_ = false;
};

/// Plays a recorded run back: puts each step's input in place, runs its console lines, and after
/// the frame compares the state with the recorded check.
class ReplayPlayer {
public:
    bool open(const std::string& path, ReplayStart& start, std::string& error);
    /// False when the file has no more steps or cannot be read on (see `finished`).
    bool beforeFrame(float& dt);
    /// False when the state differs from the recording.
    bool afterFrame();
    /// Whether the run ended: matched to the end, diverged, or a fault in the file.
    bool failed() const { return failed_; }
    /// The closing line: every check matched, or where and how the run went its own way.
    const std::string& message() const { return message_; }

private:
    std::string path_;
    ReplayStart start_;
    ReplayReader reader_;
    ReplayStep step_;
    long checks_ = 0;
    bool failed_ = false;
    bool ended_ = false;
    std::string message_;
};
