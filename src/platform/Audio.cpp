/*
 * Decodes WAV and Ogg Vorbis files into float samples, caches them by resource path, and mixes
 * playing sources into one interleaved stereo buffer. A source gets its clip through the cache,
 * and play() or playOneShot() only sets up a position; samples are read later, in mixAudio().
 * Positions are kept in seconds and have one driver at a time: Update() moves them by frame time,
 * or, with deviceMixing set, mixAudio() moves them by the frames it produced. The listener's
 * static volumes and pause flag are shared by all sources and read afresh on each mix, so a change
 * is heard from the next buffer on.
 */
#include "platform/Audio.h"

// Declarations only: the decoder itself is Debian's libstb.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/CacheSweep.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace platform {

// These may hold values outside 0..1; gainOf() clamps them when it reads them, not when they are
// set.
float AudioListener::masterVolume = 1;
float AudioListener::effectsVolume = 1;
float AudioListener::musicVolume = 1;
float AudioListener::ambienceVolume = 1;
bool AudioListener::paused = false;

// Effects is the fallback channel, so a channel without its own test here uses the effects volume.
// Each factor is clamped before multiplying, so a master above 1 cannot make up for a low channel:
// master 2 and music 0.4 give 0.4, and master 0.5 with music 0.4 gives 0.2.
float AudioListener::gainOf(AudioChannel channel) {
    float own = effectsVolume;
    if (channel == AudioChannel::Music) own = musicVolume;
    if (channel == AudioChannel::Ambience) own = ambienceVolume;
    return std::clamp(masterVolume, 0.0f, 1.0f) * std::clamp(own, 0.0f, 1.0f);
}

// Leaves AudioSource::deviceMixing alone, as that tells who moves the positions and is not a
// volume.
void AudioListener::resetVolumes() {
    masterVolume = effectsVolume = musicVolume = ambienceVolume = 1;
    paused = false;
}
// While true, Update() does nothing and mixAudio() has to be called for sounds to advance and end.
bool AudioSource::deviceMixing = false;

// Samples are interleaved, so they are divided by channels as well as rate: 88200 samples in
// stereo at 44100 Hz last 1 second. An undecoded clip without channels or rate gives 0 instead of
// dividing by zero.
float AudioClip::length() const {
    if (channels <= 0 || sampleRate <= 0) return 0;
    return static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate);
}

namespace {

// Copies the bytes because a chunk can start at an offset that is not aligned for a 32-bit read.
// There is no bounds check here: the caller makes sure that four bytes remain.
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
    // Walks the chunks from just after the 12-byte header, stepping over ids it does not know.
    // Eight bytes must remain for an id and a size, so a shorter tail ends the walk.
    while (at + 8 <= d.size()) {
        const std::string id = d.substr(at, 4);
        const std::uint32_t size = readU32(d, at + 4);
        const size_t body = at + 8;
        // Checked before the body is read, so the sample loop below can trust the declared size.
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
            // The sample width is needed to decode, so a data chunk ahead of the format is
            // refused. Two channels is the limit because frameAt() reads only mono or stereo.
            if (!haveFormat || (bits != 8 && bits != 16) || clip.channels < 1 || clip.channels > 2) {
                why = "format must come first and be 8/16-bit mono or stereo";
                return false;
            }
            // Counts single samples over both channels, not frames. With 16-bit data an odd last
            // byte is dropped by the division.
            const size_t count = size / static_cast<size_t>(bits / 8);
            clip.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                if (bits == 16) {
                    std::int16_t s = 0;
                    std::memcpy(&s, d.data() + body + i * 2, 2);
                    // Dividing by 32768 maps -32768 to exactly -1, and 16384 to 0.5; the largest
                    // value stays just under 1.
                    clip.samples[i] = static_cast<float>(s) / 32768.0f;
                } else {
                    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128
                    // becomes 0 and 255 about 0.992. Without the cast to unsigned char, bytes
                    // above 127 could read as negative.
                    clip.samples[i] = (static_cast<float>(static_cast<unsigned char>(d[body + i])) - 128.0f) / 128.0f;
                }
            }
            return true;
        }
        // Chunks are padded to an even size, and the pad byte is not counted in the size. A chunk
        // at 36 with size 5 has its body at 44, so the next one starts at 50, not 49.
        at = body + size + (size & 1);
    }
    why = "no data chunk";
    return false;
}

