// The video offer in the hall, played on the local network stand-ins through the HUD's offer
// button and the video's own skip button; and the death screen's video revive.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/Root.h"
#include "input/PlayerCommands.h"
#include "platform/Engine.h"
#include "platform/LocalAdNetworks.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "ui/RewardVedio.h"
#include "ui/UIManager.h"
#include "world/WorldCommands.h"

using platform::Engine;
using platform::LocalAdVideo;

namespace {

class RewardVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::bootGame(home.path());
        ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Root::actor; }, 900));
        platform::LocalAdSettings& ads = platform::localAdSettings();
        ads.loadSeconds = 0.5f;
        ads.videoSeconds = 1.5f;
        v = RewardVedio::inst;
        ASSERT_NE(v, nullptr);
    }
    void TearDown() override { testing_support::stopGame(); }

    static int seconds(float s) { return static_cast<int>(s * static_cast<float>(platform::Time::targetFrameRate)); }
    bool offerShown() const { return v->btnADS && v->btnADS->activeInHierarchy(); }
    void press(platform::GameObject* o) {
        ASSERT_NE(o, nullptr);
        o->getComponent<platform::Button>()->click();
    }
    /// Presses the offer button and waits for the video the loading bar asks for.
    void startVideo() {
        ASSERT_TRUE(Engine::runUntil([&] { return offerShown(); }, seconds(3)));
        press(v->btnADS.get());
        ASSERT_TRUE(Engine::runUntil([] { return LocalAdVideo::playing(); }, seconds(6)));
    }
    /// Waits for the answer of the video that just ended.
    void settle() { Engine::runFrames(seconds(1)); }

    testing_support::TempDir home;
    RewardVedio* v = nullptr;
};

TEST_F(RewardVideoTest, AFinishedVideoGrantsTenDiamondsSkippedOrFailedNothingAndEverySecondRewardRests) {
    int diamonds = StoreManager::actorInfo.diamond;
    startVideo();
    EXPECT_FALSE(v->loadingBar->activeSelf());
    platform::GameObject* video = Engine::find("AdVideo");
    ASSERT_NE(video, nullptr);
    press(video->find("Skip"));
    settle();
    EXPECT_FALSE(LocalAdVideo::playing());
    EXPECT_EQ(StoreManager::actorInfo.diamond, diamonds);

    startVideo();
    ASSERT_TRUE(Engine::runUntil([] { return !LocalAdVideo::playing(); }, seconds(3)));  // watched to the end
    settle();
    EXPECT_EQ(StoreManager::actorInfo.diamond, diamonds + 10);
    diamonds += 10;

    platform::localAdSettings().failShow = true;
    PopupManager::inst->hideMsg();
    for (int attempt = 0; attempt < 2; ++attempt) {  // one on each network: neither pays
        ASSERT_TRUE(Engine::runUntil([&] { return offerShown(); }, seconds(3)));
        press(v->btnADS.get());
        ASSERT_TRUE(Engine::runUntil([&] { return !v->act; }, seconds(6)));
        settle();
        EXPECT_FALSE(LocalAdVideo::playing());
        EXPECT_EQ(StoreManager::actorInfo.diamond, diamonds);
    }
    EXPECT_TRUE(PopupManager::inst->msgBoxShown);  // the second network says it failed
    platform::localAdSettings().failShow = false;

    startVideo();
    ASSERT_TRUE(LocalAdVideo::finish());
    settle();
    EXPECT_EQ(StoreManager::actorInfo.diamond, diamonds + 10);
    EXPECT_GE(StoreManager::actorInfo.Adly, 118);  // the second reward starts the rest
    Engine::runFrames(seconds(1.5f));
    EXPECT_FALSE(offerShown());
    platform::Time::timeScale = 10;  // two minutes of rest, quickly
    EXPECT_FALSE(Engine::runUntil([&] { return offerShown(); }, seconds(11)));
    EXPECT_TRUE(Engine::runUntil([&] { return offerShown(); }, seconds(2)));
    platform::Time::timeScale = 1;
    startVideo();  // the third is offered again
    ASSERT_TRUE(LocalAdVideo::finish());
    settle();
    EXPECT_EQ(StoreManager::actorInfo.diamond, diamonds + 20);
}

TEST_F(RewardVideoTest, TheDeathScreensVideoArmsARevivePressedAfterwards) {
    registerWorldCommands();
    registerPlayerCommands();
    Console::execute("goto_chapter 1");
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "1-1" && Engine::pendingSceneName().empty(); }, 900));
    Engine::runFrames(seconds(2));  // the second network starts and fills
    Console::execute("god off");
    Console::execute("hurt 100000");
    ASSERT_TRUE(Engine::runUntil([] { return Root::actor->isDead; }, 50));
    UIManager* ui = UIManager::inst;
    platform::GameObject* button = ui->deadMask->find("Panel/Offers/BtnVideo");
    press(button);
    ASSERT_TRUE(Engine::runUntil([] { return LocalAdVideo::playing(); }, seconds(2)));
    press(Engine::find("AdVideo")->find("Skip"));  // a skipped video still earns the revive
    settle();
    EXPECT_TRUE(Root::actor->isDead);
    press(button);
    EXPECT_FALSE(Root::actor->isDead);
    EXPECT_EQ(UIManager::relifeTime, 1);
}

} // namespace
