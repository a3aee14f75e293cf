// The HUD's coin trader: diamonds for coins or experience.
#include <cstdio>
#include <string>

#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "core/EventManager.h"
#include "core/Root.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/UIManager.h"

namespace {

int level() { return StoreManager::actorInfo.level; }
// At level 7 this is 110, and the large offer of ten times as much is 1100.
int smallExp() { return level() * 10 + 40; }

std::string offerText(int amount) {
    // The longest int takes 11 characters, so with the x and the terminator 13 of the 24 are used.
    char text[24];
    std::snprintf(text, sizeof text, "x%d", amount);
    return text;
}

} // namespace

// The amounts written here are repeated as numbers in the click handlers, so a changed offer has
// to be changed in both places.
void UIManager::resetCoinText() {
    const auto put = [](const platform::Ref<platform::Text>& label, int amount) {
        if (platform::Text* t = label.get()) t->text = offerText(amount);
    };
    put(txtBuyCoin, 200);
    put(txtBuyExp, smallExp());
    put(txtBuyCoin5, 2000);
    put(txtBuyExp5, smallExp() * 10);
}

void UIManager::clickBuyCoin() {
    SoundManager::playButton();
    if (StoreManager::costDiamond(10)) StoreManager::addCoin(200);
    resetCoinText();
}

void UIManager::clickBuyCoin5() {
    SoundManager::playButton();
    if (StoreManager::costDiamond(99)) StoreManager::addCoin(2000);
    resetCoinText();
}

void UIManager::clickBuyExp() { buyExp(10, level() * 10 + 40); }
void UIManager::clickBuyExp5() { buyExp(99, level() * 100 + 400); }

// `clickBuyExp` and `clickBuyExp5` work the amount out from the level before the purchase, so a
// level gained here raises only the next offer.
void UIManager::buyExp(int diamonds, double exp) {
    SoundManager::playButton();
    // At the level cap nothing is sold: no diamond goes before that is known.
    if (!StoreManager::canAddExp() || !StoreManager::costDiamond(diamonds)) return;
    // The actor is told only when `addExpAndShow` returns true.
    if (StoreManager::addExpAndShow(exp)) {
        if (GameActor* a = Root::actor.get()) a->onLevelUp();
    }
    // The level may have just risen, so the labels are written after the experience is added.
    resetCoinText();
    EventManager::getInstance().dispatchEvent(EventManager::EVENT_REF_USER_INFO);
}

void UIManager::tradeCoin(int diamonds) {
    SoundManager::playButton();
    if (!StoreManager::costDiamond(diamonds)) return;
    // `tradeCoinPct` is coins per diamond: at 40, 5 diamonds give 200 coins and 50 give 2000.
    StoreManager::addCoin(diamonds * tradeCoinPct);
    SoundManager::playSuccess();
    AnalyticsManager::tradeCoin(diamonds);
    StoreManager::save();
}

// Each pack carries its own coin amount instead of a rate, so larger packs pay better: 1 diamond
// gives 40 coins, 500 give 30000, or 60 each.
void UIManager::ctreadCoin(int diamonds, int coins) {
    SoundManager::playButton();
    if (StoreManager::costDiamond(diamonds)) StoreManager::addCoin(coins);
}