/// Ogg Vorbis, decoded whole: the clips are short, and the mixer wants plain samples.
bool decodeVorbis(const std::string& d, AudioClip& clip, std::string& why) {
    int channels = 0;
    int rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(d.data()),
                                                static_cast<int>(d.size()), &channels, &rate, &pcm);
    // The decoder's buffer is malloc'ed: hand it to free() however we leave.
    const std::unique_ptr<short, decltype(&std::free)> owned(pcm, &std::free);
    // The decoder returns a negative number on failure; a stream with no frames is refused too.
    if (frames <= 0 || pcm == nullptr) {
        why = "not a readable Ogg Vorbis stream";
        return false;
    }
    if (channels < 1 || channels > 2 || rate <= 0) {
        why = "only mono or stereo is supported";
        return false;
    }
    clip.channels = channels;
    clip.sampleRate = rate;
    // The decoder counts frames per channel, so the interleaved buffer holds frames times channels
    // values.
    clip.samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return true;
}

} // namespace

// The type is told from the first bytes, not the file extension. Input shorter than four bytes
// does not match and goes on to the WAV decoder, which refuses it by size. On failure `into` may
// be partly filled, so callers should drop it.
bool AudioClip::decode(const std::string& bytes, AudioClip& into, std::string& why) {
    if (bytes.compare(0, 4, "OggS") == 0) return decodeVorbis(bytes, into, why);
    return decodeWav(bytes, into, why);
}

namespace {

/// A decoded clip (none for a file that is missing or malformed), and whether it was asked for
/// since the last let-go.
struct CachedClip {
    std::shared_ptr<AudioClip> clip;
    bool used = true;
};

std::map<std::string, CachedClip>& clipCache() {
    static std::map<std::string, CachedClip> cache;
    return cache;
}

} // namespace

// Tries .ogg first, then .wav. A hit may return null, as failed loads are cached too and are not
// tried again while their entry stays.
std::shared_ptr<AudioClip> AudioClip::load(const std::string& resourcePath) {
    std::map<std::string, CachedClip>& cache = clipCache();
    auto it = cache.find(resourcePath);
    if (it != cache.end()) {
        it->second.used = true;
        return it->second.clip;
    }
    std::shared_ptr<AudioClip> clip;
    std::string extension = ".ogg";
    std::optional<std::string> data = Resources::readText(resourcePath, extension);
    if (!data) {
        extension = ".wav";
        data = Resources::readText(resourcePath, extension);
    }
    if (!data) {
        Log::warn("sound " + resourcePath + " not found (neither .ogg nor .wav)");
    } else {
        auto decoded = std::make_shared<AudioClip>();
        decoded->path = resourcePath;
        std::string why;
        if (decode(*data, *decoded, why)) {
            // Set only after a successful decode, so a half-filled clip never reaches the cache.
            clip = decoded;
        } else {
            Log::warn("sound " + resourcePath + extension + ": " + why);
        }
    }
    cache[resourcePath] = CachedClip{clip, true};  // remember misses too: one message per clip
    return clip;
}

size_t AudioClip::releaseUnused() {
    // A miss stays (one message per file); a clip a source still holds stays with it.
    return sweepUnused(clipCache(), [](const CachedClip& c) { return c.clip && c.clip.use_count() == 1; });
}

// Counts decoded clips only; remembered misses are left out.
size_t AudioClip::cachedClips() {
    size_t n = 0;
    for (const auto& [path, entry] : clipCache())
        if (entry.clip) ++n;
    return n;
}

// Current values serve as the defaults, so a field that is absent keeps what the source already
// had. An unknown channel name is reported and the channel stays as it was.
void AudioSource::read(const FieldReader& f) {
    if (f.has("clip")) setClip(f.getString("clip", ""));
    volume = f.getFloat("volume", volume);
    const std::string ch = f.getString("channel", "");
    if (ch == "effects") channel = AudioChannel::Effects;
    else if (ch == "music") channel = AudioChannel::Music;
    else if (ch == "ambience") channel = AudioChannel::Ambience;
    else if (!ch.empty()) f.fail("channel should be effects, music or ambience");
    loop = f.getBool("loop", loop);
    playOnAwake = f.getBool("playOnAwake", playOnAwake);
}

void AudioSource::Awake() {
    if (playOnAwake) play();
}

// Changes neither the position nor the playing state; call play() to start the new clip from its
// beginning.
void AudioSource::setClip(const std::string& resourcePath) { clip = resourcePath.empty() ? nullptr : AudioClip::load(resourcePath); }

// Always restarts from the beginning, even when already playing. Without a clip the source stays
// stopped.
void AudioSource::play() {
    position_ = 0;
    playing_ = clip != nullptr;
}

