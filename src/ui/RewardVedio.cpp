/*
 * Runs the rewarded-video offer over two ad networks, from finding a ready video to paying the
 * diamonds. minorUpdate polls the networks into the static flags firstRewardOK and secondRewardOK,
 * which decide whether the offer button shows and let the loading bar finish. A press on the offer
 * starts the bar; fixedUpdate moves it through its states, and its last state calls
 * clickRequstReward to pick a network. The network's callback clears the matching flag, so polling
 * looks for the next video, and a completed video goes through addDiamond to the count that starts
 * the rest. The banner has its own cycle of request, show, hide and replacement.
 */
#include "ui/RewardVedio.h"

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/PopupManager.h"

RewardVedio* RewardVedio::inst = nullptr;
int RewardVedio::dd = 0;
bool RewardVedio::secondRewardOK = false;
bool RewardVedio::firstRewardOK = false;
bool RewardVedio::banerOK = false;
bool RewardVedio::adOK = false;
int RewardVedio::speedUp = 0;

namespace {

const char* const REWARDED_PLACEMENT = "rewardedVideo";
const char* const HALL_PLACEMENT = "video";
const char* const FAILED_TEXT = "Video loading failed!";

double now() { return platform::Time::time; }

} // namespace

void RewardVedio::read(const platform::FieldReader& f) {
    f.objectRef("btnADS", btnADS);
    f.objectRef("loadingBar", loadingBar);
    f.componentRef("degree", degree);
    f.componentRef("txtLoading", txtLoading);
}

const platform::Operations& RewardVedio::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"clickOpenAD", Ops::call(&RewardVedio::clickOpenAD)},
                         {"cancelLoading", Ops::call(&RewardVedio::cancelLoading)}};
    return ops;
}

void RewardVedio::Awake() {
    inst = this;
    initFirstNet();
    // With this version polling starts at once; otherwise it waits until showLoading sets adon.
    if (DEF::GAME_VERSION == 10) adon = true;
}

void RewardVedio::OnDestroy() {
    if (inst == this) inst = nullptr;
    // The networks' objects go with their owner, and their notifications with them.
    rewardBasedVideo.reset();
    bannerView.reset();
}

void RewardVedio::resetShared() {
    inst = nullptr;
    dd = 0;
    secondRewardOK = firstRewardOK = banerOK = adOK = false;
    speedUp = 0;
}

void RewardVedio::initFirstNet() {
    // Awake may run again on the same object; the networks' objects are set up once for it.
    if (adModInited) return;
    adModInited = true;
    platform::FirstAdNetwork& net = platform::FirstAdNetwork::instance();
    net.start(platform::Settings::get("firstNetworkAppId", "xxx"));
    // The ids must be read before requestBanner and createRewardedVideo use them.
    rewardID = platform::Settings::get("rewardedVideoAdUnitId", rewardID);
    bannerID = platform::Settings::get("bannerAdUnitId", bannerID);
    requestBanner();
    rewardBasedVideo = net.createRewardedVideo(rewardID);
    // These callbacks keep a plain this, which relies on the video object being owned here and
    // reset in OnDestroy. Delayed calls go through after(), which holds a Ref instead.
    rewardBasedVideo->onFailedToLoad = [this] { HandleRewardBasedVideoFailedToLoad(); };
    rewardBasedVideo->onRewarded = [this] { HandleRewardBasedVideoRewarded(); };
    rewardBasedVideo->onClosed = [this] { HandleRewardBasedVideoClosed(); };
}

void RewardVedio::after(float seconds, void (RewardVedio::*what)()) {
    platform::Ref<RewardVedio> self(this);
    platform::Engine::invokeLater(&gameObject(), seconds, [self, what] {
        // The component may be destroyed during the wait; the call is then dropped.
        if (RewardVedio* r = self.get()) (r->*what)();
    });
}

void RewardVedio::setOfferShown(bool shown) {
    platform::GameObject* button = btnADS.get();
    // Called on each minorUpdate, so the button is touched just when its state has to change.
    if (button != nullptr && button->activeSelf() != shown) button->setActive(shown);
}

