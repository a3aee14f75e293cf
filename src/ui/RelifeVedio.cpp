/*
 * Offers a revive against coins, diamonds or a watched video, and passes each successful one to
 * UIManager::relife(). Showing the panel computes both prices from the player's record and
 * UIManager::relifeTime and stores them; the coin and diamond buttons then charge those stored
 * amounts. The video route takes two presses: one plays the video, its result sets relifeEnable,
 * and the next press spends that flag on the revive. Static inst points at the panel enabled last.
 */
#include "ui/RelifeVedio.h"

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/Records.h"
#include "platform/Resources.h"
#include "platform/Log.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"

RelifeVedio* RelifeVedio::inst = nullptr;

namespace {

/// The revive's analytics event names the chapter being played, when there is one.
void logBought(bool withGems) {
    // Without a chapter the revive still happens, but no event is sent.
    if (const ModelChapter* chapter = SceneManager::mc) AnalyticsManager::boughtRelife(withGems, chapter->id);
}

void revive() {
    if (UIManager::inst != nullptr) UIManager::inst->relife();
}

} // namespace

void RelifeVedio::read(const platform::FieldReader& f) {
    f.componentRef("textVideo", textVideo);
    f.componentRef("coinPrice", coinPrice);
    f.componentRef("gemPrice", gemPrice);
    f.objectRef("btnReward", btnReward);
}

const platform::Operations& RelifeVedio::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"coinRelife", Ops::call(&RelifeVedio::coinRelife)},
                         {"gemRelife", Ops::call(&RelifeVedio::gemRelife)},
                         {"loadRelifeAD", Ops::call(&RelifeVedio::loadRelifeAD)},
                         {"clickGetReward", Ops::call(&RelifeVedio::clickGetReward)}};
    return ops;
}

void RelifeVedio::OnEnable() {
    inst = this;
    refreshPrices();
}

void RelifeVedio::OnDestroy() {
    // If another panel has been enabled since, inst already points at that one and must stay.
    if (inst == this) inst = nullptr;
}

int RelifeVedio::coinCostFor(int level, bool cheaper, int revives) {
    // Level 5 without the flag after one revive: (50 + 190) * 2 = 480 coins; with the flag, (50 +
    // 110) * 2 = 320.
    return (level * 10 + (cheaper ? 110 : 190)) * (revives + 1);
}

int RelifeVedio::gemCostFor(int revives) { return revives * 10 + 10; }

void RelifeVedio::refreshPrices() {
    // The stored costs are what the buttons charge later, so the amount taken matches the amount
    // displayed. They go stale if the level or relifeTime changes without another call here.
    coinCost = coinCostFor(StoreManager::actorInfo.level, StoreManager::actorInfo.crv, UIManager::relifeTime);
    gemCost = gemCostFor(UIManager::relifeTime);
    if (platform::Text* t = coinPrice.get()) t->text = std::to_string(coinCost);
    if (platform::Text* t = gemPrice.get()) t->text = std::to_string(gemCost);
    if (platform::Text* t = textVideo.get()) t->text = DEF::getLLStr(relifeEnable ? 1021 : 1236);
}

void RelifeVedio::coinRelife() {
    SoundManager::playButton();
    // Payment comes before the revive; when it is refused, neither the revive nor its event
    // follows.
    if (!StoreManager::costCoin(coinCost)) return;
    revive();
    logBought(false);
}

void RelifeVedio::gemRelife() {
    SoundManager::playButton();
    if (!StoreManager::costDiamond(gemCost)) return;
    revive();
    logBought(true);
}

void RelifeVedio::loadRelifeAD() {
    SoundManager::playButton();
    if (relifeEnable) {
        // Cleared before reviving, so one video pays for one revive.
        relifeEnable = false;
        if (platform::Text* t = textVideo.get()) t->text = DEF::getLLStr(1236);
        revive();
        return;
    }
    // The answer may come after the panel is gone, so the callback holds a Ref and checks it
    // instead of keeping a plain this.
    platform::Ref<RelifeVedio> self(this);
    platform::SecondAdNetwork::instance().show("rewardedVideo", [self](platform::AdResult r) {
        if (RelifeVedio* v = self.get()) v->HandleShowResult(r);
    });
}

void RelifeVedio::HandleShowResult(platform::AdResult result) {
    if (result == platform::AdResult::Failed) {
        if (PopupManager::inst != nullptr) PopupManager::inst->showMsg("Video loading failed!");
        return;
    }
    // A skipped video still earns the revive here, unlike the diamond reward.
    if (result == platform::AdResult::Finished) platform::Log::info("Video completed - Offer a reward to the player");
    if (platform::Text* t = textVideo.get()) t->text = DEF::getLLStr(1021);
    relifeEnable = true;
}

void RelifeVedio::clickGetReward() {
    if (platform::GameObject* b = btnReward.get()) b->setActive(false);
    SoundManager::playSuccess();
}
