// The engine keeps world matrices and its walks of the objects between frames; these check that
// nothing kept goes stale when the objects change.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "TestSupport.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Render.h"

using namespace platform;

namespace {

class HierarchyCacheTest : public ::testing::Test {
protected:
    // Each test begins with a reset engine, so objects, cameras and kept walks from the test
    // before cannot enter its lists.
    void SetUp() override { testing_support::resetEngine(); }
    void TearDown() override { Engine::shutdown(); }
};

/// The world matrix made afresh from the local values up the chain of parents.
glm::mat4 freshWorld(const GameObject& o) {
    // Reads the local values and the parent links and nothing the engine keeps, which makes it a
    // yardstick that cannot go stale.
    const Transform& t = o.transform();
    // Read from right to left: a point is scaled, then turned, then moved. Another order would
    // give another matrix as soon as two of the three are in use.
    const glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition) * glm::toMat4(t.localRotation) *
                            glm::scale(glm::mat4(1), t.localScale);
    return o.parent() ? freshWorld(*o.parent()) * local : local;
}

TEST_F(HierarchyCacheTest, WorldMatricesFollowEveryChangeAbove) {
    GameObject* top = Engine::create("Top");
    GameObject* middle = top->adoptChild(std::make_unique<GameObject>("Middle"));
    GameObject* leaf = middle->adoptChild(std::make_unique<GameObject>("Leaf"));
    GameObject* other = Engine::create("Other");
    leaf->transform().localPosition = {0, 0, 1};
    other->transform().localPosition = {10, 0, 0};
    // The changes build on one another and their order counts: the middle can go to the top level
    // because an earlier entry put it under the other top. After the first change the leaf stands
    // at (1, 2, 4), the top's (1, 2, 3) and its own (0, 0, 1).
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the top moves", [&] { top->transform().localPosition = {1, 2, 3}; }},
        {"the top turns", [&] { top->transform().setEulerAngles({0, 90, 0}); }},
        {"the middle scales", [&] { middle->transform().localScale = {2, 1, 0.5f}; }},
        {"the leaf moves", [&] { leaf->transform().localPosition.x += 1; }},
        {"the leaf turns", [&] { leaf->transform().rotate({0, 30, 0}); }},
        {"the top moves back by translate", [&] { top->transform().translate({-1, -2, -3}); }},
        {"the middle goes under another top", [&] { middle->setParent(other, false); }},
        {"the other top moves", [&] { other->transform().localPosition.y = 5; }},
        {"the middle goes to the top level", [&] { middle->setParent(nullptr, false); }},
        {"the middle comes back, keeping its place", [&] { middle->setParent(top, true); }},
    };
    for (const auto& [what, change] : changes) {
        // Without this read there might be no kept matrix to go stale, and the comparison below
        // would prove nothing.
        leaf->transform().localToWorld();  // made and kept before the change
        {
            // The braces end the steady stretch before the change is made. Moving something while
            // it lasts would break the promise it stands for.
            const Transform::Steady steady;  // and checked once in a stretch where nothing moves
            leaf->transform().localToWorld();
            leaf->transform().localToWorld();
        }
        change();
        // Compared exactly and not within a tolerance, so the engine's matrix has to equal the
        // fresh one in every element.
        EXPECT_EQ(leaf->transform().localToWorld(), freshWorld(*leaf)) << what;
        // The last column of the matrix holds the translation, which is the world position.
        EXPECT_EQ(leaf->transform().position(), glm::vec3(freshWorld(*leaf)[3])) << what;
        // The 1 in the fourth place makes this a point, so the translation counts as well as the
        // turn and the scale.
        EXPECT_EQ(leaf->transform().transformPoint({0, 1, 0}), glm::vec3(freshWorld(*leaf) * glm::vec4(0, 1, 0, 1)))
            << what;
    }
}

