// The rewarded-video offer against two scripted networks: the rest after every second reward,
// the alternation, the loading bar's wait, the results and the banner's renewal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/AdNetworks.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "ui/RewardVedio.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"

using platform::AdResult;
using platform::Engine;

namespace {

/// Networks whose readiness and answers the test decides; every show is written down.
struct Script {
    std::vector<std::string> shows;  // "first" or the second network's placement, in order
    bool firstLoaded = false;
    int firstLoads = 0;
    bool secondReady = false;
    bool secondStarted = false;
    // When false, initialize is counted but the network stays uninitialized, which is how a failed
    // start is played.
    bool secondStartTakes = true;
    int secondStarts = 0;
    std::string secondGameId;
    bool secondTestMode = false;
    // The callback handed over with the last show. The test calls it to decide when and how the
    // video ends.
    std::function<void(AdResult)> secondAnswer;
    int bannersMade = 0;
    int bannerShows = 0;
    // Fires the load notice of the banner that was loaded last, at a moment the test picks.
    std::function<void()> bannerLoaded;
};

// The game owns these objects and may drop them, so the state lives in the script, which the
// fixture keeps. Loading is merely counted and does not make a video ready; showing uses the ready
// one up, so a test has to set firstLoaded again for another.
class ScriptedVideo : public platform::RewardedVideoAd {
public:
    explicit ScriptedVideo(Script& s) : s_(s) {}
    void load() override { ++s_.firstLoads; }
    bool isLoaded() const override { return s_.firstLoaded; }
    void show() override {
        s_.shows.push_back("first");
        s_.firstLoaded = false;
    }

private:
    Script& s_;
};

class ScriptedBanner : public platform::BannerAd {
public:
    explicit ScriptedBanner(Script& s) : s_(s) {}
    void load() override {
        // The notice is stored, not sent, so a banner stays unloaded until the test says
        // otherwise. The handler is looked up when the notice fires, so one attached after load is
        // still called. The closure holds this banner and must not be run once the banner is gone.
        s_.bannerLoaded = [this] { if (onLoaded) onLoaded(); };
    }
    void show() override {
        ++s_.bannerShows;
        shown_ = true;
    }
    void hide() override { shown_ = false; }
    bool shown() const override { return shown_; }

private:
    Script& s_;
    bool shown_ = false;
};

// Ignores the ids it is given and hands out ads bound to the shared script. Counting the banners
// made is what lets a test see a renewal, since a new banner replaces the old one inside the game.
class ScriptedFirst : public platform::FirstAdNetwork {
public:
    explicit ScriptedFirst(Script& s) : s_(s) {}
    void start(const std::string&) override {}
    std::unique_ptr<platform::RewardedVideoAd> createRewardedVideo(const std::string&) override {
        return std::make_unique<ScriptedVideo>(s_);
    }
    std::unique_ptr<platform::BannerAd> createBanner(const std::string&) override {
        ++s_.bannersMade;
        return std::make_unique<ScriptedBanner>(s_);
    }

private:
    Script& s_;
};

class ScriptedSecond : public platform::SecondAdNetwork {
public:
    explicit ScriptedSecond(Script& s) : s_(s) {}
    bool isSupported() const override { return true; }
    bool isInitialized() const override { return s_.secondStarted; }
    void initialize(const std::string& gameId, bool testMode) override {
        ++s_.secondStarts;
        s_.secondGameId = gameId;
        s_.secondTestMode = testMode;
        // The flag is set from secondStartTakes, so isInitialized keeps answering false after a
        // start that did not take.
        s_.secondStarted = s_.secondStartTakes;
    }
    // Only the rewarded placement can become ready here. The hall's "video" placement gets a no,
    // so its test sets adOK by hand.
    bool isReady(const std::string& placement) const override { return placement == "rewardedVideo" && s_.secondReady; }
    void show(const std::string& placement, std::function<void(AdResult)> done) override {
        s_.shows.push_back(placement);
        s_.secondReady = false;
        s_.secondAnswer = std::move(done);
    }

private:
    Script& s_;
};

class RewardVedioTest : public ::testing::Test {
protected:
    // The networks go in before the boot because the game makes its first banner while starting.
    // Events sent during the boot are dropped so that later counts cover the test alone.
    void SetUp() override {
        platform::FirstAdNetwork::install(&first);
        platform::SecondAdNetwork::install(&second);
        testing_support::bootGame(home.path());
        ASSERT_TRUE(Engine::runUntil([] { return UIManager::inst != nullptr && RewardVedio::inst != nullptr; }, 400));
        v = RewardVedio::inst;
        platform::localAnalytics().clearSent();
    }
    // The game stops first, while the networks it uses are still installed; the fixture's own
    // objects are destroyed after this.
    void TearDown() override {
        testing_support::stopGame();
        platform::FirstAdNetwork::install(nullptr);
        platform::SecondAdNetwork::install(nullptr);
    }
    bool offerShown() const { return v->btnADS && v->btnADS->activeSelf(); }
    /// Both networks polled with what the script says is ready.
    void poll() { v->minorUpdate(1); }
    /// The second network has a video, the player asks and watches it to the end.
    void watchSecond(AdResult result) {
        // Readiness alone is not enough: the poll has to pick it up before the click can lead to a
        // show. The answer is cleared at the end so that the check in a later call can't pass on
        // an old callback.
        script.secondStarted = true;
        script.secondReady = true;
        v->adon = true;
        poll();
        v->clickRequstReward();
        ASSERT_TRUE(script.secondAnswer);
        script.secondAnswer(result);
        script.secondAnswer = nullptr;
    }
    /// The loading bar's steps, 0.1 s apart, until it stops or `steps` pass.
    std::vector<float> runBar(int steps) {
        // Moves the clock by hand and calls the update directly, so no engine frames run. Equal
        // neighbouring values are kept once, which makes a long wait a single entry. The first
        // value is recorded even if it has not moved, so a resumed run begins with the value it
        // stopped at.
        std::vector<float> seen;
        for (int i = 0; i < steps && v->act; ++i) {
            platform::Time::time += 0.1;
            v->fixedUpdate();
            if (seen.empty() || seen.back() != v->baseV) seen.push_back(v->baseV);
        }
        return seen;
    }

