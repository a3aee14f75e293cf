#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundItem.h"
#include "core/SoundNumbers.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"

/// Plays every sound of the game through a fixed set of sources that live under the game root:
/// a pool for one-shot effects that fade with distance, the ambience, the music, the player's
/// gun, the boss cry and a ring of footstep sources. Nothing is created while playing: a busy
/// pool drops the new effect.
class SoundManager : public platform::Component, public SoundNumbers {
public:
    const char* typeName() const override { return "SoundManager"; }
    void read(const platform::FieldReader& f) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static SoundManager* inst;

    // Sound numbers come from SoundNumbers; this many have a clip in `sounds`.
    static constexpr int SOUND_COUNT = 46;

    // The ambiences' volume rows (numbers only used to look up volumes).
    static constexpr int VOLUME_ENV_DAY = 100;
    static constexpr int VOLUME_ENV_NIGHT = 101;
    static constexpr int VOLUME_ENV_RAIN = 102;
    static constexpr int VOLUME_ENV_FIGHT = 103;

    // Set in the scene.
    std::vector<std::string> soundPaths;                          // "sounds": the clip of each number
    std::vector<std::shared_ptr<platform::AudioClip>> sounds;     // loaded at start; none where missing
    std::vector<platform::Ref<platform::AudioSource>> source;     // the effect pool
    platform::Ref<platform::AudioSource> BG;                      // ambience (looping)
    std::vector<platform::Ref<platform::AudioSource>> feets;      // the footstep ring
    platform::Ref<platform::AudioSource> BG_MAIN;                 // music
    platform::Ref<platform::AudioSource> GUN;                     // the player's gun
    platform::Ref<platform::AudioSource> BOSS;                    // looping boss cry
    platform::Ref<platform::GameObject> rainObj;                  // the hall's rain, found on each place change

    /// The origin and base volume of what each pooled source (and `BOSS`) plays; no item = no origin.
    struct Faded {
        platform::Ref<platform::AudioSource> source;
        std::optional<SoundItem> item;
    };
    std::vector<Faded> fadeDict;
    int randomTime = 0;      // slow-loop ticks until the next random tomb sound
    int fid = 0;             // index of the last footstep source used
    float bgVolume = 0.5f;   // ambience volume, 0.5 until the first place change
    std::shared_ptr<platform::AudioClip> evnSound;  // the current ambience clip
    std::string evnPath;     // its resource path, for the console and tests

    /// A one-shot effect from `g` (none: no fall-off). Dropped when every pool source is busy.
    void play(platform::GameObject* g, int id);
    static void playButton();
    static void playSuccess();
    /// The player's gun: `id` is the rig index (0 one-handed, 1 rifle, 2 shotgun), `gunId` its model.
    void playGun(int id, int gunId);
    void stopGun();
    /// One footstep clip (resource path) on the next source of the ring; skipped when that one is busy.
    void playFoot(platform::GameObject* g, const std::string& clip);
    void playBoss(platform::GameObject* g);
    void stopBoss();
    void playBG();
    void stopBG();
    /// The story's theme music.
    void playBGMain();
    void stopBGMain();
    /// Ambience, sky and view distance for the place just entered.
    void changeEnv();
    /// Applies the profile's `soundOn`.
    void setSoundOnOff();
    /// Base volume of a sound number: the sound table's row id + 1, 0.5 without one.
    static float getVolume(int id);
    /// Volume of `s` from its item: the base volume falling off with the distance to the player.
    static void setValume(platform::AudioSource& s, std::optional<SoundItem>& item);
    void checkVolumn();
    /// Every 0.1 s from the game root's slow loop: fall-off and the tombs' random sounds.
    void update();

    /// The clip of a sound number, or none.
    std::shared_ptr<platform::AudioClip> clipOf(int id) const;

private:
    void collectSources(const platform::Ref<platform::GameObject>& holder,
                        std::vector<platform::Ref<platform::AudioSource>>& into);
    Faded* fadedOf(const platform::AudioSource* s);
    void setAmbience(const std::string& path, int volumeId);

    platform::Ref<platform::GameObject> poolHolder_;
    platform::Ref<platform::GameObject> feetHolder_;
};
