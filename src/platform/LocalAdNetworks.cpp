/*
 * Imitates two advertisement networks inside the game, with timers and ordinary UI objects in
 * place of real ads. A request waits out loadSeconds and then marks an ad ready; showing it uses
 * up that readiness and puts up a full-screen video, of which both networks share a single one.
 * The end of the video sends the result on after answerSeconds. The delays run on one carrier
 * object, and the shared settings are read at the moment they matter, so a change can still affect
 * a request already under way.
 */
#include "platform/LocalAdNetworks.h"

#include <cmath>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace platform {
namespace {

FirstAdNetwork* installedFirst = nullptr;
SecondAdNetwork* installedSecond = nullptr;

/// The object the delayed answers run on; it survives scene loads like the networks do.
GameObject* carrier() {
    static Ref<GameObject> object;
    if (!object) {
        GameObject* made = Engine::create("AdNetworks");
        Engine::dontDestroyOnLoad(made);
        object.reset(made);
    }
    return object.get();
}

// Answers hang on the carrier and not on the ad's own screen, because end() destroys that screen
// before its answer is due.
void later(float seconds, std::function<void()> answer) { Engine::invokeLater(carrier(), seconds, std::move(answer)); }

// Equal anchors pin the rectangle to one point and `size` is its size; anchors {0,0} to {1,1} with
// a zero size stretch it over the whole parent, as the shade of the video does.
RectTransform* place(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    auto* rect = o.addComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

GameObject* addChild(GameObject& parent, const std::string& name) {
    return parent.adoptChild(std::make_unique<GameObject>(name));
}

Text* addLabel(GameObject& parent, const std::string& name, const std::string& text, float size, glm::vec2 anchor,
               glm::vec2 position, glm::vec2 box) {
    GameObject* o = addChild(parent, name);
    place(*o, anchor, anchor, position, box);
    auto* label = o->addComponent<Text>();
    label->text = text;
    label->fontSize = size;
    return label;
}

/// The full-screen video: a dark screen with the network's name, a moving picture, the seconds
/// left and a skip button. It swallows every pointer, as a video over the game does.
class AdVideoPlayer : public Component {
public:
    const char* typeName() const override { return "AdVideoPlayer"; }
    void Update() override {
        // Unscaled time keeps the video running when the game has slowed or stopped its own clock.
        left -= Time::unscaledDeltaTime;
        shown += Time::unscaledDeltaTime;
        if (left <= 0) {
            end(true);
            return;
        }
        // Rounding up shows 5.2 seconds as "6 s" and the last fraction as "1 s"; zero is never
        // shown, since the check above has already ended the video.
        if (Text* t = countdown.get()) t->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        // Swings the picture 260 to either side of the centre, one full swing in about 3.7 seconds
        // (2 pi / 1.7).
        if (RectTransform* r = picture.get()) r->anchoredPosition.x = std::sin(shown * 1.7f) * 260;
    }
    // The one way a video ends with an answer, reached from the countdown, the skip button and
    // LocalAdVideo. The first call decides the result and ended_ makes later ones do nothing.
    // `done` is moved into a local before the destroy, so the callback does not depend on the
    // player still existing when the answer is due.
    void end(bool finished) {
        if (ended_) return;
        ended_ = true;
        std::function<void(bool)> d = std::move(done);
        Engine::destroy(&gameObject());
        if (d) later(localAdSettings().answerSeconds, [d, finished] { d(finished); });
    }

    float left = 0;
    float shown = 0;
    std::string network;
    std::function<void(bool finished)> done;
    Ref<Text> countdown;
    Ref<RectTransform> picture;

private:
    bool ended_ = false;
};

// Nothing resets this when a video ends by itself, so the next one can start only once this Ref
// reads empty after the destroy.
Ref<AdVideoPlayer> currentVideo;

/// Starts a video of `network`; `done(finished)` hears how it ended. False when one already plays.
bool playVideo(const std::string& network, std::function<void(bool finished)> done) {
    // A refusal happens before anything is built and never calls `done`; the caller has to send
    // its own failure answer.
    if (currentVideo) return false;
    auto screen = std::make_unique<GameObject>("AdVideo");
    auto* canvas = screen->addComponent<Canvas>();
    // Above the banner's canvas, which uses 90.
    canvas->sortOrder = 100;
    GameObject* shade = addChild(*screen, "Shade");
    place(*shade, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    shade->addComponent<Image>()->color = {0.02f, 0.02f, 0.03f, 1};
    GameObject* strip = addChild(*screen, "Picture");
    RectTransform* pictureRect = place(*strip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {220, 220});
    auto* picture = strip->addComponent<Image>();
    picture->color = {0.85f, 0.55f, 0.15f, 1};
    // Half of the 220 side, which rounds the square into a disc.
    picture->cornerRadius = 110;
    picture->raycastTarget = false;
    addLabel(*screen, "Network", "Advertisement - " + network + " (test)", 30, {0.5f, 1}, {0, -60}, {900, 50});
    Text* countdown = addLabel(*screen, "Countdown", "", 28, {0.5f, 0}, {0, 90}, {600, 44});
    GameObject* skip = addChild(*screen, "Skip");
    place(*skip, {1, 1}, {1, 1}, {-110, -50}, {160, 56});
    auto* skipLook = skip->addComponent<Image>();
    skipLook->color = {0.3f, 0.3f, 0.33f, 0.95f};
    skipLook->cornerRadius = 10;
    auto* skipButton = skip->addComponent<Button>();
    addLabel(*skip, "Label", "Skip", 26, {0.5f, 0.5f}, {0, 0}, {160, 56});

    // Only ownership moves here, not the objects, so the countdown, picture and button pointers
    // taken above stay valid.
    GameObject* added = Engine::add(std::move(screen));
    Engine::dontDestroyOnLoad(added);
    auto* player = added->addComponent<AdVideoPlayer>();
    // Has to be set before the player's first Update: with the default of 0 the video would end at
    // once and count as finished.
    player->left = localAdSettings().videoSeconds;
    player->network = network;
    player->done = std::move(done);
    player->countdown.reset(countdown);
    player->picture.reset(pictureRect);
    // The button keeps a Ref and not the bare pointer, so a press that comes after the player is
    // gone finds nothing to end.
    Ref<AdVideoPlayer> self(player);
    skipButton->listeners.push_back([self] {
        if (AdVideoPlayer* p = self.get()) p->end(false);
    });
    currentVideo.reset(player);
    Log::info("ads: " + network + " video starts");
    return true;
}

/// The stand-in's rewarded video: its notifications are silenced when it goes.
class LocalRewardedVideo : public RewardedVideoAd {
public:
    explicit LocalRewardedVideo(std::string unit) : unit_(std::move(unit)) {}
    void load() override {
        if (loading_ || loaded_) return;
        loading_ = true;
        // The delayed callback captures `this`, which may be deleted during the wait. alive_ is
        // the only owner of its flag, so the weak pointer expires with the ad and the callback
        // leaves before touching a member.
        std::weak_ptr<bool> alive = alive_;
        later(localAdSettings().loadSeconds, [this, alive] {
            if (alive.expired()) return;
            // Cleared before the fill is decided, so load() can be called again after a failure,
            // even from within onFailedToLoad.
            loading_ = false;
            if (localAdSettings().noFill) {
                if (onFailedToLoad) onFailedToLoad();
                return;
            }
            loaded_ = true;
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        if (!loaded_) return;
        // Spent before the outcome is known: a show that fails also uses up the load, and load()
        // must run again.
        loaded_ = false;
        std::weak_ptr<bool> alive = alive_;
        auto closed = [this, alive] {
            if (!alive.expired() && onClosed) onClosed();
        };
        // A failed show is reported by onClosed alone, without a reward.
        if (localAdSettings().failShow) {
            later(localAdSettings().answerSeconds, closed);
            return;
        }
        // end() has already waited answerSeconds before this runs, so closed() is called directly,
        // whereas the two failure paths add the delay themselves. A finished video gives the
        // reward first and then closes; a skipped one only closes.
        const bool started = playVideo("first network", [this, alive, closed](bool finished) {
            if (alive.expired()) return;
            if (finished && onRewarded) onRewarded();
            closed();
        });
        if (!started) later(localAdSettings().answerSeconds, closed);
    }

private:
    std::string unit_;
    bool loading_ = false;
    bool loaded_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The stand-in's banner: a strip along the bottom of the screen, over everything but a video.
class LocalBanner : public BannerAd {
public:
    explicit LocalBanner(std::string unit) : unit_(std::move(unit)) {}
    ~LocalBanner() override {
        // The strip is kept across scene loads, so no scene change would remove it; it has to go
        // with its banner.
        if (GameObject* o = strip_.get()) Engine::destroy(o);
    }
    // Each call schedules its own answer. Nothing sets loaded_ back to false, so a later request
    // without a fill leaves an already loaded banner showable.
    void load() override {
        std::weak_ptr<bool> alive = alive_;
        later(localAdSettings().loadSeconds, [this, alive] {
            if (alive.expired()) return;
            if (localAdSettings().noFill) {
                if (onFailedToLoad) onFailedToLoad();
                return;
            }
            loaded_ = true;
            if (onLoaded) onLoaded();
        });
    }
    void show() override {
        // Showing before the load has been filled does nothing and is not remembered; the caller
        // shows again from onLoaded. The strip is built on the first successful show, and after
        // that show and hide only switch it on and off.
        if (!loaded_) return;
        if (!strip_) build();
        if (GameObject* o = strip_.get()) o->setActive(true);
    }
    void hide() override {
        if (GameObject* o = strip_.get()) o->setActive(false);
    }
    bool shown() const override { return strip_ && strip_->activeSelf(); }

private:
    void build() {
        auto screen = std::make_unique<GameObject>("AdBanner");
        screen->addComponent<Canvas>()->sortOrder = 90;
        GameObject* strip = addChild(*screen, "Strip");
        place(*strip, {0.5f, 0}, {0.5f, 0}, {0, 30}, {640, 60});
        auto* look = strip->addComponent<Image>();
        look->color = {0.93f, 0.93f, 0.88f, 0.96f};
        look->raycastTarget = false;
        Text* label = addLabel(*strip, "Label", "Advertisement - test banner", 24, {0.5f, 0.5f}, {0, 0}, {620, 56});
        label->color = {0.1f, 0.1f, 0.12f, 1};
        GameObject* added = Engine::add(std::move(screen));
        Engine::dontDestroyOnLoad(added);
        strip_.reset(added);
    }
    std::string unit_;
    bool loaded_ = false;
    Ref<GameObject> strip_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

// Returned by reference and read live: loadSeconds counts when a request is made, noFill when its
// wait is over. With a 3 second load, setting noFill after 1 second still makes that request fail.
LocalAdSettings& localAdSettings() {
    static LocalAdSettings settings;
    return settings;
}

LocalFirstAdNetwork& localFirstAdNetwork() {
    static LocalFirstAdNetwork network;
    return network;
}

LocalSecondAdNetwork& localSecondAdNetwork() {
    static LocalSecondAdNetwork network;
    return network;
}

FirstAdNetwork& FirstAdNetwork::instance() { return installedFirst ? *installedFirst : localFirstAdNetwork(); }
void FirstAdNetwork::install(FirstAdNetwork* network) { installedFirst = network; }
SecondAdNetwork& SecondAdNetwork::instance() { return installedSecond ? *installedSecond : localSecondAdNetwork(); }
void SecondAdNetwork::install(SecondAdNetwork* network) { installedSecond = network; }

void resetLocalAds() {
    if (AdVideoPlayer* p = currentVideo.get()) {
        // Dropping the callback first means the removed video reports no result to anyone.
        p->done = nullptr;
        Engine::destroy(&p->gameObject());
    }
    // Cleared by hand so that a new video can start right away, without waiting for the destroy to
    // show in the Ref.
    currentVideo.reset();
    localAdSettings() = LocalAdSettings();
    localFirstAdNetwork() = LocalFirstAdNetwork();
    // Reset and not overwritten like the first network: a fresh object would put generation_ back
    // to 0, and fills still waiting from generation 0 would count as current again.
    localSecondAdNetwork().reset();
}

bool LocalAdVideo::playing() { return static_cast<bool>(currentVideo); }
float LocalAdVideo::secondsLeft() { return currentVideo ? currentVideo->left : 0; }
std::string LocalAdVideo::network() { return currentVideo ? currentVideo->network : ""; }

bool LocalAdVideo::skip() {
    if (!currentVideo) return false;
    currentVideo->end(false);
    return true;
}

// Takes the same path as a countdown that ran out, so the result still arrives answerSeconds
// later.
bool LocalAdVideo::finish() {
    if (!currentVideo) return false;
    currentVideo->end(true);
    return true;
}

void LocalFirstAdNetwork::start(const std::string& appId) {
    // started() only tests whether this is empty, so starting with an empty id leaves the network
    // not started.
    appId_ = appId;
    Log::info("ads: first network started (" + appId + ")");
}

std::unique_ptr<RewardedVideoAd> LocalFirstAdNetwork::createRewardedVideo(const std::string& adUnitId) {
    return std::make_unique<LocalRewardedVideo>(adUnitId);
}

std::unique_ptr<BannerAd> LocalFirstAdNetwork::createBanner(const std::string& adUnitId) {
    return std::make_unique<LocalBanner>(adUnitId);
}

bool LocalSecondAdNetwork::isSupported() const { return localAdSettings().supported; }

void LocalSecondAdNetwork::initialize(const std::string& gameId, bool testMode) {
    // A repeated call keeps the first game id and test mode and does not schedule a second set of
    // fills.
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    Log::info("ads: second network started (" + gameId + (testMode ? ", test mode)" : ")"));
    fill("rewardedVideo");
    fill("video");
}

void LocalSecondAdNetwork::fill(const std::string& placement) {
    // Copied now and compared when the wait is over. If reset() raises the counter from 0 to 1 in
    // between, this fill is dropped, even when initialize() has run again and scheduled its own.
    const int generation = generation_;
    later(localAdSettings().loadSeconds, [this, placement, generation] {
        if (generation != generation_ || !initialized_) return;
        // Without a fill the placement stays unready and asks again later, as a network retries.
        if (localAdSettings().noFill) {
            // Repeats every loadSeconds until noFill is switched off or the network is reset.
            fill(placement);
            return;
        }
        (placement == "video" ? readyVideo_ : readyRewarded_) = true;
    });
}

// Only these two placement names exist here; any other is never ready, so showing it answers
// Failed.
bool LocalSecondAdNetwork::isReady(const std::string& placement) const {
    if (!initialized_) return false;
    if (placement == "video") return readyVideo_;
    if (placement == "rewardedVideo") return readyRewarded_;
    return false;
}

void LocalSecondAdNetwork::show(const std::string& placement, std::function<void(AdResult)> done) {
    // Failures are delayed like real results, so `done` never runs while the caller is still
    // inside show().
    auto answer = [done](AdResult r) {
        if (done) later(localAdSettings().answerSeconds, [done, r] { done(r); });
    };
    if (!isReady(placement) || localAdSettings().failShow) {
        answer(AdResult::Failed);
        return;
    }
    (placement == "video" ? readyVideo_ : readyRewarded_) = false;
    const int generation = generation_;
    // The result is delivered before the refill is requested, so a reset made inside `done`
    // already changes the generation and no refill follows.
    const bool started = playVideo("second network", [this, placement, generation, done](bool finished) {
        if (done) done(finished ? AdResult::Finished : AdResult::Skipped);
        if (generation == generation_) fill(placement);
    });
    if (!started) answer(AdResult::Failed);
}

void LocalSecondAdNetwork::reset() {
    initialized_ = false;
    testMode_ = false;
    gameId_.clear();
    readyRewarded_ = readyVideo_ = false;
    // Counts on and never returns to 0, which is what makes the fills of earlier runs
    // recognisable.
    ++generation_;
}

} // namespace platform