    // Declared before the two networks, which hold references to it, so it is built before them
    // and destroyed after them.
    Script script;
    ScriptedFirst first{script};
    ScriptedSecond second{script};
    testing_support::TempDir home;
    RewardVedio* v = nullptr;
};

// Each reward gives 10 diamonds. The first leaves adct at 1; the second sets it back to 0 and
// starts the rest with Adly at 120. The reward after the rest counts as a first one again, so adct
// ends at 1.
TEST_F(RewardVedioTest, TwoRewardsRestTheOfferFor120SecondsAndTheThirdComesAfter) {
    const int diamonds = StoreManager::actorInfo.diamond;
    watchSecond(AdResult::Finished);
    EXPECT_EQ(StoreManager::actorInfo.adct, 1);
    EXPECT_EQ(StoreManager::actorInfo.Adly, 0);
    watchSecond(AdResult::Finished);
    EXPECT_EQ(StoreManager::actorInfo.diamond, diamonds + 20);
    EXPECT_EQ(StoreManager::actorInfo.adct, 0);
    EXPECT_EQ(StoreManager::actorInfo.Adly, 120);

    script.secondReady = true;  // a video waits, but the offer rests
    // A poll stands for one second. All 120 polls must find the offer hidden, the last included,
    // and the next one brings it back.
    for (int s = 0; s < 120; ++s) {
        poll();
        ASSERT_FALSE(offerShown()) << "second " << s;
    }
    poll();
    EXPECT_TRUE(offerShown());
    watchSecond(AdResult::Finished);
    EXPECT_EQ(StoreManager::actorInfo.diamond, diamonds + 30);
    EXPECT_EQ(StoreManager::actorInfo.adct, 1);
}

// Both networks are made ready again before each request, as a show uses its video up. With both
// ready, the order can only come from the alternation. No video is answered, so no reward is
// counted and the rest can't begin in the middle. Four requests are logged, and two ShowRewardAD
// events.
TEST_F(RewardVedioTest, WithBothNetworksReadyTheRequestsAlternateFirstSecondFirstSecond) {
    script.secondStarted = true;
    v->adon = true;
    for (int request = 0; request < 4; ++request) {
        script.firstLoaded = true;
        script.secondReady = true;
        poll();
        v->clickRequstReward();
        RewardVedio::firstRewardOK = false;  // the shown video is gone from both
        RewardVedio::secondRewardOK = false;
    }
    EXPECT_EQ(script.shows, (std::vector<std::string>{"first", "rewardedVideo", "first", "rewardedVideo"}));
    const std::vector<std::string>& sent = platform::localAnalytics().sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "reqAD"), 4);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ShowRewardAD"), 2);
}

