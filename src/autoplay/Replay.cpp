/*
 * Records a run as one step per frame and plays it back, checking that the game ends up in the
 * same state. Each step holds the frame time, input, controls and console lines, and the first
 * frame of each new game second also carries a state hash. Both sides need beforeFrame, the game's
 * frame and afterFrame in that order, so that input is taken or restored ahead of the frame and
 * hashes are compared after it.
 */
#include "autoplay/Replay.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "autoplay/StateHash.h"
#include "core/Console.h"
#include "platform/Crypto.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {

long wholeSeconds() { return static_cast<long>(std::floor(platform::Time::time)); }

std::string hexOf(std::uint64_t v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

// Has to cover the same fields as putControls: one that is saved but not put back would let
// playback drift from the recording.
ReplayControls controlsNow() {
    ReplayControls c;
    for (size_t a = 0; a < c.bindings.size(); ++a) c.bindings[a] = platform::Input::binding(static_cast<platform::Action>(a));
    c.captured = platform::Input::pointerCaptured();
    c.device = static_cast<int>(platform::Input::lastDevice());
    c.width = platform::Device::screenWidth();
    c.height = platform::Device::screenHeight();
    return c;
}

void putControls(const ReplayControls& c) {
    for (size_t a = 0; a < c.bindings.size(); ++a) platform::Input::bind(static_cast<platform::Action>(a), c.bindings[a]);
    platform::Input::setPointerCaptured(c.captured);
    platform::Input::noteDevice(static_cast<platform::InputDevice>(c.device));
    platform::Device::setScreenSize(c.width, c.height);
}

} // namespace

// The first 8 digest bytes of the running executable as 16 hex digits, worked out once and kept.
// It is "unknown" when the executable cannot be read.
std::string buildFingerprint() {
    static const std::string fingerprint = [] {
        std::ifstream in("/proc/self/exe", std::ios::binary);
        if (!in) return std::string("unknown");
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string digest = platform::Crypto::sha256(bytes.str());
        std::string hex;
        for (size_t i = 0; i < 8 && i < digest.size(); ++i) {
            char b[3];
            // The cast keeps bytes from 0x80 up from being sign-extended where char is signed;
            // 0xf0 would otherwise print as "ff".
            std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(digest[i]));
            hex += b;
        }
        return hex;
    }();
    return fingerprint;
}

// ---- recording ----

bool ReplayRecorder::start(const std::string& path, const ReplayStart& start, std::string& error) {
    active_ = writer_.open(path, start, error);
    second_ = wholeSeconds();
    if (active_) platform::Log::info("recording the run to " + path + " (seed " + std::to_string(start.seed) + ")");
    return active_;
}

// Lines gather until afterFrame writes them with the current step; they are dropped while nothing
// is being recorded.
void ReplayRecorder::noteConsole(const std::string& line) {
    if (active_) step_.console.push_back(line);
}

void ReplayRecorder::beforeFrame(float dt) {
    if (!active_) return;
    step_.dt = dt;
    step_.input = platform::Input::snapshot();
    step_.controls = controlsNow();
}

void ReplayRecorder::afterFrame() {
    if (!active_) return;
    // `step_` is reused from frame to frame, so an old hash must go or it would be written again.
    step_.hash.reset();
    // Going from 12.98 to 13.01 takes a hash. A frame that jumps several seconds still takes just
    // one.
    if (wholeSeconds() > second_) {
        second_ = wholeSeconds();
        step_.hash = StateHash::now();
    }
    writer_.write(step_);
    step_.console.clear();
}

// Succeeds at once when nothing is being recorded, so a repeated call does no harm.
bool ReplayRecorder::finish(std::string& error) {
    if (!active_) return true;
    active_ = false;
    const bool ok = writer_.close(error);
    if (ok) platform::Log::info("recorded " + std::to_string(writer_.steps()) + " steps");
    return ok;
}

// ---- playing back ----

bool ReplayPlayer::open(const std::string& path, ReplayStart& start, std::string& error) {
    path_ = path;
    if (!reader_.open(path, start, error)) return false;
    start_ = start;
    return true;
}

// False means playback is over: an empty `error` marks the normal end of the file, a filled one
// sets `failed_`.
bool ReplayPlayer::beforeFrame(float& dt) {
    if (ended_) return false;
    std::string error;
    if (!reader_.next(step_, error)) {
        ended_ = true;
        if (!error.empty()) {
            failed_ = true;
            message_ = error;
        } else {
            message_ = "replay " + path_ + ": all " + std::to_string(reader_.steps()) + " steps played, " +
                       std::to_string(checks_) + " checks matched";
        }
        return false;
    }
    platform::Input::restore(step_.input);
    // Controls go back before the console lines run, so a line that changes one of them is not
    // undone by the stored values.
    putControls(step_.controls);
    for (const std::string& line : step_.console) Console::execute(line);
    dt = step_.dt;
    return true;
}

// Steps without a hash pass unchecked. The first mismatch sets `ended_`, so the next beforeFrame
// plays nothing more.
bool ReplayPlayer::afterFrame() {
    if (!step_.hash) return true;
    const std::uint64_t now = StateHash::now();
    if (now == *step_.hash) {
        ++checks_;
        return true;
    }
    ended_ = true;
    failed_ = true;
    const std::string step = std::to_string(reader_.steps());
    std::string why = "replay " + path_ + ": step " + step + " (second " + std::to_string(wholeSeconds()) +
                      ") differs from the recording (check " + hexOf(*step_.hash) + ", now " + hexOf(now) + "; " +
                      StateHash::describe() + ")";
    // Comparing builds tells a changed game apart from a changed file or a run that does not
    // repeat itself.
    if (start_.build != buildFingerprint()) {
        why += "; the file was recorded by another build (" + start_.version + ", build " + start_.build + ", this is " +
               buildFingerprint() + "): the game has changed since, so the run goes its own way from there";
    } else {
        why += "; the same build recorded it, so either the file was changed or the game is not deterministic here";
    }
    message_ = why;
    return false;
}
