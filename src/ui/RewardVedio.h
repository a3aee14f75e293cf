#pragma once
#include <memory>
#include <string>

#include "platform/AdNetworks.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

/// The rewarded-video offer: starts both advertisement networks, polls them once a second for a
/// ready video, runs the short loading bar before a video, alternates the networks when both are
/// ready and grants 10 diamonds for a video watched to its end. After every second reward the
/// offer rests 120 s. It also keeps the loading screen's banner.
class RewardVedio : public platform::Component {
public:
    const char* typeName() const override { return "RewardVedio"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Awake() override;
    void OnDestroy() override;

    static RewardVedio* inst;
    static int dd;                // seconds until the next start attempt of the second network
    static bool secondRewardOK;   // the second network has a rewarded video ready
    static bool firstRewardOK;    // the first network has one ready
    static bool banerOK;          // a banner is loaded
    static bool adOK;             // the second network's hall video is ready
    static int speedUp;           // cleared by the shops' free renewals, read by nothing
    static constexpr int REWARD_DIAMONDS = 10;
    static constexpr int REST_SECONDS = 120;

    platform::Ref<platform::GameObject> btnADS;
    platform::Ref<platform::GameObject> loadingBar;
    platform::Ref<platform::Slider> degree;
    platform::Ref<platform::Text> txtLoading;
    float baseV = 0.15f;
    bool ll = false;
    int ct = 0;
    double tc = 0;
    bool act = false;
    bool adon = false;
    int state = 0;
    double delayTIme = 0;
    bool notLoad = true;
    bool tt = true;
    std::string bannerID = "xxx";
    std::string rewardID = "xxx";
    std::unique_ptr<platform::RewardedVideoAd> rewardBasedVideo;
    bool adModInited = false;
    int banerTime = 0;
    std::unique_ptr<platform::BannerAd> bannerView;

    /// Every second from the HUD: the rest counts down, the offer button follows, the networks are polled.
    void minorUpdate(int d);
    /// Every 0.1 s from the HUD: the loading bar.
    void fixedUpdate();
    /// The offer button: the first press also asks the first network for a video.
    void clickOpenAD();
    void loadAD();
    void showLoading();
    void cancelLoading();
    /// Shows a ready video, alternating the networks when both have one.
    void clickRequstReward();
    void showFirstNetAd();
    void showSecondNetAd();
    /// The second network's answer: failed says so, finished rewards, skipped gives nothing.
    void HandleShowResult(platform::AdResult result);
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoFailedToLoad();
    /// 10 diamonds (announced by the store), then the reward count.
    void addDiamond();
    /// Every second reward starts the 120 s rest.
    void addRewadCount();
    // The loading screen's banner.
    void requestBanner();
    void showBanner();
    void hideBanner();
    void HandleBannerAdLoaded();
    void HandleBannerAdFailedToLoad();
    /// The hall video (the second network's "video" placement); any answer clears its readiness.
    static void showAD();

    static float getTimePct() { return 1; }
    bool checkWait() const;
    void delay(double k);

    /// Back to a fresh process (tests).
    static void resetShared();

private:
    void initFirstNet();
    void pollNetworks();
    void stepLoadingBar();
    void after(float seconds, void (RewardVedio::*what)());
    void setOfferShown(bool shown);
};
