#pragma once
#include <string>

#include "platform/AdNetworks.h"

namespace platform {

/// How the local stand-ins of both advertisement networks behave, like a real network seen from a
/// phone: a request fills after a while (or finds nothing), a video plays full screen with a
/// countdown and a skip button, and every answer reaches the game a moment later on the main
/// thread. Shared by both stand-ins; tests and the console change it.
struct LocalAdSettings {
    float loadSeconds = 3;       // a request is filled this long after it is made (scaled time)
    float videoSeconds = 6;      // a video plays this long unless skipped (real time)
    float answerSeconds = 0.3f;  // results and notifications arrive this long after the event
    bool noFill = false;         // requests find no video: loads fail, placements stay unready
    bool failShow = false;       // a video that should start fails instead
    bool supported = true;       // the second network works on this device
};

/// The video on screen now, if any: the stand-ins' full-screen overlay.
class LocalAdVideo {
public:
    static bool playing();
    /// Seconds left of the video on screen (0 when none plays).
    static float secondsLeft();
    /// Presses the overlay's skip button; false when no video plays.
    static bool skip();
    /// Lets the video on screen run to its end at once; false when none plays.
    static bool finish();
    /// Which network shows the video ("" when none plays).
    static std::string network();
};

/// The first network's stand-in: rewarded videos fill after `loadSeconds`, play once and must be
/// loaded again; banners are a strip along the bottom of the screen.
class LocalFirstAdNetwork : public FirstAdNetwork {
public:
    void start(const std::string& appId) override;
    std::unique_ptr<RewardedVideoAd> createRewardedVideo(const std::string& adUnitId) override;
    std::unique_ptr<BannerAd> createBanner(const std::string& adUnitId) override;
    bool started() const { return !appId_.empty(); }
    const std::string& appId() const { return appId_; }

private:
    std::string appId_;
};

/// The second network's stand-in: after `initialize`, each placement fills `loadSeconds` later
/// and again after every show.
class LocalSecondAdNetwork : public SecondAdNetwork {
public:
    bool isSupported() const override;
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, std::function<void(AdResult)> done) override;
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    /// Back to a network never started (tests).
    void reset();

private:
    void fill(const std::string& placement);
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    bool readyRewarded_ = false;
    bool readyVideo_ = false;
    int generation_ = 0;  // a reset forgets the fills still on their way
};

LocalAdSettings& localAdSettings();
LocalFirstAdNetwork& localFirstAdNetwork();
LocalSecondAdNetwork& localSecondAdNetwork();
/// Both stand-ins back to their first state, the overlay gone (tests).
void resetLocalAds();

} // namespace platform
