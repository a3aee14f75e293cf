#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace platform {

/// Which volume setting a source answers to, besides the master volume.
enum class AudioChannel { Effects, Music, Ambience };

/// Decoded sound: mono or stereo float samples at `sampleRate`.
struct AudioClip {
    std::string path;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<float> samples;  // interleaved
    float length() const;        // seconds
    /// Loads "sound/..." from assets: PATH.ogg (Ogg Vorbis), else PATH.wav (PCM 8/16-bit); cached.
    /// None, logged once with the file and the reason, when missing or malformed.
    static std::shared_ptr<AudioClip> load(const std::string& resourcePath);
    /// Forgets the decoded clips no source holds and nothing asked for since the last call (a
    /// scene change calls it): the ambience of a place left long ago is not kept for good.
    static size_t releaseUnused();
    /// Decoded clips held by the cache.
    static size_t cachedClips();
    /// Decodes a whole Ogg Vorbis or WAV file held in memory; false with the reason otherwise.
    static bool decode(const std::string& bytes, AudioClip& into, std::string& why);
};

/// Plays a clip. Works without an audio device: play position advances with the clock, so
/// `isPlaying` ends when the clip does (headless runs and tests).
class AudioSource : public Component {
public:
    const char* typeName() const override { return "AudioSource"; }
    void read(const FieldReader& f) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    AudioChannel channel = AudioChannel::Effects;  // scene field "channel": "effects", "music" or "ambience"
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void setClip(const std::string& resourcePath);
    void play();
    /// Plays `clip` once over whatever is playing, at `volumeScale`.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    void stop();
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip.
    double time() const { return position_; }

    /// One-shot voices still sounding (mixed by the audio device).
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        float volume = 1;
    };
    std::vector<Voice>& oneShots() { return oneShots_; }
    double& playPosition() { return position_; }

    /// Set while an audio device mixes the sources: the mixer then moves the play positions
    /// instead of the clock, so `isPlaying` ends when the sound really has.
    static bool deviceMixing;

private:
    bool playing_ = false;
    double position_ = 0;
    std::vector<Voice> oneShots_;
};

/// Where the ears are; volumes of the mix are global.
class AudioListener : public Component {
public:
    const char* typeName() const override { return "AudioListener"; }
    static float masterVolume;    // 0..1, scales everything
    static float effectsVolume;   // 0..1, the effects channel
    static float musicVolume;     // 0..1, the music channel
    static float ambienceVolume;  // 0..1, the ambience channel
    static bool paused;           // the window lost focus or was minimised
    /// Master times the channel's own volume, each clamped to 0..1.
    static float gainOf(AudioChannel channel);
    /// Every volume back to 1 and not paused (tests, a fresh start).
    static void resetVolumes();
};

/// Mixes `frames` stereo frames of every playing source and its one-shots into `out` (2 * frames
/// floats, overwritten) at `sampleRate`, scaled by the source volume and its channel's gain
/// (`AudioListener::gainOf`), and advances their play positions: a clip that ends stops, a
/// looping one wraps, a muted one advances silently. Loud sums are bent smoothly below full scale
/// rather than clipped. While `AudioListener::paused` it writes silence and advances nothing.
void mixAudio(const std::vector<AudioSource*>& sources, float* out, int frames, int sampleRate);

} // namespace platform