TEST_F(HierarchyCacheTest, CamerasListedFollowChangesAtOnce) {
    GameObject* rig = Engine::create("Rig");
    GameObject* eyeObject = rig->adoptChild(std::make_unique<GameObject>("Eye"));
    Camera* eye = eyeObject->addComponent<Camera>();
    eyeObject->tag = "MainCamera";
    GameObject* gunObject = Engine::create("Gun");
    Camera* gun = gunObject->addComponent<Camera>();
    // Cameras are listed by rising depth, so the gun comes after the eye until a later step gives
    // it -1.
    gun->depth = 1;
    Camera* extra = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        // A function and not a finished list, because the extra camera does not exist until its
        // step has run; a list made up front would hold a null pointer.
        std::function<std::vector<Camera*>()> expected;
    };
    // The steps build on one another. The extra camera has the same default depth as the eye and
    // is listed after it, so equal depths have a settled order too.
    const Step steps[] = {
        {"both", [] {}, [&] { return std::vector<Camera*>{eye, gun}; }},
        {"the eye disabled", [&] { eye->setEnabled(false); }, [&] { return std::vector<Camera*>{gun}; }},
        {"the eye enabled", [&] { eye->setEnabled(true); }, [&] { return std::vector<Camera*>{eye, gun}; }},
        {"the rig inactive", [&] { rig->setActive(false); }, [&] { return std::vector<Camera*>{gun}; }},
        {"the rig active", [&] { rig->setActive(true); }, [&] { return std::vector<Camera*>{eye, gun}; }},
        {"the gun drawn first", [&] { gun->depth = -1; }, [&] { return std::vector<Camera*>{gun, eye}; }},
        {"one added", [&] { extra = Engine::create("Extra")->addComponent<Camera>(); },
         [&] { return std::vector<Camera*>{gun, eye, extra}; }},
        {"it removed", [&] { extra->gameObject().removeComponent(extra); }, [&] { return std::vector<Camera*>{gun, eye}; }},
        {"the gun under the inactive rig", [&] {
             // The gun is active itself but now has an inactive object above it, so it has to
             // leave the list together with the eye.
             rig->setActive(false);
             gunObject->setParent(eyeObject);
         },
         [&] { return std::vector<Camera*>{}; }},
        {"the rig active again", [&] { rig->setActive(true); }, [&] { return std::vector<Camera*>{gun, eye}; }},
    };
    for (const Step& step : steps) {
        Camera::allCameras();  // walked and kept before the change
        step.change();
        EXPECT_EQ(Camera::allCameras(), step.expected()) << step.what;
    }
    // The main camera is chosen by its tag and not by its place in the list, where the gun now
    // comes first.
    EXPECT_EQ(Camera::main(), eye);
    // The tag is a plain field that tells nobody of a change, so the answer has to follow its
    // present value.
    eyeObject->tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
}

/// Destroys a camera during its frame's updates and says which cameras it saw then and in the
/// late updates.
class CameraDestroyer : public Component {
public:
    const char* typeName() const override { return "CameraDestroyer"; }
    void Update() override {
        if (target == nullptr) return;
        Engine::destroy(&target->gameObject());
        // Counted right after the destroy call, in the same update, to show that the camera is
        // still listed while the frame runs.
        duringUpdate = Camera::allCameras().size();
        // Cleared so that the camera is destroyed once and the pointer is not used in later
        // frames, when it would dangle.
        target = nullptr;
    }
    void LateUpdate() override { duringLate = Camera::allCameras().size(); }
    Camera* target = nullptr;
    size_t duringUpdate = 0;
    size_t duringLate = 0;
};

TEST_F(HierarchyCacheTest, ACameraDestroyedInTheFrameGoesAtTheFramesEnd) {
    Camera* doomed = Engine::create("Doomed")->addComponent<Camera>();
    auto* destroyer = Engine::create("Destroyer")->addComponent<CameraDestroyer>();
    // A first frame without a target, so the destroyer has started and the camera has been through
    // a frame before anything is destroyed.
    Engine::runFrames(1);
    destroyer->target = doomed;
    Engine::runFrames(1);
    EXPECT_EQ(destroyer->duringUpdate, 1u);
    EXPECT_EQ(destroyer->duringLate, 1u);
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_TRUE(Engine::findComponents<Camera>().empty());
}

