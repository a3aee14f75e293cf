#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::sdl {

/// The sound card: stereo float samples queued from the main thread each frame, mixed from the
/// engine's playing sources (no audio thread of ours, so no locks).
class AudioOut {
public:
    AudioOut() = default;
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    /// Opens the default device (the SDL audio subsystem must be started). False, with the
    /// reason, when there is none; the game then runs silent.
    bool open(std::string* error);
    void close();
    bool isOpen() const { return device_ != 0; }
    /// Tops the device's queue up to the latency it keeps; call once a frame.
    void update();
    int sampleRate() const { return sampleRate_; }

private:
    std::uint32_t device_ = 0;
    int sampleRate_ = 48000;
    std::vector<float> buffer_;
};

} // namespace platform::sdl
