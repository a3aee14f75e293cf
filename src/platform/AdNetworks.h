#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

/// How a full-screen video of the second network ended (the network's own numbers).
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };

/// A rewarded video of the first network for one ad unit. The notifications arrive later, on the
/// main thread, never during the call that caused them; destroying the object silences them.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    std::function<void()> onFailedToLoad;
    std::function<void()> onRewarded;
    std::function<void()> onClosed;
    /// Loads a video with a fresh request.
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    /// Shows the loaded video full screen; nothing when none is loaded.
    virtual void show() = 0;
};

/// A banner of the first network in the standard size at the bottom of the screen.
class BannerAd {
public:
    virtual ~BannerAd() = default;
    std::function<void()> onLoaded;
    std::function<void()> onFailedToLoad;
    virtual void load() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool shown() const = 0;
};

/// The first advertisement network: rewarded-ad objects and banners by ad unit id.
class FirstAdNetwork {
public:
    virtual ~FirstAdNetwork() = default;
    static FirstAdNetwork& instance();
    /// Puts another network in place (none: the local stand-in again). Not owned.
    static void install(FirstAdNetwork* network);

    virtual void start(const std::string& appId) = 0;
    virtual std::unique_ptr<RewardedVideoAd> createRewardedVideo(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<BannerAd> createBanner(const std::string& adUnitId) = 0;
};

/// The second advertisement network: full-screen videos by placement name.
class SecondAdNetwork {
public:
    virtual ~SecondAdNetwork() = default;
    static SecondAdNetwork& instance();
    static void install(SecondAdNetwork* network);

    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    /// Shows the placement; `done` hears the result later on the main thread (failed at once-ish
    /// when the placement is not ready).
    virtual void show(const std::string& placement, std::function<void(AdResult)> done) = 0;
};

} // namespace platform