TEST_F(HierarchyCacheTest, ComponentsAreFoundInTreeOrderAsTheTreesChange) {
    GameObject* a = Engine::create("A");
    GameObject* b = Engine::create("B");
    Light* la = a->addComponent<Light>();
    // The second light sits one level down, so the expected order is that of a walk through the
    // trees: A, B, BChild, C.
    GameObject* bChild = b->adoptChild(std::make_unique<GameObject>("BChild"));
    Light* lb = bChild->addComponent<Light>();
    GameObject* c = Engine::create("C");
    Light* lc = c->addComponent<Light>();
    EXPECT_EQ(Engine::findComponents<Light>(), (std::vector<Light*>{la, lb, lc}));
    EXPECT_EQ(Engine::findComponent<Light>(), la);
    Engine::dontDestroyOnLoad(a);  // the surviving objects come after the scene's
    EXPECT_EQ(Engine::findComponents<Light>(), (std::vector<Light*>{lb, lc, la}));
    EXPECT_EQ(Engine::findComponent<Light>(), lb);
    bChild->setActive(false);
    EXPECT_EQ(Engine::findComponents<Light>(), (std::vector<Light*>{lc, la}));
    bChild->setActive(true);
    bChild->setParent(c);
    // A parent comes before its children, so the light of C now precedes the one moved in under
    // it.
    EXPECT_EQ(Engine::findComponents<Light>(), (std::vector<Light*>{lc, lb, la}));
    Engine::destroy(c);
    Engine::runFrames(1);
    // Destroying C takes BChild with it, so two lights go at once.
    EXPECT_EQ(Engine::findComponents<Light>(), (std::vector<Light*>{la}));
}

/// Counts its updates; the first one's first update brings a new object with a counter, and
/// turns off the one it names.
class Spawner : public Component {
public:
    const char* typeName() const override { return "Spawner"; }
    void Update() override {
        ++updates;
        if (spawned != nullptr) return;
        spawned = Engine::create("Spawned")->addComponent<Spawner>();
        // Pointing at itself fills the field that Update tests. Left null, the spawned object
        // would bring another in its own first update, and so on without end.
        spawned->spawned = spawned;  // spawns no more
        if (switchOff != nullptr) switchOff->setEnabled(false);
    }
    void LateUpdate() override { ++lateUpdates; }
    Spawner* spawned = nullptr;
    Spawner* switchOff = nullptr;
    int updates = 0;
    int lateUpdates = 0;
};

TEST_F(HierarchyCacheTest, ComponentsAddedOrDisabledInAnUpdateFollowTheFramesOrder) {
    auto* first = Engine::create("First")->addComponent<Spawner>();
    auto* second = Engine::create("Second")->addComponent<Spawner>();
    // The second is marked the same way, so an object can come from the first alone.
    second->spawned = second;
    first->switchOff = second;
    Engine::runFrames(1);
    ASSERT_NE(first->spawned, nullptr);
    // What comes in an update has no update that frame, but does have its late update.
    EXPECT_EQ(first->spawned->updates, 0);
    EXPECT_EQ(first->spawned->lateUpdates, 1);
    // The first updates before the second and disables it in that same frame, so the second must
    // be skipped although it was enabled when the frame began.
    EXPECT_EQ(second->updates, 0);
    EXPECT_EQ(second->lateUpdates, 0);
    Engine::runFrames(1);
    EXPECT_EQ(first->spawned->updates, 1);
    // The second frame brings nothing new: the first has its spawned object already, so both just
    // count on.
    EXPECT_EQ(first->updates, 2);
}

} // namespace
