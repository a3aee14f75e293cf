/*
 * Drives the animation component through its public calls and checks clip time, blend weight and
 * the pose left on child transforms. The first fixture builds one rig with five clips that differ
 * in length and wrap mode, then moves time by hand in 0.02 s slices or through engine frames. The
 * second reads clips from prefab JSON in a temporary assets directory, so parsing, keyframes and
 * error texts are covered as well. Both reset the engine before a test and shut it down after,
 * because time settings and objects live in shared engine state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"

using namespace platform;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    // The frame rate of 50 makes an engine frame as long as one slice of advance(), 0.02 s, so
    // tests may use either and expect the same clip times.
    void SetUp() override {
        testing_support::resetEngine();
        Time::targetFrameRate = 50;
        GameObject* rig = Engine::create("Rig");
        ani = rig->addComponent<Animation>();
        ani->addClip("idle", 2, WrapMode::Loop);
        ani->addClip("walk", 1, WrapMode::Loop);
        ani->addClip("fire", 0.3f, WrapMode::Once);
        ani->addClip("fallBack", 1.2f, WrapMode::ClampForever);
        ani->addClip("sway", 1, WrapMode::PingPong);
    }
    void TearDown() override { Engine::shutdown(); }

    /// Advances in 0.02 s slices, as frames would.
    void advance(float seconds) {
        // Rounds rather than truncates, since a float quotient can land just under a whole number:
        // 0.32 s must give 16 slices, not 15.
        const int slices = static_cast<int>(std::lround(seconds / 0.02f));
        for (int i = 0; i < slices; ++i) ani->advance(0.02f);
    }
    Animation* ani = nullptr;
};

TEST_F(AnimationTest, WrapModesDecideWhenAClipEnds) {
    EXPECT_FLOAT_EQ(ani->clipLength("fire"), 0.3f);
    EXPECT_FLOAT_EQ(ani->clipLength("missing"), 0);
    EXPECT_FALSE(ani->isPlaying());

    struct Case {
        const char* clip;
        float after;
        bool playing;
        float localTime;
    };
    const Case cases[] = {
        {"fire", 0.2f, true, 0.2f},
        {"fire", 0.32f, false, 0},  // once: stopped and rewound
        {"idle", 5.0f, true, 1.0f},  // loop: 2.5 rounds
        {"fallBack", 3.0f, true, 1.2f},  // clamp forever: holds the end, still playing
        {"sway", 1.5f, true, 0.5f},  // ping-pong: half-way back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " after " + std::to_string(c.after));
        // Without the stop, the second "fire" case would carry on from the 0.2 s reached by the
        // first, because play does not rewind a clip that is already running.
        ani->stop();
        ASSERT_TRUE(ani->play(c.clip));
        advance(c.after);
        EXPECT_EQ(ani->isPlaying(c.clip), c.playing);
        EXPECT_EQ(ani->isPlaying(), c.playing);
        // The tolerance absorbs the rounding of up to 250 added slices (5 s of "idle").
        EXPECT_NEAR(ani->state(c.clip)->localTime(), c.localTime, 1e-3f);
    }
}

TEST_F(AnimationTest, PlayStopsTheOthersAndDoesNotRewindAClipAlreadyPlaying) {
    ani->play("idle");
    advance(0.5f);
    ani->play("walk");
    EXPECT_FALSE(ani->isPlaying("idle"));
    // Being pushed out by another clip also rewinds: "idle" had reached 0.5 s.
    EXPECT_FLOAT_EQ(ani->time("idle"), 0);
    advance(0.4f);
    ani->play("walk");
    EXPECT_NEAR(ani->time("walk"), 0.4f, 1e-4f);
    // Restarting from the start is the caller's: time 0, then play.
    ani->setTime("walk", 0);
    ani->play("walk");
    EXPECT_FLOAT_EQ(ani->time("walk"), 0);
    ani->stop();
    EXPECT_FALSE(ani->isPlaying());
}

TEST_F(AnimationTest, SpeedStretchesTheClip) {
    ani->setSpeed("fire", 0.5f);
    ani->play("fire");
    // At half speed the 0.3 s clip needs 0.6 s. After 0.5 s it stands at 0.25 s; the further 0.12
    // s takes it to 0.31 s, past its end.
    advance(0.5f);
    EXPECT_TRUE(ani->isPlaying("fire"));
    advance(0.12f);
    EXPECT_FALSE(ani->isPlaying("fire"));

    // At speed 0 the clip time stays at 0, so even a once-clip does not reach its end and still
    // counts as playing.
    ani->setSpeed("fire", 0);
    ani->play("fire");
    advance(1);
    EXPECT_TRUE(ani->isPlaying("fire"));
    EXPECT_FLOAT_EQ(ani->time("fire"), 0);
    EXPECT_FLOAT_EQ(ani->speed("fire"), 0);
}

TEST_F(AnimationTest, QueuedClipWaitsForThePlayingOneToFinish) {
    ani->play("idle");
    ani->setTime("fire", 0);
    ani->play("fire");
    ani->playQueued("idle");
    ani->playQueued("idle");  // asked twice: still once in line
    EXPECT_TRUE(ani->isPlaying("fire"));
    EXPECT_FALSE(ani->isPlaying("idle"));
    advance(0.2f);
    EXPECT_FALSE(ani->isPlaying("idle"));
    // This brings "fire" to 0.32 s, past its 0.3 s end. The queued clip is expected at 0, so the
    // overshoot is not passed on to it.
    advance(0.12f);
    EXPECT_FALSE(ani->isPlaying("fire"));
    EXPECT_TRUE(ani->isPlaying("idle"));
    EXPECT_NEAR(ani->time("idle"), 0, 1e-4f);

    // Behind a looping clip the queue never moves; with nothing playing it starts at once.
    ani->playQueued("fire");
    advance(5);
    EXPECT_FALSE(ani->isPlaying("fire"));
    ani->stop();
    ani->playQueued("fire");
    EXPECT_TRUE(ani->isPlaying("fire"));

    // A new play drops what was waiting.
    ani->playQueued("walk");
    ani->play("fallBack");
    advance(2);
    EXPECT_FALSE(ani->isPlaying("walk"));
}

TEST_F(AnimationTest, CrossFadeBlendsThenStopsTheOldClip) {
    ani->play("walk");
    advance(0.3f);
    ASSERT_TRUE(ani->crossFade("idle", 0.5f));
    EXPECT_TRUE(ani->isPlaying("idle"));
    EXPECT_TRUE(ani->isPlaying("walk"));
    // Twelve slices of a 0.5 s fade: 0.24 / 0.5 = 0.48 for the new clip and the remaining 0.52 for
    // the old one. One slice is worth 0.04, so the 0.03 tolerance still notices a fade that is a
    // slice off.
    advance(0.24f);
    EXPECT_NEAR(ani->state("idle")->weight, 0.48f, 0.03f);
    EXPECT_NEAR(ani->state("walk")->weight, 0.52f, 0.03f);
    // 0.54 s in total, beyond the 0.5 s fade, so the old clip is stopped and the new one holds
    // full weight.
    advance(0.3f);
    EXPECT_TRUE(ani->isPlaying("idle"));
    EXPECT_FALSE(ani->isPlaying("walk"));
    EXPECT_FLOAT_EQ(ani->state("idle")->weight, 1);

    // Cross-fading to the clip already playing, every step, neither restarts nor stalls it.
    const float before = ani->time("idle");
    // Mimics a caller that asks for the same clip every frame. Ten slices must add 0.2 s; a
    // restart on each call would leave the time near 0.02 s.
    for (int i = 0; i < 10; ++i) {
        ani->crossFade("idle", 0.3f);
        ani->advance(0.02f);
    }
    EXPECT_NEAR(ani->time("idle"), before + 0.2f, 1e-4f);

    // A fade of 0 is a plain play.
    ani->crossFade("walk", 0);
    // No time passes after the call, so the old clip has to stop within crossFade itself.
    EXPECT_FALSE(ani->isPlaying("idle"));
    EXPECT_FLOAT_EQ(ani->state("walk")->weight, 1);
}

TEST_F(AnimationTest, UnknownClipIsRefusedAndReportedOnce) {
    Log::startCapture();
    ani->play("idle");
    EXPECT_FALSE(ani->play("dance"));
    EXPECT_FALSE(ani->crossFade("dance", 0.3f));
    EXPECT_FALSE(ani->playQueued("dance"));
    // A refused request must leave the current clip alone, so the name has to be checked before
    // anything is stopped.
    EXPECT_TRUE(ani->isPlaying("idle"));
    EXPECT_FALSE(ani->isPlaying("dance"));
    int reports = 0;
    // Three refused calls name the same clip, yet one line is expected. The search includes the
    // quotes, so it matches the clip name as the log prints it.
    for (const std::string& line : Log::captured()) reports += line.find("'dance'") != std::string::npos ? 1 : 0;
    Log::stopCapture();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(ani->addClip("", 1));
    EXPECT_FALSE(ani->addClip("zero", 0));
}

TEST_F(AnimationTest, FramesAdvanceClipsByScaledTime) {
    ani->play("fire");
    Engine::runFrames(10);  // 0.2 s
    EXPECT_NEAR(ani->time("fire"), 0.2f, 1e-3f);
    // Frames still run at scale 0 but add no clip time, which is why "fire" stays at 0.2 s.
    Time::timeScale = 0;
    Engine::runFrames(20);
    EXPECT_NEAR(ani->time("fire"), 0.2f, 1e-3f);
    Time::timeScale = 1;
    // Six more frames make 0.32 s of scaled time, enough to end the 0.3 s clip.
    Engine::runFrames(6);
    EXPECT_FALSE(ani->isPlaying("fire"));
}

class AnimationFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        Resources::setAssetsDir(assets.path());
    }
    void TearDown() override { Engine::shutdown(); }
    // As a fixture member it is built before SetUp asks for its path and destroyed after TearDown
    // has shut the engine down.
    testing_support::TempDir assets;
};

TEST_F(AnimationFileTest, PrefabClipsWithKeyframesMoveTheirChild) {
    // "fire" lists its keys out of time order and has no length, so the loader must order them
    // itself. Its second key has no "rot", which leaves that rotation at zero.
    assets.write("Prefabs/Gun/1.json", R"({"objects": [{"name": "Gun",
        "components": [{"type": "Animation", "clip": "idle", "clips": [
            {"name": "idle", "length": 1, "wrap": "loop"},
            {"name": "fire", "wrap": "once", "target": "Body/Slide",
             "keys": [{"t": 0.1, "pos": [0, 0, -0.2], "rot": [-10, 0, 0]}, {"t": 0, "pos": [0, 0, 0]}]}]}],
        "children": [{"name": "Body", "children": [{"name": "Slide", "position": [0, 1, 0]}]}]}]})");
    GameObject* gun = Resources::instantiate("Prefabs/Gun/1");
    ASSERT_NE(gun, nullptr);
    auto* ani = gun->getComponent<Animation>();
    ASSERT_NE(ani, nullptr);
    // One frame is needed for the default clip to start.
    Engine::runFrames(1);
    EXPECT_TRUE(ani->isPlaying("idle"));  // the default clip starts by itself
    EXPECT_FLOAT_EQ(ani->clipLength("fire"), 0.1f);  // no length: the last key's time
    Transform& slide = gun->find("Body/Slide")->transform();

    ani->play("fire");
    ani->advance(0.05f);
    // Half way between 0 and -0.2. Key positions are offsets from the rest pose, so y keeps the
    // child's own 1.
    EXPECT_NEAR(slide.localPosition.z, -0.1f, 1e-4f);
    EXPECT_NEAR(slide.localPosition.y, 1.0f, 1e-4f);
    // Half way from no rotation to -10 degrees is -5, which reads back as 355.
    EXPECT_NEAR(slide.localEulerAngles().x, 355, 1e-2f);
    // A once-clip that ends leaves its last pose.
    ani->advance(0.06f);
    EXPECT_FALSE(ani->isPlaying());
    EXPECT_NEAR(slide.localPosition.z, -0.2f, 1e-4f);
    // A clip without keys for the child brings it back to rest.
    ani->play("idle");
    // Nothing is advanced between play and this check, so play has to pose the child at once.
    EXPECT_NEAR(slide.localPosition.z, 0.0f, 1e-4f);
    EXPECT_NEAR(slide.localPosition.y, 1.0f, 1e-4f);
}

TEST_F(AnimationFileTest, ScaleKeysGrowTheChildFromItsRestScale) {
    assets.write("Prefabs/Effect/1.json", R"({"objects": [{"name": "Puff",
        "components": [{"type": "Animation", "clips": [
            {"name": "swell", "wrap": "once", "target": "Ball",
             "keys": [{"t": 0, "scale": [1, 1, 1]}, {"t": 1, "scale": [3, 0, 2]}]},
            {"name": "still", "length": 1, "wrap": "loop", "target": "Ball", "keys": [{"t": 0, "pos": [0, 1, 0]}]}]}],
        "children": [{"name": "Ball", "scale": [2, 2, 2]}]}]})");
    GameObject* puff = Resources::instantiate("Prefabs/Effect/1");
    ASSERT_NE(puff, nullptr);
    auto* ani = puff->getComponent<Animation>();
    Transform& ball = puff->find("Ball")->transform();
    ani->play("swell");
    ani->advance(0.5f);
    // Scale keys are factors on the rest scale of 2. Half way they are 2, 0.5 and 1.5, giving 4, 1
    // and 3.
    EXPECT_NEAR(ball.localScale.x, 4.0f, 1e-4f);  // rest 2 x factor 2
    EXPECT_NEAR(ball.localScale.y, 1.0f, 1e-4f);
    EXPECT_NEAR(ball.localScale.z, 3.0f, 1e-4f);
    // Half way through a fade to a clip without scale keys, the factor is half way back to 1.
    ani->crossFade("still", 0.2f);
    ani->advance(0.1f);
    // The fading clip keeps running: at 0.6 s its x factor is 1 + 2 * 0.6 = 2.2. Blended evenly
    // with 1 that is 1.6, and times the rest scale 3.2.
    EXPECT_NEAR(ball.localScale.x, 2 * (0.5f * 1 + 0.5f * 2.2f), 1e-3f);
    ani->advance(0.2f);
    EXPECT_NEAR(ball.localScale.x, 2.0f, 1e-4f);
    EXPECT_NEAR(ball.localPosition.y, 1.0f, 1e-4f);
}

TEST_F(AnimationFileTest, MalformedClipListsNameTheFileAndTheClip) {
    const struct {
        const char* fields;
        const char* message;
    } bad[] = {
        {R"("clips": [{"name": "a"}])", "clip 'a': 'length' should be a positive number"},
        {R"("clips": [{"name": "a", "length": 1, "wrap": "sometimes"}])", "'wrap' should be once, loop, pingpong or clampforever"},
        {R"("clips": [{"name": "a", "length": 1}, {"name": "a", "length": 2}])", "clip 'a' is listed twice"},
        {R"("clips": [{"length": 1}])", "every clip needs a 'name'"},
        {R"("clips": [{"name": "a", "keys": [{"t": 0.2}]}])", "keyframes need a 'target'"},
        {R"("clips": [{"name": "a", "target": "X", "keys": [{"pos": [0, 0, 0]}]}])", "every key needs a time 't'"},
        {R"("clips": [{"name": "a", "target": "X", "keys": [{"t": 1, "rot": [0, 0]}]}])", "key 'rot' should be [x, y, z]"},
        {R"("clip": "b", "clips": [{"name": "a", "length": 1}])", "'clip' names 'b'"},
        {R"("clips": {"name": "a"})", "'clips' should be a list"},
    };
    for (const auto& b : bad) {
        // Each fragment is spliced into an otherwise valid object, so the fault under test is the
        // one that raises the error.
        const nlohmann::json file = nlohmann::json::parse(
            std::string(R"({"objects": [{"name": "Rig", "components": [{"type": "Animation", )") + b.fields + "}]}]}");
        try {
            // The path is passed along with JSON already in memory, and the checks below look for
            // it in the message.
            Resources::buildObjects(file, "Prefabs/Scenes/Enemy/7.json");
            // A non-fatal failure, so the remaining rows are still tried.
            ADD_FAILURE() << "no error for " << b.fields;
        } catch (const SceneError& e) {
            EXPECT_NE(e.message.find("Prefabs/Scenes/Enemy/7.json"), std::string::npos) << e.message;
            EXPECT_NE(e.message.find(b.message), std::string::npos) << e.message;
        }
    }
}

} // namespace
