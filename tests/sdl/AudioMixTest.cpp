/*
 * Checks the samples that mixAudio writes and how far each mix moves a source's play position.
 * Every test sets up the one source of the fixture, calls mix() and reads interleaved stereo, so
 * frame i has its left sample at 2 * i and its right one after it. Output runs at 1000 Hz, which
 * makes one frame one millisecond. The listener's volumes and the deviceMixing switch are static
 * and have to be reset between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestSupport.h"
#include "platform/Audio.h"
#include "platform/Engine.h"

using namespace platform;

namespace {

class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        AudioListener::resetVolumes();
        object = Engine::create("speaker");
        source = object->addComponent<AudioSource>();
    }
    void TearDown() override {
        AudioListener::resetVolumes();
        // Static, so a test that left it on would freeze the play positions of the tests after it.
        AudioSource::deviceMixing = false;
        Engine::shutdown();
    }

    /// A clip of `frames` frames at 1000 Hz whose every sample is `value`.
    static std::shared_ptr<AudioClip> constantClip(int frames, float value, int channels = 1) {
        auto clip = std::make_shared<AudioClip>();
        clip->channels = channels;
        clip->sampleRate = 1000;
        clip->samples.assign(static_cast<size_t>(frames * channels), value);
        return clip;
    }

    std::vector<float> mix(int frames) {
        // Filled with 99, which no mix here produces. Silence has to be written by the mixer and
        // cannot be mistaken for an untouched buffer.
        std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
        mixAudio({source}, out.data(), frames, 1000);
        return out;
    }

    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

} // namespace

TEST_F(AudioMixTest, VolumesMultiplyAndAClipEndsAndStops) {
    source->clip = constantClip(100, 0.5f);
    source->volume = 0.5f;
    AudioListener::masterVolume = 0.8f;
    source->play();
    const std::vector<float> first = mix(60);
    EXPECT_FLOAT_EQ(first[0], 0.5f * 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(first[1], first[0]);  // mono on both sides
    EXPECT_NEAR(source->time(), 0.06, 1e-9);
    EXPECT_TRUE(source->isPlaying());
    const std::vector<float> second = mix(60);
    // The first mix used 60 of the clip's 100 frames, so frames 0 to 39 of this one still sound
    // and frame 40 is the first past the end.
    EXPECT_FLOAT_EQ(second[2 * 39], first[0]);
    EXPECT_FLOAT_EQ(second[2 * 40], 0);  // past the end: silence
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioMixTest, LoopingClipWrapsAndKeepsPlaying) {
    source->clip = constantClip(50, 0.25f);
    source->loop = true;
    source->play();
    const std::vector<float> out = mix(120);
    for (int i = 0; i < 120; ++i) ASSERT_FLOAT_EQ(out[2 * i], 0.25f) << i;
    EXPECT_TRUE(source->isPlaying());
    // 120 frames are two full rounds of 50 and 20 more, so the position is 20 ms into the third.
    EXPECT_NEAR(source->time(), 0.02, 1e-6);
}

TEST_F(AudioMixTest, OneShotsAddUpAndAreDroppedWhenDoneAndLoudSumsStayBelowFullScale) {
    source->volume = 1;
    source->playOneShot(constantClip(10, 0.4f), 1);
    source->playOneShot(constantClip(30, 0.4f), 0.5f);
    const std::vector<float> out = mix(20);
    // 0.4 at full scale plus 0.4 at half. By frame 15 the 10-frame clip is over and 0.2 is left.
    EXPECT_FLOAT_EQ(out[0], 0.6f);  // quiet sums pass unchanged
    EXPECT_FLOAT_EQ(out[2 * 15], 0.2f);
    // The longer clip still has 10 of its 30 frames to go, so it adds to the loud sum below.
    ASSERT_EQ(source->oneShots().size(), 1u);
    source->playOneShot(constantClip(10, 0.9f), 1);
    source->playOneShot(constantClip(10, 0.9f), 1);
    const float loud = mix(1)[0];  // 0.2 + 0.9 + 0.9: bent, not clipped
    EXPECT_LT(loud, 1.0f);
    EXPECT_GT(loud, 0.95f);
}

TEST_F(AudioMixTest, EachSourceAnswersToItsChannelAndTheMaster) {
    struct Case {
        AudioChannel channel;
        float effects, music, ambience, expected;
    };
    // The expected value is clip 0.5 times master 0.8 times the source's own channel. In the last
    // row an effects setting of 2 counts as 1, giving 0.4 rather than 0.8.
    const Case cases[] = {
        {AudioChannel::Effects, 0.5f, 1, 1, 0.5f * 0.8f * 0.5f},
        {AudioChannel::Music, 1, 0.25f, 1, 0.5f * 0.8f * 0.25f},
        {AudioChannel::Ambience, 1, 1, 0, 0},
        {AudioChannel::Effects, 2, 1, 1, 0.5f * 0.8f},  // out-of-range settings are clamped
    };
    for (const Case& c : cases) {
        AudioListener::masterVolume = 0.8f;
        AudioListener::effectsVolume = c.effects;
        AudioListener::musicVolume = c.music;
        AudioListener::ambienceVolume = c.ambience;
        source->channel = c.channel;
        source->clip = constantClip(100, 0.5f);
        source->play();
        EXPECT_FLOAT_EQ(mix(1)[0], c.expected) << static_cast<int>(c.channel);
    }
}

TEST_F(AudioMixTest, StereoClipsKeepTheirSides) {
    auto clip = std::make_shared<AudioClip>();
    clip->channels = 2;
    clip->sampleRate = 1000;
    clip->samples = {0.1f, -0.2f, 0.1f, -0.2f, 0.1f, -0.2f};
    source->clip = clip;
    source->play();
    const std::vector<float> out = mix(2);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], -0.2f);
}

TEST_F(AudioMixTest, PausedWritesSilenceAndMutedAdvancesSilently) {
    source->clip = constantClip(100, 0.5f);
    source->play();
    // Pausing holds the position at 0, while muting lets it run on: 10 silent frames still take it
    // to 0.01 s.
    AudioListener::paused = true;
    EXPECT_FLOAT_EQ(mix(10)[0], 0);
    EXPECT_DOUBLE_EQ(source->time(), 0);
    AudioListener::paused = false;
    source->mute = true;
    EXPECT_FLOAT_EQ(mix(10)[0], 0);
    EXPECT_NEAR(source->time(), 0.01, 1e-9);
}

TEST_F(AudioMixTest, ClipAtAnotherRateIsResampled) {
    auto clip = std::make_shared<AudioClip>();
    clip->channels = 1;
    clip->sampleRate = 500;  // half the output rate: every input frame lasts two output frames
    clip->samples = {0.0f, 0.5f, 0.0f, 0.5f};
    source->clip = clip;
    source->play();
    const std::vector<float> out = mix(4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    // Output frame 1 falls at clip position 0.5, so it is the mean of 0 and 0.5. Index 2 is that
    // frame's left sample.
    EXPECT_FLOAT_EQ(out[2], 0.25f);  // halfway between the first two frames
    EXPECT_FLOAT_EQ(out[4], 0.5f);
}

TEST_F(AudioMixTest, WithADeviceTheClockNoLongerMovesThePlayPosition) {
    source->clip = constantClip(1000, 0.5f);
    source->play();
    // With this on, only mixing moves the position. No mix is called here, so ten engine frames
    // leave it at 0.
    AudioSource::deviceMixing = true;
    Engine::runFrames(10);
    EXPECT_DOUBLE_EQ(source->time(), 0);
    AudioSource::deviceMixing = false;
    Engine::runFrames(10);
    EXPECT_GT(source->time(), 0.1);
}