// The first press asks the first network to load. Sixty steps are 6 s, yet the bar stops climbing
// at 0.4 while nothing is ready. Once a poll finds the video, it goes on from 0.4 to 0.9 and 1.0,
// closes, and shows the video without another press.
TEST_F(RewardVedioTest, TheLoadingBarWaitsAtFourTenthsUntilAVideoIsReadyThenAsksForIt) {
    v->clickOpenAD();
    EXPECT_EQ(script.firstLoads, 1);
    ASSERT_TRUE(v->loadingBar->activeSelf());
    std::vector<float> seen = runBar(60);
    EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_TRUE(v->act);
    // Only the beginning of the text is compared, so whatever follows the word may vary.
    EXPECT_EQ(v->txtLoading->text.rfind("Loading", 0), 0u);

    script.firstLoaded = true;
    poll();
    seen = runBar(60);
    EXPECT_EQ(seen, (std::vector<float>{0.4f, 0.9f, 1.0f}));
    EXPECT_FALSE(v->act);
    EXPECT_FALSE(v->loadingBar->activeSelf());
    EXPECT_EQ(script.shows, std::vector<std::string>{"first"});

    v->clickOpenAD();  // a later press only runs the bar again
    EXPECT_EQ(script.firstLoads, 1);
    v->cancelLoading();
    EXPECT_FALSE(v->act);
    EXPECT_FALSE(v->loadingBar->activeSelf());
}

// The request is the turning point: before it the offer stands without a video, after it readiness
// decides. The last part needs two polls, the first to notice the video and the second to show the
// button.
TEST_F(RewardVedioTest, TheOfferShowsBeforeAnyRequestThenOnlyWithAVideoReady) {
    poll();
    EXPECT_TRUE(offerShown());  // nothing asked yet: the first press loads one
    v->clickRequstReward();     // nothing ready: nothing shows
    EXPECT_TRUE(script.shows.empty());
    poll();
    EXPECT_FALSE(offerShown());
    script.firstLoaded = true;
    v->adon = true;
    poll();  // the button follows what the previous poll found
    poll();
    EXPECT_TRUE(offerShown());
}

TEST_F(RewardVedioTest, OnlyAVideoWatchedToItsEndGrantsDiamonds) {
    const struct {
        AdResult result;
        int diamonds;
        bool failedMessage;
    } cases[] = {{AdResult::Finished, 10, false}, {AdResult::Skipped, 0, false}, {AdResult::Failed, 0, true}};
    for (const auto& c : cases) {
        const int before = StoreManager::actorInfo.diamond;
        // Removes a message left by the case before, so the box tells about this result alone.
        PopupManager::inst->hideMsg();
        watchSecond(c.result);
        EXPECT_EQ(StoreManager::actorInfo.diamond, before + c.diamonds) << static_cast<int>(c.result);
        EXPECT_EQ(PopupManager::inst->msgBoxShown, c.failedMessage) << static_cast<int>(c.result);
        if (c.failedMessage) {
            EXPECT_EQ(PopupManager::inst->msgText, "Video loading failed!");
        }
        // The finished case has counted one reward. Without the reset, the reward granted further
        // down would be the second and would start the rest.
        StoreManager::actorInfo.adct = 0;
        StoreManager::actorInfo.Adly = 0;
    }
    // The first network rewards through its own notice; closing without it grants nothing.
    const int before = StoreManager::actorInfo.diamond;
    // The notices are called directly on the ad object, in the place of the network and without a
    // show, to see what each does alone.
    v->rewardBasedVideo->onClosed();
    EXPECT_EQ(StoreManager::actorInfo.diamond, before);
    v->rewardBasedVideo->onRewarded();
    EXPECT_EQ(StoreManager::actorInfo.diamond, before + 10);
    const std::vector<std::string>& sent = platform::localAnalytics().sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "showAD"), 1);
}

