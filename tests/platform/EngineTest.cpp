/*
 * Builds scenes, prefabs and objects, runs whole frames and checks what the engine leaves behind:
 * lifecycle order, object lifetime, fixed steps, routines, and the files and clips it keeps. The
 * fixture resets the engine, registers the recording component and points the resources at a
 * temporary folder, into which the tests write small JSON and WAV files. Scene loads and
 * destruction take effect at the end of a frame, so a test asks, runs a frame, then checks.
 * Lifecycle callbacks land in one static log shared by the recorders, while the engine's messages
 * are read through a capture that has to be running before the step that logs.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "TestSupport.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"

using namespace platform;

namespace {

/// Records its callbacks in order, to check the lifecycle.
class Recorder : public Component {
public:
    const char* typeName() const override { return "Recorder"; }
    // One static list for all recorders, so a destroy entry can still be read when the component
    // that wrote it is gone. It also outlives a test, which is why SetUp clears it.
    static std::vector<std::string>& log() {
        static std::vector<std::string> l;
        return l;
    }
    void read(const FieldReader& f) override {
        label = f.getString("label", label);
        // The reference may name an object that comes later in the file: "#b" in the first test is
        // a child of the very object that holds the reference.
        f.objectRef("other", other);
    }
    void Awake() override { log().push_back(label + ":awake"); }
    void OnEnable() override { log().push_back(label + ":enable"); }
    void Start() override { log().push_back(label + ":start"); }
    // Updates and fixed steps are counted and not logged, so the last log entry stays the last
    // lifecycle event however many frames run.
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDisable() override { log().push_back(label + ":disable"); }
    void OnDestroy() override { log().push_back(label + ":destroy"); }
    std::string label = "r";
    Ref<GameObject> other;
    int updates = 0;
    int fixedSteps = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        // Scene files name components by this string. Without the registration a Recorder entry
        // would be an unknown component type, the error the malformed scene test provokes with
        // 'Nope'.
        ComponentRegistry::add<Recorder>("Recorder");
        Recorder::log().clear();
        Resources::setAssetsDir(assets.path());
        // A frame lasts 0.02 s at this rate, and the frame counts in the tests rest on it: 50
        // frames are one second.
        Time::targetFrameRate = 50;
    }
    void TearDown() override { Engine::shutdown(); }
    testing_support::TempDir assets;
};

TEST_F(EngineTest, SceneFileBuildsObjectsComponentsAndReferences) {
    assets.write("scenes/s.json", R"({"objects": [
        {"name": "A", "position": [1, 2, 3], "components": [{"type": "Recorder", "label": "a", "other": "#b"}],
         "children": [{"name": "B", "id": "b", "tag": "enemy", "layer": 3}]}]})");
    ASSERT_TRUE(Engine::loadScene("s"));
    Engine::runFrames(1);  // the load happens at the end of this frame
    EXPECT_EQ(Engine::activeSceneName(), "s");
    // The objects come into being at the end of the frame, so they have been woken and enabled but
    // not started. Start shows up in the log after the next frame.
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"a:awake", "a:enable"}));
    Engine::runFrames(1);
    GameObject* a = Engine::find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3));
    auto* r = a->getComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->other);
    EXPECT_EQ(r->other->name, "B");
    EXPECT_EQ(r->other->tag, "enemy");
    EXPECT_EQ(r->other->layer, 3);
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"a:awake", "a:enable", "a:start"}));
}

TEST_F(EngineTest, MalformedSceneIsReportedWithFileAndObject) {
    assets.write("scenes/bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    Log::startCapture();
    // The return value is not looked at here: the error is looked for in the log after the frame
    // in which the load takes place. A scene with no file, below, is refused by the call itself.
    Engine::loadScene("bad");
    Engine::runFrames(1);
    EXPECT_TRUE(Log::sawLine("scenes/bad.json: object X: unknown component type 'Nope'"));
    EXPECT_FALSE(Engine::loadScene("missing"));
    EXPECT_TRUE(Log::sawLine("scene 'missing' does not exist"));
    Log::stopCapture();
}

namespace {
/// `depth` objects, each the only child of the one above; `inner` goes inside the deepest.
std::string nestedObjects(int depth, const std::string& inner = "") {
    std::string text;
    // Depth 2 with inner X gives {"name": "N", "children": [{"name": "N", "children": [X]}]}. An
    // empty inner leaves the deepest object with an empty list, which is still valid JSON.
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += inner;
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}
} // namespace

TEST_F(EngineTest, DeepNestingIsASceneErrorNotAStackOverflow) {
    // The limit is 64 levels: 20000 is far beyond it and 60 just within it, so the test fails both
    // if the check is missing and if it is too strict.
    assets.write("scenes/deep.json", R"({"objects": [)" + nestedObjects(20000) + "]}");
    assets.write("scenes/fine.json", R"({"objects": [)" + nestedObjects(60) + "]}");
    // Nesting counts through a prefab: 40 levels in the scene around 40 in the prefab.
    assets.write("Prefabs/tower.json", R"({"object": )" + nestedObjects(40) + "}");
    assets.write("scenes/stacked.json", R"({"objects": [)" + nestedObjects(40, R"({"prefab": "Prefabs/tower"})") + "]}");
    Log::startCapture();
    Engine::loadScene("deep");
    Engine::runFrames(1);
    EXPECT_TRUE(Log::sawLine("scenes/deep.json: objects nest more than 64 deep"));
    Engine::loadScene("stacked");
    Engine::runFrames(1);
    // Neither file nests too deep alone, but 40 levels and 40 more make 80. The limit is crossed
    // inside the prefab, so the message names the prefab's file and not the scene's.
    EXPECT_TRUE(Log::sawLine("Prefabs/tower.json: objects nest more than 64 deep"));
    Log::stopCapture();
    // Loaded after two failures, to show that a refused scene does not keep the next one from
    // loading.
    Engine::loadScene("fine");
    Engine::runFrames(1);
    EXPECT_EQ(Engine::activeSceneName(), "fine");
    EXPECT_NE(Engine::find("N"), nullptr);
}

TEST_F(EngineTest, PrefabInstanceOverridesFieldsAndPlacement) {
    assets.write("Prefabs/p.json", R"({"object": {"name": "P", "scale": [2, 2, 2],
        "components": [{"type": "Recorder", "label": "prefab"}]}})");
    assets.write("scenes/s.json", R"({"objects": [{"prefab": "Prefabs/p", "name": "Q", "position": [5, 0, 0],
        "components": [{"type": "Recorder", "label": "override"}]}]})");
    Engine::loadScene("s");
    Engine::runFrames(1);
    GameObject* q = Engine::find("Q");
    ASSERT_NE(q, nullptr);
    // The instance gives no scale, so the prefab's 2 stays, while the name, position and label
    // come from the instance.
    EXPECT_EQ(q->transform().localScale, glm::vec3(2));
    EXPECT_EQ(q->transform().position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(q->getComponent<Recorder>()->label, "override");
    // A component entry of the same type changes the prefab's component. Were it added as a second
    // one, the size would be 2.
    EXPECT_EQ(q->components().size(), 1u);
}

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrameAndRefsGoNone) {
    GameObject* o = Engine::create("O");
    // The label is set once the component is already there, so the test looks at nothing but the
    // last entry, written by OnDestroy.
    o->addComponent<Recorder>()->label = "o";
    Ref<GameObject> ref(o);
    Engine::destroy(o);
    EXPECT_TRUE(ref);  // still there while the frame runs
    Engine::runFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Recorder::log().back(), "o:destroy");
}

TEST_F(EngineTest, DelayedDestroyHappensAfterItsTime) {
    Ref<GameObject> ref(Engine::create("O"));
    Engine::destroy(ref.get(), 0.5f);
    Engine::runFrames(20);  // 0.4 s at 50 frames per second
    EXPECT_TRUE(ref);
    // Now 26 frames have run, 0.52 s in all, which is past the 0.5 s delay. Stopping at 25 would
    // leave the result to float rounding.
    Engine::runFrames(6);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, SceneLoadKeepsOnlyPersistentObjects) {
    assets.write("scenes/a.json", R"({"objects": [{"name": "InA"}]})");
    assets.write("scenes/b.json", R"({"objects": [{"name": "InB"}]})");
    Engine::loadScene("a");
    Engine::runFrames(1);
    GameObject* keep = Engine::create("Keep");
    // The child is never marked itself; it has to survive because its parent does.
    keep->adoptChild(std::make_unique<GameObject>("Child"));
    Engine::dontDestroyOnLoad(keep);
    // Held as a Ref because the object dies with its scene: a Ref turns false, where a plain
    // pointer would dangle.
    Ref<GameObject> inA(Engine::find("InA"));
    Engine::loadScene("b");
    Engine::runFrames(1);
    EXPECT_FALSE(inA);
    EXPECT_NE(Engine::find("Keep"), nullptr);
    EXPECT_NE(Engine::find("Child"), nullptr);
    EXPECT_NE(Engine::find("InB"), nullptr);
}

TEST_F(EngineTest, FixedStepsAreExactAndFollowTimeScale) {
    GameObject* o = Engine::create("O");
    auto* r = o->addComponent<Recorder>();
    // The step is as long as a frame, so 50 frames must give exactly 50 steps; an accumulator that
    // drifts would show up as 49 or 51.
    Time::fixedDeltaTime = 0.02f;
    Engine::runFrames(50);  // one second
    EXPECT_EQ(r->fixedSteps, 50);
    EXPECT_EQ(r->updates, 50);
    Time::timeScale = 0;
    Engine::runFrames(10);
    EXPECT_EQ(r->fixedSteps, 50);
    // At double speed 50 frames cover two seconds of game time, or 100 steps. With the 50 from
    // before and none while the scale was 0, that makes 150.
    Time::timeScale = 2;
    Engine::runFrames(50);
    EXPECT_EQ(r->fixedSteps, 150);
}

TEST_F(EngineTest, DeactivatingCallsDisableAndStopsUpdates) {
    GameObject* parent = Engine::create("P");
    GameObject* child = parent->adoptChild(std::make_unique<GameObject>("C"));
    auto* r = child->addComponent<Recorder>();
    r->label = "c";
    Engine::runFrames(1);
    parent->setActive(false);
    Engine::runFrames(5);
    // The one update comes from the frame before the parent was switched off; the five frames
    // after it add none.
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(Recorder::log().back(), "c:disable");
    parent->setActive(true);
    // No frame runs in between, so OnEnable has to be called from within setActive.
    EXPECT_EQ(Recorder::log().back(), "c:enable");
}

TEST_F(EngineTest, RoutineRunsAtOnceThenAfterEachWaitAndSurvivesErrors) {
    GameObject* o = Engine::create("O");
    int runs = 0;
    Engine::startRoutine(o, "tick", [&]() -> float {
        ++runs;
        if (runs == 2) throw std::runtime_error("boom");
        return 0.1f;
    });
    // The first run happens inside startRoutine, before any frame.
    EXPECT_EQ(runs, 1);
    Log::startCapture();
    Engine::runFrames(50);  // one second: about ten more runs
    // One second of 0.1 s waits gives about ten runs on top of the first, so 11, with one to spare
    // either way because waits end on whole frames. A routine ended by its error would stay at 2.
    EXPECT_GE(runs, 10);
    EXPECT_LE(runs, 12);
    EXPECT_TRUE(Log::sawLine("routine tick: boom"));
    Log::stopCapture();
    Engine::destroy(o);
    Engine::runFrames(1);  // the owner goes at the end of this frame
    // Counted after the frame that removes the owner, since the routine may still run during that
    // frame.
    const int before = runs;
    Engine::runFrames(20);
    EXPECT_EQ(runs, before);  // the owner is gone, so is the routine
}

TEST_F(EngineTest, RoutineWithALastingErrorKeepsItsPeriodAndLogsOnce) {
    GameObject* o = Engine::create("O");
    int runs = 0;
    bool failing = false;
    Engine::startRoutine(o, "sweep", [&]() -> float {
        ++runs;
        if (failing) throw std::runtime_error("no map");
        return 0.5f;
    });
    // Switched on after the first run, so that run has returned 0.5 and the routine has a wait to
    // keep to. A run that throws returns no wait of its own.
    failing = true;
    Log::startCapture();
    Engine::runFrames(100);  // two seconds: four periods, not a hundred frames of retries
    // Two seconds hold four waits of 0.5 s, so with the first run about 5 are expected.
    EXPECT_GE(runs, 4);
    EXPECT_LE(runs, 6);
    int lines = 0;
    for (const std::string& line : Log::captured()) lines += line.find("routine sweep: no map") != std::string::npos;
    EXPECT_EQ(lines, 1);
    Engine::destroy(o);
    Engine::runFrames(2);
    // The first run succeeded and the later ones failed, hence runs - 1: 5 runs give "4 errors in
    // all". The total is logged when the routine ends with its owner.
    EXPECT_TRUE(Log::sawLine("routine sweep: " + std::to_string(runs - 1) + " errors in all, the first: no map"));
    Log::stopCapture();
}

TEST_F(EngineTest, RoutineFailingOnItsFirstRunDoesNotRetryEveryFrame) {
    GameObject* o = Engine::create("O");
    int runs = 0;
    Engine::startRoutine(o, "scan", [&]() -> float {
        ++runs;
        throw std::runtime_error("broken");
    });
    Log::startCapture();
    Engine::runFrames(50);  // one second
    Log::stopCapture();
    // No run ever returned a wait here, so the engine has to pick one. A retry in each frame would
    // bring the count to about 50.
    EXPECT_LE(runs, 12);
}

TEST_F(EngineTest, EulerAnglesRoundTripAndForwardFollowsYaw) {
    GameObject* o = Engine::create("O");
    o->transform().setEulerAngles({10, 90, 0});
    const glm::vec3 e = o->transform().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-3);
    // yaw 90 turns +Z towards +X; a positive pitch looks down
    EXPECT_NEAR(o->transform().forward().x, std::cos(glm::radians(10.0f)), 1e-4);
    // Forward is about (0.985, -0.174, 0): the pitch of 10 degrees takes a little off x and tips
    // the direction down.
    EXPECT_LT(o->transform().forward().y, 0);
}

} // namespace

namespace {

/// A WAV file of `samples` 8-bit mono samples at 8 kHz.
std::string tinyWav(size_t samples) {
    // WAV numbers are stored lowest byte first, so 8000, or 0x1F40, becomes the bytes 40 1F 00 00.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The format block is 16 bytes long: PCM, one channel, 8000 samples and 8000 bytes per second,
    // one byte per frame, 8 bits per sample.
    const std::string fmt = "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
    // Samples of 8 bits are unsigned, so silence is the middle value 128 and not 0.
    const std::string data = "data" + u32(static_cast<std::uint32_t>(samples)) + std::string(samples, char(128));
    // The RIFF size leaves out its own first 8 bytes. For 800 samples it is 4 + 24 + 808 = 836.
    return "RIFF" + u32(static_cast<std::uint32_t>(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

} // namespace

TEST_F(EngineTest, SceneChangesLetGoOfFilesAndClipsOnlyScenesLeftBehindUsed) {
    for (const char* s : {"a", "b", "c", "d"}) assets.write(std::string("scenes/") + s + ".json", R"({"objects": [{"name": "X"}]})");
    assets.write("prefabs/p.json", R"({"objects": [{"name": "P1"}]})");
    assets.write("sound/cache-held.wav", tinyWav(800));
    assets.write("sound/cache-idle.wav", tinyWav(800));
    auto change = [](const char* scene) {
        Engine::loadScene(scene);
        Engine::runFrames(1);
    };
    change("a");
    ASSERT_NE(Resources::instantiate("prefabs/p"), nullptr);
    GameObject* keeper = Engine::create("Keeper");
    Engine::dontDestroyOnLoad(keeper);
    AudioSource* held = keeper->addComponent<AudioSource>();
    held->setClip("sound/cache-held");
    ASSERT_TRUE(held->clip);
    // Weak, so that the test does not keep the clip alive itself; whether it has expired then
    // tells whether the cache still holds it.
    std::weak_ptr<AudioClip> idle = AudioClip::load("sound/cache-idle");
    ASSERT_FALSE(idle.expired()) << "the cache holds it";
    EXPECT_EQ(AudioClip::load("sound/cache-missing"), nullptr);

    // Used during the scene being left: kept one change more, in case the next one wants it too.
    change("b");
    EXPECT_FALSE(idle.expired());
    // Not used since: the prefab is read again from its file, the idle clip is gone, the clip a
    // source plays stays with it.
    change("c");
    EXPECT_TRUE(idle.expired());
    ASSERT_TRUE(held->clip);
    // The same pointer comes back, so the clip that is playing is shared and not loaded a second
    // time.
    EXPECT_EQ(AudioClip::load("sound/cache-held"), held->clip);
    // The file is changed on disk to tell the two cases apart: a prefab still kept in memory would
    // bring P1 again.
    assets.write("prefabs/p.json", R"({"objects": [{"name": "P2"}]})");
    ASSERT_NE(Resources::instantiate("prefabs/p"), nullptr);
    EXPECT_NE(Engine::find("P2"), nullptr) << "the parsed prefab was let go";

    // A file that is missing stays known as missing: one warning for it, not one per scene.
    Log::startCapture();
    // The first failed load came before this capture, so its warning is not in it. Two more scene
    // changes must not make the cache forget that the file is missing.
    change("d");
    change("a");
    EXPECT_EQ(AudioClip::load("sound/cache-missing"), nullptr);
    EXPECT_FALSE(Log::sawLine("sound/cache-missing not found"));
    EXPECT_TRUE(Log::sawLine("memory at a: heap in use "));
    Log::stopCapture();
}