void RewardVedio::minorUpdate(int d) {
    // A reference into the player's record: the countdown changes actorInfo itself, and
    // addRewadCount restarts it there.
    int& rest = StoreManager::actorInfo.Adly;
    if (rest > 0) {
        // Stops at zero when the step is larger than the rest: 3 left and d = 5 gives 0. The
        // button stays hidden in this call even if the rest has just run out, and can return on
        // the next one.
        rest = rest > d ? rest - d : 0;
        setOfferShown(false);
    } else {
        // notLoad stays true until the first video request, so the offer is visible before a
        // network has reported anything. After that it needs a ready video.
        setOfferShown(notLoad || secondRewardOK || firstRewardOK);
    }
    if (adon) pollNetworks();
}

void RewardVedio::pollNetworks() {
    // A flag that is true is not asked again; it holds until a result callback clears it.
    if (rewardBasedVideo && !firstRewardOK) firstRewardOK = rewardBasedVideo->isLoaded();
    platform::SecondAdNetwork& second = platform::SecondAdNetwork::instance();
    if (!second.isSupported()) return;
    if (second.isInitialized()) {
        if (!secondRewardOK) secondRewardOK = second.isReady(REWARDED_PLACEMENT);
        if (DEF::GAME_VERSION == 10 && !adOK) adOK = second.isReady(HALL_PLACEMENT);
        return;
    }
    // The first poll starts it; a start that does not take is tried again about every 50 s.
    if (dd > 0) --dd;
    // dd starts at 0, so the first poll initializes. It is then 50 and drops by one a poll, so the
    // fiftieth poll after that reaches 0 and tries again, unless the network reports itself
    // initialized first.
    if (dd == 0) {
        dd = 50;
        second.initialize(platform::Settings::get("secondNetworkGameId", "xxx"), true);
    }
}

void RewardVedio::clickOpenAD() {
    SoundManager::playButton();
    // One explicit load per object; later loads are scheduled by the closed and failed callbacks.
    if (!ll) {
        loadAD();
        ll = true;
    }
    showLoading();
}

void RewardVedio::loadAD() {
    if (rewardBasedVideo) rewardBasedVideo->load();
}

void RewardVedio::showLoading() {
    state = 0;
    act = true;
    baseV = 0.1f;
    if (platform::Slider* s = degree.get()) s->value = 0.1f;
    tc = now();
    // Polling must be running from here on, or the bar could wait at 0.4 with no flag ever turning
    // true.
    adon = true;
    if (platform::GameObject* bar = loadingBar.get()) bar->setActive(true);
}

void RewardVedio::cancelLoading() {
    SoundManager::playButton();
    if (platform::GameObject* bar = loadingBar.get()) bar->setActive(false);
    act = false;
}

void RewardVedio::fixedUpdate() {
    if (!act) return;
    // While a delay runs the bar keeps its value, but the dots below still move.
    if (!checkWait()) stepLoadingBar();
    if (!act) return;  // the bar finished and a video was asked for
    // ct runs 0, 1, 2, 3 and back to 0, changing after more than 0.3 s, so the text goes from no
    // dots to three and starts over.
    if (platform::Text* t = txtLoading.get()) t->text = std::string("Loading") + std::string(static_cast<size_t>(ct), '.');
    if (now() - tc > 0.3) {
        ct = ct >= 3 ? 0 : ct + 1;
        tc = now();
    }
    if (platform::Slider* s = degree.get()) s->value = baseV;
}

void RewardVedio::stepLoadingBar() {
    // Each call sets one bar value, picks the next state and sets how long the value stays. With a
    // video already there the waits add up to 0.2 + 0.3 + 0.3 + 0.3 + 0.2 = 1.3 s, plus the gaps
    // between calls.
    switch (state) {
        case 0: baseV = 0.1f; state = 1; delay(0.2); break;
        case 1: baseV = 0.2f; state = 2; delay(0.3); break;
        case 2: baseV = 0.3f; state = 3; delay(0.3); break;
        case 3:
            // Waits at 0.4 until a network has a video (or the player cancels).
            if (firstRewardOK || secondRewardOK) {
                baseV = 0.9f;
                state = 4;
            } else {
                baseV = 0.4f;
            }
            delay(0.3);
            break;
        case 4: baseV = 1.0f; state = 5; delay(0.2); break;
        default:
            state = 0;
            // act goes false before the video is requested; fixedUpdate tests it right after this
            // step and leaves the closed bar alone.
            act = false;
            if (platform::GameObject* bar = loadingBar.get()) bar->setActive(false);
            clickRequstReward();
            break;
    }
}

