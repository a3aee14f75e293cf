#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

/// What a run starts from: with the same start and the same steps the game does the same.
struct ReplayStart {
    std::string build;    // fingerprint of the program that recorded
    std::string version;  // its version text
    std::uint64_t seed = 0;
    int edition = 10;
    std::string lang;
    int width = 1280;
    int height = 720;
    double epoch = 0;     // the wall clock at the start
    std::string exec;     // --exec
    std::string prefs;    // prefs.json as the run found it ("" for a new player)
    std::string settings; // the settings file as the run found it ("" for none: the defaults)
};

/// What the input layer holds beside one frame's input, and the screen: the key bindings, the
/// pointer capture the window granted, the device used last (the HUD shows or hides the touch
/// controls by it) and the screen's size (the layout and the look speed follow it). Replayed
/// with the input, so rebinding a key or resizing the window plays back the same.
struct ReplayControls {
    std::array<int, static_cast<size_t>(platform::Action::Count)> bindings{};
    bool captured = false;
    int device = 0;  // platform::InputDevice
    int width = 0;
    int height = 0;
    bool operator==(const ReplayControls&) const = default;
};

/// One frame: its length, the whole input the game saw, the console lines typed before it and,
/// once a second, the state fingerprint after it.
struct ReplayStep {
    float dt = 0;
    platform::InputFrame input;
    ReplayControls controls;
    std::vector<std::string> console;
    std::optional<std::uint64_t> hash;
};

/// Writes a replay as text: a header, then one line per step holding only what changed since the
/// step before (exact float bits in hex; the first step holds the controls whole), and a check
/// line each second.
class ReplayWriter {
public:
    /// False, with `error` naming the file, when it cannot be created.
    bool open(const std::string& path, const ReplayStart& start, std::string& error);
    void write(const ReplayStep& step);
    /// Writes the end line and closes; false when the disk refused something on the way.
    bool close(std::string& error);
    long steps() const { return steps_; }

private:
    std::string path_;
    std::ofstream out_;
    platform::InputFrame last_;
    ReplayControls lastControls_;
    long steps_ = 0;
};

/// Reads a replay step by step. Every fault names the file, the line and the step.
class ReplayReader {
public:
    bool open(const std::string& path, ReplayStart& start, std::string& error);
    /// The next step; false at the end (error empty) or on a fault (error set).
    bool next(ReplayStep& step, std::string& error);
    long steps() const { return steps_; }

private:
    bool fail(std::string& error, const std::string& what) const;
    bool readStep(const std::string& line, ReplayStep& step, std::string& error);
    std::string path_;
    std::ifstream in_;
    long line_ = 0;
    long steps_ = 0;
    bool ended_ = false;
    std::string pending_;  // a step line read ahead while looking for its check line
    platform::InputFrame last_;
    ReplayControls lastControls_;
};

/// Spaces, '%' and line breaks as %XX, so a text is one token.
std::string replayEscape(const std::string& text);
/// The reverse; false for a broken %XX.
bool replayUnescape(const std::string& token, std::string& out);
