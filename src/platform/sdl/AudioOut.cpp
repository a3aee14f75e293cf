/*
 * Keeps a short stretch of mixed sound queued on an SDL device, adding each frame only what has
 * been played since. Until open succeeds, update does nothing. The shared deviceMixing flag is
 * raised on opening and lowered on closing.
 */
#include "platform/sdl/AudioOut.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Engine.h"

namespace platform::sdl {
namespace {

// Sound queued ahead of the device: a few frames, so a slow frame does not run it dry.
constexpr double kLatencySeconds = 0.07;
constexpr int kChannels = 2;

} // namespace

AudioOut::~AudioOut() { close(); }

bool AudioOut::open(std::string* error) {
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    // Only the rate may differ from the request, so the buffer can rely on stereo floats; the
    // mixer is given the actual rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        if (error != nullptr) *error = SDL_GetError();
        return false;
    }
    sampleRate_ = have.freq;
    AudioSource::deviceMixing = true;
    // SDL opens a device paused, so it must be started.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOut::close() {
    // Makes a second close harmless, such as the destructor's after an explicit one.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    AudioSource::deviceMixing = false;
}

void AudioOut::update() {
    if (device_ == 0) return;
    const int bytesPerFrame = kChannels * static_cast<int>(sizeof(float));
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / bytesPerFrame;
    const int target = static_cast<int>(sampleRate_ * kLatencySeconds);
    // At 48000 Hz the target is 3360 frames; with 2560 still queued, 800 are mixed, which is 1600
    // floats.
    const int frames = target - queued;
    if (frames <= 0) return;
    std::vector<AudioSource*> sources;
    for (AudioSource* s : Engine::findComponents<AudioSource>()) {
        if (s->isActiveAndEnabled()) sources.push_back(s);
    }
    buffer_.resize(static_cast<size_t>(frames) * kChannels);
    mixAudio(sources, buffer_.data(), frames, sampleRate_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

} // namespace platform::sdl
