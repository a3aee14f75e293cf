/*
 * Tests the sound manager with real engine objects but with clips, volumes and sources made in
 * code. The fixture wires the manager to a player, a camera and its sources, then runs one frame
 * so that it starts. Tests change the shared state the manager reads, such as the sound switches,
 * the level and the time of day, call it directly or through its port, and look at which sources
 * play, with which clip and how loud. That state outlives a test, so it is reset before each one
 * and most of it again afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestSupport.h"
#include "audio/SoundManager.h"
#include "combat/ActorPorts.h"
#include "combat/GameActor.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"

using namespace platform;

namespace {

/// A sound manager built in code: a pool of three, a ring of three footstep sources, one clip a
/// number (each a second long, so a started sound stays busy), and a player at the origin.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        // A fixed seed, because the manager draws random numbers for its countdown and a failure
        // should repeat.
        Random::seed(5);
        Root::resetShared();
        StoreManager::resetShared();
        DataTableManager::clear();
        // Just the sounds whose volume a test checks get a row. The tomb and pick-up sounds have
        // none and play at the default of one half.
        volumeRow(SoundManager::SOUND_ZOMBIE_IDLE, 0.8f);
        volumeRow(SoundManager::SOUND_GUN1, 0.6f);
        volumeRow(SoundManager::SOUND_GUN2, 0.7f);
        volumeRow(SoundManager::SOUND_GUN3, 0.9f);
        volumeRow(SoundManager::SOUND_BOSS_CRY, 1.0f);
        // The four ambiences get 0.1, 0.2, 0.3 and 0.4, all different, so a wrong ambience number
        // shows in the volume.
        for (int id = 100; id <= 103; ++id) volumeRow(id, 0.1f * static_cast<float>(id - 99));
        SceneManager::curLevel = 0;
        SceneManager::mc = nullptr;

        player = Engine::create("Player");
        Root::actor.reset(player->addComponent<GameActor>());
        GameObject* cam = Engine::create("Camera");
        camera = cam->addComponent<Camera>();
        Root::mainCamera.reset(camera);

        GameObject* root = Engine::create("Sound");
        sm = root->addComponent<SoundManager>();
        for (int i = 0; i < 3; ++i) sm->source.emplace_back(Engine::create("fx")->addComponent<AudioSource>());
        for (int i = 0; i < 3; ++i) sm->feets.emplace_back(Engine::create("step")->addComponent<AudioSource>());
        sm->BG.reset(Engine::create("bg")->addComponent<AudioSource>());
        sm->BG_MAIN.reset(Engine::create("music")->addComponent<AudioSource>());
        sm->GUN.reset(Engine::create("gun")->addComponent<AudioSource>());
        sm->BOSS.reset(Engine::create("boss")->addComponent<AudioSource>());
        // Each number gets a clip object of its own, because `playingWith` tells sounds apart by
        // pointer and not by content.
        for (int id = 0; id < SoundManager::SOUND_COUNT; ++id) sm->sounds.push_back(secondLong());
        // Runs after everything is wired, since starting the manager registers the sources it has
        // been given by then.
        Engine::runFrames(1);  // the manager starts: pool and boss registered, countdown drawn
    }
    void TearDown() override {
        DataTableManager::clear();
        SceneManager::curLevel = 0;
        // One test points this at a chapter on its own stack, so it must not stay set.
        SceneManager::mc = nullptr;
        Root::resetShared();
        Engine::shutdown();
    }

    static void volumeRow(int id, float volume) {
        // The same shift by one as in the shipped table: sound 0 is stored under 1.
        const int key = id + 1;
        auto row = std::make_unique<ModelSound>();
        row->id = key;
        row->skills = volume;
        DataTableManager::soundTable.add(key, std::move(row));
    }
    static std::shared_ptr<AudioClip> secondLong() {
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = 1000;
        // 1000 samples at 1000 a second make one second, far longer than the few frames a test
        // runs.
        clip->samples.assign(1000, 0.1f);
        return clip;
    }
    GameObject* originAt(float x) {
        GameObject* o = Engine::create("origin");
        // Placed along x, so with the player at the origin the distance is simply `x`.
        o->transform().setPosition({x, 0, 0});
        return o;
    }
    int busyPool() const {
        int n = 0;
        for (const auto& s : sm->source) n += s->isPlaying() ? 1 : 0;
        return n;
    }
    // Gives the first busy source with this number's clip, or null when the sound was dropped or
    // has ended.
    AudioSource* playingWith(int id) const {
        for (const auto& s : sm->source) {
            if (s->isPlaying() && s->clip == sm->sounds[id]) return s.get();
        }
        return nullptr;
    }

    GameObject* player = nullptr;
    Camera* camera = nullptr;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, EffectsFallOffWithDistanceAndFadeAsThePlayerWalksAway) {
    struct Case {
        float distance;
        float volume;
    };
    // Table volume 0.8: half at 20 units, silent from 40 on.
    const Case cases[] = {{0, 0.8f}, {10, 0.6f}, {20, 0.4f}, {39, 0.02f}, {40, 0}, {60, 0}};
    for (const Case& c : cases) {
        player->transform().setPosition({0, 0, 0});
        // Six cases share a pool of three, and a silent sound takes a source as well, so the pool
        // is freed before each case.
        for (const auto& s : sm->source) s->stop();
        sm->play(originAt(c.distance), SoundManager::SOUND_ZOMBIE_IDLE);
        AudioSource* s = playingWith(SoundManager::SOUND_ZOMBIE_IDLE);
        ASSERT_NE(s, nullptr) << "a silent sound still takes its source, at " << c.distance;
        EXPECT_NEAR(s->volume, c.volume, 1e-5) << c.distance;
    }
    for (const auto& s : sm->source) s->stop();
    sm->play(originAt(0), SoundManager::SOUND_ZOMBIE_IDLE);
    AudioSource* s = playingWith(SoundManager::SOUND_ZOMBIE_IDLE);
    // Now the player moves and the origin stays. 20 units along z halve the volume just as 20
    // along x did.
    player->transform().setPosition({0, 0, 20});
    sm->update();
    EXPECT_NEAR(s->volume, 0.4f, 1e-5) << "the slow loop re-applies the fall-off";
}

TEST_F(SoundManagerTest, ASoundWithNoOriginPlaysAtHalfAndAGoneOriginKeepsItsPlace) {
    sm->play(nullptr, SoundManager::SOUND_ZOMBIE_IDLE);
    // Without an origin the table is not used: the row says 0.8, yet the volume is 0.5.
    EXPECT_FLOAT_EQ(playingWith(SoundManager::SOUND_ZOMBIE_IDLE)->volume, 0.5f);
    for (const auto& s : sm->source) s->stop();
    GameObject* enemy = originAt(30);
    sm->play(enemy, SoundManager::SOUND_ZOMBIE_IDLE);
    AudioSource* cry = playingWith(SoundManager::SOUND_ZOMBIE_IDLE);
    // The frame after this lets the engine finish the removal, so the check below works with an
    // origin that is really gone.
    Engine::destroy(enemy);
    Engine::runFrames(1);
    sm->checkVolumn();
    // 30 units away gives 0.8 * 0.25 = 0.2, worked out from the last known place. Falling back to
    // the rule for no origin would give 0.5.
    EXPECT_NEAR(cry->volume, 0.2f, 1e-5) << "a dying enemy's cry does not jump to the no-origin volume";
}

TEST_F(SoundManagerTest, AFullPoolDropsTheNewEffectAndAFreedSourceIsReused) {
    // Three different numbers fill the pool and can each be found again by their clip.
    const int ids[3] = {SoundManager::SOUND_TOMB_1, SoundManager::SOUND_TOMB_2, SoundManager::SOUND_PICK_UP};
    for (int id : ids) sm->play(nullptr, id);
    ASSERT_EQ(busyPool(), 3);
    sm->play(nullptr, SoundManager::SOUND_ZOMBIE_IDLE);
    EXPECT_EQ(playingWith(SoundManager::SOUND_ZOMBIE_IDLE), nullptr) << "dropped";
    for (int id : ids) EXPECT_NE(playingWith(id), nullptr) << "nothing playing was cut off";
    EXPECT_EQ(sm->source.size(), 3u) << "the pool never grows";
    // Freeing one source is enough: the same call that was dropped above now finds a place.
    playingWith(SoundManager::SOUND_TOMB_2)->stop();
    sm->play(nullptr, SoundManager::SOUND_ZOMBIE_IDLE);
    EXPECT_NE(playingWith(SoundManager::SOUND_ZOMBIE_IDLE), nullptr);
}

TEST_F(SoundManagerTest, TheFootstepRingSkipsAStepWhenTheNextSourceIsStillBusy) {
    const std::string step = "sound/foot/m1";
    // The index moves on before it is used, so the first step takes source 1 and the third takes
    // source 0.
    for (int i = 0; i < 3; ++i) sm->playFoot(player, step);
    for (const auto& s : sm->feets) ASSERT_TRUE(s->isPlaying());
    EXPECT_EQ(sm->fid, 0) << "the ring went 1, 2, 0";
    // The play position tells a skipped step from a restarted one, which would be back at zero.
    const double before = sm->feets[1]->time();
    sm->playFoot(player, step);
    // The index advances on a skipped step too, so the next step tries source 2 and not the busy
    // source 1 again.
    EXPECT_EQ(sm->fid, 1);
    EXPECT_DOUBLE_EQ(sm->feets[1]->time(), before) << "skipped, not restarted";
    sm->feets[2]->stop();
    sm->playFoot(player, step);
    EXPECT_TRUE(sm->feets[2]->isPlaying());
    ASSERT_TRUE(sm->feets[2]->clip);
    EXPECT_GT(sm->feets[2]->clip->length(), 0.1f) << "the shipped clip was loaded";
}

TEST_F(SoundManagerTest, TheGunLoopsOnlyForTheRifleAndTheRotaryGunsHaveTheirOwnClip) {
    struct Case {
        int rig, gunId;
        bool loops;
        int clip;
    };
    // Looping follows the rig: rig 1 loops, 0 and 2 do not. The clip follows the rig as well,
    // except that guns 251 and 252 have the rotary clip; 253 marks the upper end of that exception
    // and is back to the rig's own.
    const Case cases[] = {
        {0, 101, false, SoundManager::SOUND_GUN1},       {1, 201, true, SoundManager::SOUND_GUN2},
        {2, 301, false, SoundManager::SOUND_GUN3},       {1, 251, true, SoundManager::SOUND_GATLING_GUN},
        {1, 252, true, SoundManager::SOUND_GATLING_GUN}, {1, 253, true, SoundManager::SOUND_GUN2},
    };
    for (const Case& c : cases) {
        sm->playGun(c.rig, c.gunId);
        EXPECT_TRUE(sm->GUN->isPlaying()) << c.gunId;
        EXPECT_EQ(sm->GUN->loop, c.loops) << c.gunId;
        EXPECT_EQ(sm->GUN->clip, sm->sounds[c.clip]) << c.gunId;
        // The volume goes by rig and not by clip, so gun 251 is as loud as the other guns of rig
        // 1.
        EXPECT_FLOAT_EQ(sm->GUN->volume, SoundManager::getVolume(c.rig)) << c.gunId;
        sm->stopGun();
        EXPECT_FALSE(sm->GUN->isPlaying());
    }
}

TEST_F(SoundManagerTest, TheBossCryLoopsWithFallOffOnlyWhileTheBossMusicSwitchIsOn) {
    sm->playBoss(originAt(20));
    ASSERT_TRUE(sm->BOSS->isPlaying());
    EXPECT_TRUE(sm->BOSS->loop);
    EXPECT_EQ(sm->BOSS->clip, sm->sounds[SoundManager::SOUND_BOSS_CRY]);
    // The boss row is 1.0 and 20 units halve it.
    EXPECT_NEAR(sm->BOSS->volume, 0.5f, 1e-5);
    // `pb` guards both directions. A cry that is already playing runs on while it is off, so it
    // has to be stopped before the switch is turned.
    StoreManager::actorInfo.pb = false;
    sm->stopBoss();
    EXPECT_TRUE(sm->BOSS->isPlaying()) << "with the switch off, stopBoss leaves it alone";
    StoreManager::actorInfo.pb = true;
    sm->stopBoss();
    EXPECT_FALSE(sm->BOSS->isPlaying());
    StoreManager::actorInfo.pb = false;
    // Refused although the player stands right at the origin, so it is the switch that keeps it
    // quiet, not the distance.
    sm->playBoss(originAt(0));
    EXPECT_FALSE(sm->BOSS->isPlaying());
}

TEST_F(SoundManagerTest, ThePlaceChangeSetsAmbienceSkyViewDistanceAndRain) {
    GameObject* rain = Engine::create("Rain");
    ModelChapter chapter;
    struct Case {
        int curLevel, black;
        double dayTime, rainTime;
        bool sky;
        float view;
        const char* ambience;
        int volumeId;
        bool raining;
    };
    // In a level the ambience is "mainBG" and `black` picks the view: 2 gives sky and 65 units, 3
    // gives 25 and 1 gives 20, both without sky. A rain time of 500 brings no rain there. In the
    // hall the view is 45, day lasts up to 999 and night starts at 1000. Rain starts at 400 and
    // replaces the bird or night sound, but the sky still goes by the time of day.
    const Case cases[] = {
        {3, 2, 0, 0, true, 65, "sound/env/mainBG", 103, false},
        {3, 3, 0, 500, false, 25, "sound/env/mainBG", 103, false},
        {3, 1, 0, 0, false, 20, "sound/env/mainBG", 103, false},
        {0, 0, 0, 0, true, 45, "sound/env/bird", 100, false},
        {0, 0, 999, 399, true, 45, "sound/env/bird", 100, false},
        {0, 0, 1000, 0, false, 45, "sound/env/night", 101, false},
        {0, 0, 999, 400, true, 45, "sound/env/rain", 102, true},  // rain by day: the sky stays
        {0, 0, 1400, 599, false, 45, "sound/env/rain", 102, true},
    };
    for (const Case& c : cases) {
        SceneManager::curLevel = c.curLevel;
        chapter.black = c.black;
        SceneManager::mc = &chapter;
        StoreManager::actorInfo.dayTime = c.dayTime;
        StoreManager::actorInfo.rainTime = c.rainTime;
        // The rain object starts in the opposite state, so the check below passes only if
        // `changeEnv` really switched it.
        rain->setActive(!c.raining);
        sm->changeEnv();
        const std::string label = std::string(c.ambience) + " black " + std::to_string(c.black);
        EXPECT_EQ(camera->clearFlags == CameraClear::Sky, c.sky) << label;
        EXPECT_FLOAT_EQ(camera->farClipPlane, c.view) << label;
        EXPECT_EQ(sm->evnPath, c.ambience) << label;
        EXPECT_FLOAT_EQ(sm->bgVolume, SoundManager::getVolume(c.volumeId)) << label;
        EXPECT_EQ(rain->activeSelf(), c.raining) << label;
        EXPECT_TRUE(sm->BG->isPlaying() && sm->BG->loop) << label;
        // The source gets the table volume in full: an ambience has no place in the world, so
        // nothing falls off.
        EXPECT_FLOAT_EQ(sm->BG->volume, sm->bgVolume) << label;
        ASSERT_TRUE(sm->BG->clip) << label << ": the shipped ambience decodes";
    }
}

TEST_F(SoundManagerTest, TombSoundsComeOnlyInFightLevelsWhenTheCountdownRunsOut) {
    // The first countdown is drawn when the manager starts, from 500 up to but not including 2000.
    EXPECT_GE(sm->randomTime, 500);
    EXPECT_LT(sm->randomTime, 2000);
    // A small value put in by hand, so the test need not wait for a real countdown. In the hall it
    // stays at 3; in level 2 it takes three updates to run out, and the third one plays.
    sm->randomTime = 3;
    sm->update();
    EXPECT_EQ(sm->randomTime, 3) << "the countdown keeps its value in the hall";
    SceneManager::curLevel = 2;
    sm->update();
    sm->update();
    EXPECT_EQ(busyPool(), 0);
    sm->update();
    AudioSource* tomb = playingWith(SoundManager::SOUND_TOMB_1);
    // Which of the two tomb sounds comes is left to chance, so either will do.
    if (tomb == nullptr) tomb = playingWith(SoundManager::SOUND_TOMB_2);
    ASSERT_NE(tomb, nullptr);
    EXPECT_FLOAT_EQ(tomb->volume, 0.5f) << "played at the player: no fall-off, and tomb sounds have no table row here";
    // After a sound the countdown is drawn again, from a wider range than at the start.
    EXPECT_GE(sm->randomTime, 800);
    EXPECT_LT(sm->randomTime, 5000);
}

TEST_F(SoundManagerTest, SwitchingSoundOffStopsAllButStepsAndMusicAndOnRestartsOnlyTheAmbience) {
    // Gets each kind of sound going first, so that the switch has something to stop or to leave
    // alone.
    sm->changeEnv();
    sm->playBGMain();
    sm->playGun(1, 201);
    sm->playBoss(player);
    sm->play(nullptr, SoundManager::SOUND_PICK_UP);
    sm->playFoot(player, "sound/foot/f1");
    // The flag is set before the call because `setSoundOnOff` takes its direction from it.
    StoreManager::actorInfo.soundOn = false;
    sm->setSoundOnOff();
    EXPECT_FALSE(sm->BG->isPlaying());
    EXPECT_FALSE(sm->GUN->isPlaying());
    EXPECT_FALSE(sm->BOSS->isPlaying());
    EXPECT_EQ(busyPool(), 0);
    EXPECT_TRUE(sm->BG_MAIN->isPlaying()) << "the music is not stopped by the switch";
    // The first step of a fresh ring plays on source 1.
    EXPECT_TRUE(sm->feets[1]->isPlaying()) << "nor the footsteps";
    // While off nothing new starts.
    sm->play(nullptr, SoundManager::SOUND_PICK_UP);
    sm->playGun(0, 101);
    sm->playBoss(player);
    sm->playFoot(player, "sound/foot/f1");
    sm->playBG();
    EXPECT_EQ(busyPool(), 0);
    EXPECT_FALSE(sm->GUN->isPlaying() || sm->BOSS->isPlaying() || sm->BG->isPlaying());
    // Source 2 is the next in the ring, so a step let through would have shown up there.
    EXPECT_FALSE(sm->feets[2]->isPlaying());
    StoreManager::actorInfo.soundOn = true;
    sm->setSoundOnOff();
    // An ambience belongs to the place and comes back; shots, cries and effects belonged to
    // moments that have passed and stay silent.
    EXPECT_TRUE(sm->BG->isPlaying());
    EXPECT_FALSE(sm->GUN->isPlaying() || sm->BOSS->isPlaying());
    EXPECT_EQ(busyPool(), 0);
}

TEST_F(SoundManagerTest, TheFightReachesTheManagerThroughItsPortWhileItIsAwake) {
    ActorPorts::Sound& port = ActorPorts::get().sound;
    // The fight code knows only these slots and not the manager, so each call here goes the way a
    // real shot or cry does.
    send(port.play, SoundManager::SOUND_ZOMBIE_IDLE, originAt(20));
    ASSERT_NE(playingWith(SoundManager::SOUND_ZOMBIE_IDLE), nullptr);
    // 0.8 halved at 20 units: the origin came through the port together with the number.
    EXPECT_NEAR(playingWith(SoundManager::SOUND_ZOMBIE_IDLE)->volume, 0.4f, 1e-5);
    send(port.playGun, 1, 251);
    EXPECT_EQ(sm->GUN->clip, sm->sounds[SoundManager::SOUND_GATLING_GUN]);
    send(port.stopGun);
    send(port.playBoss, originAt(0));
    EXPECT_TRUE(sm->BOSS->isPlaying());
    send(port.stopBoss);
    EXPECT_FALSE(sm->BOSS->isPlaying());
    send(port.playFoot, player, std::string("sound/foot/f2"));
    EXPECT_TRUE(sm->feets[1]->isPlaying());
    // Switching the component off must empty the slots, because a slot left filled would call into
    // a manager that may soon be destroyed.
    sm->setEnabled(false);
    EXPECT_FALSE(port.play || port.playGun || port.stopGun || port.playFoot || port.playBoss || port.stopBoss)
        << "a manager that goes leaves no slot pointing at it";
}

TEST_F(SoundManagerTest, ANumberWithoutATableRowHasHalfVolume) {
    EXPECT_FLOAT_EQ(SoundManager::getVolume(SoundManager::SOUND_GUN3), 0.9f);
    EXPECT_FLOAT_EQ(SoundManager::getVolume(SoundManager::SOUND_HURT_1), 0.5f);
    // -1 would look up key 0, which has no row, so it gets the same default as a known number
    // without one.
    EXPECT_FLOAT_EQ(SoundManager::getVolume(-1), 0.5f);
}

} // namespace
