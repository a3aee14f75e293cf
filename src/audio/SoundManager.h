#pragma once
#include "core/SoundNumbers.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"

/// Plays the game's sounds through a fixed set of sources. This first part owns the music,
/// ambience and boss sources and their stop operations; the numbered effects, fall-off and
/// ambience choice come with the sound work (the clips are not authored yet), so `play` of a
/// number with no clip plays nothing.
class SoundManager : public platform::Component, public SoundNumbers {
public:
    const char* typeName() const override { return "SoundManager"; }
    void read(const platform::FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;

    static SoundManager* inst;

    platform::Ref<platform::AudioSource> BG;       // ambience (looping)
    platform::Ref<platform::AudioSource> BG_MAIN;  // music
    platform::Ref<platform::AudioSource> BOSS;     // looping boss cry

    /// A one-shot effect from `g` (none: no fall-off).
    void play(platform::GameObject* g, int id);
    static void playButton();
    static void playSuccess();
    void stopBG();
    void stopBGMain();
    void stopBoss();
    /// Every 0.1 s from the game root: the volume fall-off of what is playing.
    void update();
};
