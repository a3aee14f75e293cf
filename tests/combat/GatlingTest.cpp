// The rotary gun's barrels: spin-up over a second of firing, full speed, and the run-down after.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "combat/Gatling.h"
#include "core/Root.h"
#include "platform/Engine.h"
#include "platform/Time.h"

namespace {

TEST(GatlingTest, SpinsUpWhileFiringAndRunsDownAfter) {
    testing_support::resetEngine();
    testing_support::registerBelowScreen();
    platform::Time::fixedDeltaTime = 0.02f;
    platform::Time::targetFrameRate = 50;
    Root::resetShared();
    GameActor* actor = platform::Engine::create("Player")->addComponent<GameActor>();
    Root::actor.reset(actor);
    platform::GameObject* barrels = platform::Engine::create("Barrels");
    Gatling* g = platform::Engine::create("Gun")->addComponent<Gatling>();
    g->Barrels.reset(barrels);
    platform::Engine::runFrames(1);
    EXPECT_FLOAT_EQ(g->theta, 0);  // not firing: still

    actor->state = GameActor::STATE_FIRE;
    platform::Engine::runFrames(25);
    EXPECT_NEAR(g->SpinUpTimer, 0.5f, 0.021f);
    EXPECT_NEAR(g->theta, g->SpinUpTimer * 1500 * 0.02f, 1e-3f);
    platform::Engine::runFrames(50);
    EXPECT_FLOAT_EQ(g->SpinUpTimer, 1);  // capped at full spin
    EXPECT_NEAR(g->theta, 30, 1e-3f);
    const glm::vec3 e = barrels->transform().eulerAngles();
    EXPECT_NE(e.z, 0);

    actor->state = GameActor::STATE_IDLE;
    platform::Engine::runFrames(25);
    EXPECT_NEAR(g->SpinUpTimer, 0.5f, 0.021f);  // halfway down
    platform::Engine::runFrames(30);
    EXPECT_FLOAT_EQ(g->SpinUpTimer, 0);
    EXPECT_FLOAT_EQ(g->theta, 0);
    platform::Engine::shutdown();
    Root::resetShared();
}

} // namespace
