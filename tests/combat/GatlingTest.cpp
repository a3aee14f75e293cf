// The rotary gun's barrels: spin-up over a second of firing, full speed, and the run-down after.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "combat/Gatling.h"
#include "core/Root.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace {

/// The player on an empty stage, stepping at 50 a second.
class GatlingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        testing_support::registerBelowScreen();
        // Frame and fixed step both last 1/50 s, so a frame count divided by 50 gives seconds: 25
        // frames are half a second.
        platform::Time::fixedDeltaTime = 0.02f;
        platform::Time::targetFrameRate = 50;
        Root::resetShared();
        actor = platform::Engine::create("Player")->addComponent<GameActor>();
        Root::actor.reset(actor);
    }
    void TearDown() override {
        platform::Engine::shutdown();
        Root::resetShared();
    }
    // Not owned here: the engine object made in SetUp holds the component, and no test deletes it.
    GameActor* actor = nullptr;
};

TEST_F(GatlingTest, SpinsUpWhileFiringAndRunsDownAfter) {
    platform::GameObject* barrels = platform::Engine::create("Barrels");
    Gatling* g = platform::Engine::create("Gun")->addComponent<Gatling>();
    g->Barrels.reset(barrels);
    platform::Engine::runFrames(1);
    EXPECT_FLOAT_EQ(g->theta, 0);  // not firing: still

    actor->state = GameActor::STATE_FIRE;
    platform::Engine::runFrames(25);
    // 25 frames × 0.02 s = 0.5 s; the tolerance lets the count be off by one step.
    EXPECT_NEAR(g->SpinUpTimer, 0.5f, 0.021f);
    // theta is the turn of one step, not a running angle: about 0.5 × 1500 × 0.02 = 15 here, and
    // 30 once the timer reaches 1.
    EXPECT_NEAR(g->theta, g->SpinUpTimer * 1500 * 0.02f, 1e-3f);
    // 75 frames in all would be 1.5 s, so the timer has to stop at 1.
    platform::Engine::runFrames(50);
    EXPECT_FLOAT_EQ(g->SpinUpTimer, 1);  // capped at full spin
    EXPECT_NEAR(g->theta, 30, 1e-3f);
    const glm::vec3 e = barrels->transform().eulerAngles();
    EXPECT_NE(e.z, 0);

    actor->state = GameActor::STATE_IDLE;
    platform::Engine::runFrames(25);
    EXPECT_NEAR(g->SpinUpTimer, 0.5f, 0.021f);  // halfway down
    // 55 idle frames are 1.1 s, longer than the full second of run-down, so the timer must stop at
    // 0 and not pass below it.
    platform::Engine::runFrames(30);
    EXPECT_FLOAT_EQ(g->SpinUpTimer, 0);
    EXPECT_FLOAT_EQ(g->theta, 0);
}

TEST_F(GatlingTest, TheRotaryGunModelsTurnTheirBarrelRingAboutItsAxis) {
    for (const char* model : {"Prefabs/Gun/2/251", "Prefabs/Gun/2/252"}) {
        SCOPED_TRACE(model);
        platform::GameObject* gun = platform::Resources::instantiate(model);
        ASSERT_NE(gun, nullptr);
        Gatling* g = gun->getComponent<Gatling>();
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->Barrels);
        platform::GameObject* barrel = g->Barrels->find("Barrel1");
        ASSERT_NE(barrel, nullptr);
        // Only the ring's centre and one barrel are compared, both by position, so the check holds
        // wherever the model places its ring.
        const glm::vec3 axis = g->Barrels->transform().position();
        const glm::vec3 start = barrel->transform().position();
        actor->state = GameActor::STATE_FIRE;
        platform::Engine::runFrames(20);
        const glm::vec3 turned = barrel->transform().position();
        EXPECT_GT(glm::distance(start, turned), 0.005f) << "the barrels go round";
        // They circle the axis: the same distance off it, the same depth along it.
        EXPECT_NEAR(glm::distance(glm::vec2(start - axis), glm::vec2(0)), glm::distance(glm::vec2(turned - axis), glm::vec2(0)), 1e-4f);
        EXPECT_NEAR(start.z, turned.z, 1e-4f);
        // The player is shared by both models, so it must be idle again before the next gun is
        // made and its start position read.
        actor->state = GameActor::STATE_IDLE;
        platform::Engine::runFrames(60);
        platform::Engine::destroy(gun);
    }
}

} // namespace
