#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace platform {

float AudioListener::masterVolume = 1;
bool AudioListener::paused = false;
bool AudioSource::deviceMixing = false;

float AudioClip::length() const {
    if (channels <= 0 || sampleRate <= 0) return 0;
    return static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate);
}

namespace {

std::uint32_t readU32(const std::string& d, size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, d.data() + at, 4);
    return v;
}
std::uint16_t readU16(const std::string& d, size_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, d.data() + at, 2);
    return v;
}

/// RIFF/WAVE with PCM 8- or 16-bit samples; anything else is refused with a reason.
bool decodeWav(const std::string& d, AudioClip& clip, std::string& why) {
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    int bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= d.size()) {
        const std::string id = d.substr(at, 4);
        const std::uint32_t size = readU32(d, at + 4);
        const size_t body = at + 8;
        if (body + size > d.size()) {
            why = "chunk '" + id + "' runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16 || readU16(d, body) != 1) {
                why = "only uncompressed PCM is supported";
                return false;
            }
            clip.channels = readU16(d, body + 2);
            clip.sampleRate = static_cast<int>(readU32(d, body + 4));
            bits = readU16(d, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || (bits != 8 && bits != 16) || clip.channels < 1 || clip.channels > 2) {
                why = "format must come first and be 8/16-bit mono or stereo";
                return false;
            }
            const size_t count = size / static_cast<size_t>(bits / 8);
            clip.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                if (bits == 16) {
                    std::int16_t s = 0;
                    std::memcpy(&s, d.data() + body + i * 2, 2);
                    clip.samples[i] = static_cast<float>(s) / 32768.0f;
                } else {
                    clip.samples[i] = (static_cast<float>(static_cast<unsigned char>(d[body + i])) - 128.0f) / 128.0f;
                }
            }
            return true;
        }
        at = body + size + (size & 1);
    }
    why = "no data chunk";
    return false;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::string& resourcePath) {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    auto it = cache.find(resourcePath);
    if (it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    const std::optional<std::string> data = Resources::readText(resourcePath, ".wav");
    if (!data) {
        Log::warn("sound " + resourcePath + ".wav not found");
    } else {
        auto decoded = std::make_shared<AudioClip>();
        decoded->path = resourcePath;
        std::string why;
        if (decodeWav(*data, *decoded, why)) {
            clip = decoded;
        } else {
            Log::warn("sound " + resourcePath + ".wav: " + why);
        }
    }
    cache[resourcePath] = clip;  // remember misses too: one message per clip
    return clip;
}

void AudioSource::read(const FieldReader& f) {
    if (f.has("clip")) setClip(f.getString("clip", ""));
    volume = f.getFloat("volume", volume);
    loop = f.getBool("loop", loop);
    playOnAwake = f.getBool("playOnAwake", playOnAwake);
}

void AudioSource::Awake() {
    if (playOnAwake) play();
}

void AudioSource::setClip(const std::string& resourcePath) { clip = resourcePath.empty() ? nullptr : AudioClip::load(resourcePath); }

void AudioSource::play() {
    position_ = 0;
    playing_ = clip != nullptr;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (c) oneShots_.push_back(Voice{c, 0, volumeScale});
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0;
}

void AudioSource::OnDisable() {
    stop();
    oneShots_.clear();
}

void AudioSource::Update() {
    // Without a device the clock drives the play position; the mixer sets it itself when present.
    if (deviceMixing) return;
    const double dt = Time::deltaTime;
    if (playing_ && clip) {
        position_ += dt;
        const double len = clip->length();
        if (position_ >= len) {
            if (loop && len > 0) {
                position_ = std::fmod(position_, len);
            } else {
                playing_ = false;
                position_ = 0;
            }
        }
    }
    for (Voice& v : oneShots_) v.position += dt;
    std::erase_if(oneShots_, [](const Voice& v) { return !v.clip || v.position >= v.clip->length(); });
}

namespace {

/// The clip's sound at `seconds` for one output channel, interpolated between its frames.
float sampleAt(const AudioClip& clip, double seconds, int channel, bool wrap) {
    const size_t frameCount = clip.samples.size() / static_cast<size_t>(clip.channels);
    if (frameCount == 0) return 0;
    const double at = seconds * clip.sampleRate;
    size_t first = static_cast<size_t>(at);
    if (first >= frameCount) return 0;
    size_t second = first + 1;
    if (second >= frameCount) second = wrap ? 0 : first;
    const float mix = static_cast<float>(at - static_cast<double>(first));
    const int c = clip.channels == 2 ? channel : 0;
    const float a = clip.samples[first * clip.channels + c];
    const float b = clip.samples[second * clip.channels + c];
    return a + (b - a) * mix;
}

/// Adds `frames` of `clip` from `position` at `volume` into the stereo buffer; returns the
/// position after them, or a negative value when a clip that does not loop ended on the way.
double addVoice(const AudioClip& clip, double position, float volume, bool loop, float* out, int frames,
                int sampleRate) {
    if (clip.channels <= 0 || clip.sampleRate <= 0) return -1;
    // In double: the float length can lie past the last frame and read as silence.
    const double length = static_cast<double>(clip.samples.size() / static_cast<size_t>(clip.channels)) / clip.sampleRate;
    if (length <= 0) return -1;
    const double step = 1.0 / sampleRate;
    for (int i = 0; i < frames; ++i) {
        if (position >= length) {
            if (!loop) return -1;
            position = std::fmod(position, length);
        }
        if (volume > 0) {
            out[2 * i] += sampleAt(clip, position, 0, loop) * volume;
            out[2 * i + 1] += sampleAt(clip, position, 1, loop) * volume;
        }
        position += step;
    }
    if (position >= length) {
        if (!loop) return -1;
        position = std::fmod(position, length);
    }
    return position;
}

} // namespace

void mixAudio(const std::vector<AudioSource*>& sources, float* out, int frames, int sampleRate) {
    if (out == nullptr || frames <= 0) return;
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    if (AudioListener::paused || sampleRate <= 0) return;
    const float master = std::clamp(AudioListener::masterVolume, 0.0f, 1.0f);
    for (AudioSource* source : sources) {
        if (source == nullptr) continue;
        const float volume = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * master;
        if (source->isPlaying() && source->clip) {
            const double next =
                addVoice(*source->clip, source->playPosition(), volume, source->loop, out, frames, sampleRate);
            if (next < 0) {
                source->stop();
            } else {
                source->playPosition() = next;
            }
        }
        for (AudioSource::Voice& v : source->oneShots()) {
            if (!v.clip) continue;
            v.position = addVoice(*v.clip, v.position, volume * v.volume, false, out, frames, sampleRate);
        }
        std::erase_if(source->oneShots(), [](const AudioSource::Voice& v) { return !v.clip || v.position < 0; });
    }
    // Many loud voices at once: clip rather than wrap around.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace platform