void RewardVedio::clickRequstReward() {
    // From the first request on, the offer button depends on the ready flags alone.
    notLoad = false;
    AnalyticsManager::log("reqAD");
    const bool first = rewardBasedVideo && firstRewardOK;
    const bool second = secondRewardOK;
    if (first && second) {
        // tt starts true, so with both ready the first network goes first, then the second, and so
        // on. A turn with one network ready leaves tt as it was.
        if (tt) {
            showFirstNetAd();
        } else {
            showSecondNetAd();
        }
        tt = !tt;
    } else if (first) {
        showFirstNetAd();
    } else if (second) {
        showSecondNetAd();
    }
}

void RewardVedio::showFirstNetAd() {
    if (!rewardBasedVideo || !firstRewardOK) return;
    rewardBasedVideo->show();
    AnalyticsManager::log("ShowRewardAD");
}

void RewardVedio::showSecondNetAd() {
    platform::Ref<RewardVedio> self(this);
    platform::SecondAdNetwork::instance().show(REWARDED_PLACEMENT, [self](platform::AdResult r) {
        if (RewardVedio* v = self.get()) v->HandleShowResult(r);
    });
}

void RewardVedio::HandleShowResult(platform::AdResult result) {
    // Cleared whatever the result, so that the next poll asks the network again.
    secondRewardOK = false;
    switch (result) {
        case platform::AdResult::Failed:
            if (PopupManager::inst != nullptr) PopupManager::inst->showMsg(FAILED_TEXT);
            break;
        case platform::AdResult::Finished:
            addDiamond();
            AnalyticsManager::log("showAD");
            break;
        case platform::AdResult::Skipped: break;
    }
}

void RewardVedio::HandleRewardBasedVideoRewarded() {
    // Pays, but does not load the next video; the closed callback does that.
    firstRewardOK = false;
    addDiamond();
}

void RewardVedio::HandleRewardBasedVideoClosed() {
    firstRewardOK = false;
    // The next video is requested 20 s after closing; a failed load waits 60 s instead.
    after(20, &RewardVedio::loadAD);
}

void RewardVedio::HandleRewardBasedVideoFailedToLoad() {
    firstRewardOK = false;
    after(60, &RewardVedio::loadAD);
}

void RewardVedio::addDiamond() {
    // The diamonds are added before the count, whose save() then runs with the diamonds, adct and
    // Adly all updated.
    StoreManager::addDiamond(REWARD_DIAMONDS);
    addRewadCount();
}

void RewardVedio::addRewadCount() {
    ActorInfo& info = StoreManager::actorInfo;
    ++info.adct;
    // The first reward leaves adct at 1. The second makes it 2, which sets the 120 s rest and
    // returns the count to 0.
    if (info.adct > 1) {
        info.Adly = REST_SECONDS;
        info.adct = 0;
    }
    StoreManager::save();
}

void RewardVedio::requestBanner() {
    // The old banner goes before its replacement is made, and banerOK stays false until the new
    // one has loaded, so showBanner does nothing in between.
    bannerView.reset();
    banerOK = false;
    banerTime = 0;
    bannerView = platform::FirstAdNetwork::instance().createBanner(bannerID);
    bannerView->onLoaded = [this] { HandleBannerAdLoaded(); };
    bannerView->onFailedToLoad = [this] { HandleBannerAdFailedToLoad(); };
    bannerView->load();
}

void RewardVedio::HandleBannerAdLoaded() {
    // A loaded banner is kept hidden until showBanner asks for it.
    if (bannerView) bannerView->hide();
    banerOK = true;
}

void RewardVedio::HandleBannerAdFailedToLoad() { after(30, &RewardVedio::requestBanner); }

void RewardVedio::showBanner() {
    if (!banerOK || !bannerView) return;
    ++banerTime;
    bannerView->show();
}

void RewardVedio::hideBanner() {
    if (bannerView) bannerView->hide();
    // A banner shown many times is replaced by a fresh one.
    if (banerTime > 5) requestBanner();
}

void RewardVedio::showAD() {
    // The callback touches just the static adOK, so it needs no living component.
    platform::SecondAdNetwork::instance().show(HALL_PLACEMENT, [](platform::AdResult) { adOK = false; });
}

// delayTIme is a point in time, not a length: delay(0.3) at 12.0 makes this true up to and
// including 12.3.
bool RewardVedio::checkWait() const { return now() <= delayTIme; }
void RewardVedio::delay(double k) { delayTIme = now() + k; }