// One-shots run beside the main clip with their own positions, so several can overlap. stop() does
// not end them; OnDisable() does.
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
            // Keeps the overshoot so that a loop stays in time: at 2.2 seconds in a 2-second clip
            // it goes on from 0.2. The length test keeps an empty clip from reaching fmod with 0.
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

/// The clip's frame at `at` (in frames) for both output channels, interpolated between frames.
void frameAt(const AudioClip& clip, double at, size_t frameCount, bool wrap, float& left, float& right) {
    const size_t first = static_cast<size_t>(at);
    if (first >= frameCount) {
        left = right = 0;
        return;
    }
    size_t second = first + 1;
    // The last frame has no successor: a loop blends it into frame 0 so the seam is smooth,
    // otherwise it blends with itself and holds its value.
    if (second >= frameCount) second = wrap ? 0 : first;
    const float mix = static_cast<float>(at - static_cast<double>(first));
    if (clip.channels == 2) {
        const float l0 = clip.samples[first * 2], l1 = clip.samples[second * 2];
        const float r0 = clip.samples[first * 2 + 1], r1 = clip.samples[second * 2 + 1];
        left = l0 + (l1 - l0) * mix;
        right = r0 + (r1 - r0) * mix;
        return;
    }
    const float a = clip.samples[first];
    const float b = clip.samples[second];
    left = right = a + (b - a) * mix;
}

/// Adds `frames` of `clip` from `position` (seconds) at `volume` into the stereo buffer; returns
/// the position after them, or a negative value when a clip that does not loop ended on the way.
double addVoice(const AudioClip& clip, double position, float volume, bool loop, float* out, int frames,
                int sampleRate) {
    if (clip.channels <= 0 || clip.sampleRate <= 0) return -1;
    // The division drops an incomplete last frame, so frameAt() never reads past the samples.
    const size_t frameCount = clip.samples.size() / static_cast<size_t>(clip.channels);
    // Counted in the clip's frames, in double: a float length can lie past the last frame.
    const double length = static_cast<double>(frameCount);
    if (length <= 0) return -1;
    // Clip frames per output frame, which also resamples: a 22050 Hz clip on a 44100 Hz output
    // moves 0.5 a step, so every second output frame falls halfway between two clip frames.
    const double step = static_cast<double>(clip.sampleRate) / sampleRate;
    double at = position * clip.sampleRate;
    for (int i = 0; i < frames; ++i) {
        if (at >= length) {
            if (!loop) return -1;
            at = std::fmod(at, length);
        }
        // Only the summing is skipped at zero volume; the position still advances, so a muted
        // sound keeps its time and ends when it should.
        if (volume > 0) {
            float left = 0, right = 0;
            frameAt(clip, at, frameCount, loop, left, right);
            out[2 * i] += left * volume;
            out[2 * i + 1] += right * volume;
        }
        at += step;
    }
    // Checked again after the last step, so a clip that ends exactly with the buffer is reported
    // now and the returned position lies inside the clip.
    if (at >= length) {
        if (!loop) return -1;
        at = std::fmod(at, length);
    }
    return at / clip.sampleRate;
}

/// Leaves quiet sums alone and bends loud ones smoothly towards full scale, so many voices at
/// once never wrap around or square off into a harsh clip.
float limit(float x) {
    constexpr float knee = 0.8f;
    const float m = std::abs(x);
    if (m <= knee) return x;
    // The curve leaves the knee with slope 1, so there is no kink, and it never passes 1. An input
    // of 1.0 gives over = 1 and comes out at about 0.952.
    const float over = (m - knee) / (1 - knee);
    const float bent = knee + (1 - knee) * std::tanh(over);
    return x < 0 ? -bent : bent;
}

} // namespace

void mixAudio(const std::vector<AudioSource*>& sources, float* out, int frames, int sampleRate) {
    if (out == nullptr || frames <= 0) return;
    // Cleared before the pause test, so a paused mix yields silence rather than old buffer
    // contents. Positions stand still meanwhile.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    if (AudioListener::paused || sampleRate <= 0) return;
    for (AudioSource* source : sources) {
        if (source == nullptr) continue;
        const float gain = AudioListener::gainOf(source->channel);
        const float volume = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * gain;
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
            // A one-shot that ended gets a negative position, which marks it for the erase after
            // this loop.
            v.position = addVoice(*v.clip, v.position, volume * v.volume, false, out, frames, sampleRate);
        }
        std::erase_if(source->oneShots(), [](const AudioSource::Voice& v) { return !v.clip || v.position < 0; });
    }
    // Applied once to the finished sum: limiting each voice alone would still let their total pass
    // full scale.
    for (int i = 0; i < 2 * frames; ++i) out[i] = limit(out[i]);
}

} // namespace platform
