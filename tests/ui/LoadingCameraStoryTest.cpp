// The new player's introduction: its text over a black mask that fades away, the continue line,
// and a tap that darkens the screen again and hands over to the hall.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/DEF.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "ui/LoadingCameraStory.h"

using platform::Engine;

namespace {

class LoadingCameraStoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::bootGame(home.path(), false);
        ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "story"; }, 300));
        Engine::runFrames(1);
        intro = Engine::findComponent<LoadingCameraStory>();
        ASSERT_NE(intro, nullptr);
    }
    void TearDown() override { testing_support::stopGame(); }
    void tap() { Engine::find("Story")->getComponent<platform::Button>()->click(); }
    float maskAlpha() const { return intro->blackMask->color.a; }
    bool nextShown() const { return intro->next->activeSelf(); }
    /// Fixed steps at 0.02 s, one a frame.
    static void steps(int n) {
        for (int i = 0; i < n; ++i) Engine::frame(0.02f);
    }

    testing_support::TempDir home;
    LoadingCameraStory* intro = nullptr;
};

TEST_F(LoadingCameraStoryTest, TheTextShowsAsTheMaskFadesThenATapDarkensItAndTheHallLoads) {
    std::string expected = DEF::getLLStr(3150);
    for (size_t at = expected.find("S%"); at != std::string::npos; at = expected.find("S%", at)) expected.replace(at, 2, "\n");
    EXPECT_EQ(intro->story->text, expected);
    EXPECT_NE(expected.find('\n'), std::string::npos);
    EXPECT_FALSE(nextShown());
    // 0.005 a step from opaque: clear after 200 steps, and only then the continue line.
    const float before = maskAlpha();
    steps(100);
    EXPECT_NEAR(maskAlpha(), before - 0.5f, 0.02f);
    EXPECT_FALSE(nextShown());
    steps(110);
    EXPECT_EQ(maskAlpha(), 0);
    EXPECT_TRUE(nextShown());
    EXPECT_EQ(Engine::pendingSceneName(), "") << "nothing moves on by itself";
    steps(100);
    EXPECT_EQ(Engine::activeSceneName(), "story");

    // The tap: 0.01 a step up to 0.95, then the hall.
    tap();
    steps(50);
    EXPECT_NEAR(maskAlpha(), 0.5f, 0.02f);
    EXPECT_EQ(Engine::activeSceneName(), "story");
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1"; }, 60));
}

TEST_F(LoadingCameraStoryTest, ATapDuringTheFadeInHandsOverAsSoonAsTheMaskPassesNinetyFivePercent) {
    steps(20);  // mask at 0.9
    tap();
    // Both fades run each step: +0.005 net, so 0.9 passes 0.95 in about ten steps.
    steps(8);
    EXPECT_EQ(Engine::activeSceneName(), "story");
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1"; }, 8));
}

} // namespace