// The start is made to fail so that the network still counts as not started. The first poll tries
// once, the next 49 do nothing and the 50th after it tries again, so the attempts fall on polls 1
// and 51.
TEST_F(RewardVedioTest, TheSecondNetworkStartsOnTheFirstPollInTestModeAndIsRetriedEvery50Seconds) {
    script.secondStartTakes = false;
    v->adon = true;
    poll();
    EXPECT_EQ(script.secondStarts, 1);
    EXPECT_TRUE(script.secondTestMode);
    EXPECT_EQ(script.secondGameId, platform::Settings::get("secondNetworkGameId"));
    for (int s = 0; s < 49; ++s) poll();
    EXPECT_EQ(script.secondStarts, 1);
    poll();
    EXPECT_EQ(script.secondStarts, 2);
}

TEST_F(RewardVedioTest, TheHallVideoWaitsForAPlayerPastTheStartAndPlaysOnceTheNetworkHasIt) {
    UIManager* ui = UIManager::inst;
    SceneManager::curLevel = 0;
    // Puts the last video 30 s before time zero, more than the 20 s gap, so the gap can't be what
    // holds back the first scene changes.
    ui->lastAdTime = -30;
    StoreManager::actorInfo.level = 1;
    StoreManager::actorInfo.exp = 0;
    // The scene change only arms the video; the following fixedUpdate plays it if adOK is set. At
    // level 1 the difference between no and yes here is the experience, 0 against 5.
    ui->sceneChange("hall", 0);
    EXPECT_FALSE(ui->shownAD);  // a player who has just begun sees none
    StoreManager::actorInfo.exp = 5;
    ui->sceneChange("hall", 0);
    ASSERT_TRUE(ui->shownAD);
    ui->fixedUpdate();
    EXPECT_TRUE(script.shows.empty());  // armed, but the network has nothing yet
    RewardVedio::adOK = true;
    ui->fixedUpdate();
    EXPECT_EQ(script.shows, std::vector<std::string>{"video"});
    EXPECT_FALSE(ui->shownAD);
    ASSERT_TRUE(script.secondAnswer);
    script.secondAnswer(AdResult::Skipped);  // any answer uses it up
    EXPECT_FALSE(RewardVedio::adOK);
    ui->sceneChange("hall", 0);
    EXPECT_FALSE(ui->shownAD);  // not again within 20 s
}

// The renewal happens in the hide, not in the show. Hides one to five keep the first banner, and
// the sixth makes the second. That one has not reported a load yet, so banerOK is false, and
// banerTime starts again from 0.
TEST_F(RewardVedioTest, ABannerShownMoreThanFiveTimesIsRenewedAtTheNextSceneChange) {
    ASSERT_EQ(script.bannersMade, 1);
    ASSERT_TRUE(script.bannerLoaded);
    script.bannerLoaded();
    ASSERT_TRUE(RewardVedio::banerOK);
    EXPECT_FALSE(v->bannerView->shown());  // loaded hidden, for the loading screen
    for (int shown = 1; shown <= 6; ++shown) {
        v->showBanner();
        EXPECT_TRUE(v->bannerView->shown());
        v->hideBanner();
        EXPECT_EQ(script.bannersMade, shown <= 5 ? 1 : 2) << shown;
    }
    EXPECT_EQ(script.bannerShows, 6);
    EXPECT_FALSE(RewardVedio::banerOK);
    EXPECT_EQ(v->banerTime, 0);
}

} // namespace
