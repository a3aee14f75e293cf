/*
 * Chooses which shop rows are on offer, draws their quality and price factor, and renews the
 * offers for diamonds or for free. draw supplies the random numbers and rollFor turns them into a
 * result, so the same inputs give the same roll. The two renewals differ only in what they demand
 * first, a payment or a timer that has run out, and then share one sequence that works through the
 * calling shop's callbacks.
 */
#include "ui/ShopOffers.h"

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/RewardVedio.h"

// Both ends of the chapter range count: a row from 3 to 5 is listed in chapters 3, 4 and 5. The
// pointers lead into the table itself, so they hold only while its rows stay in place.
std::vector<const ModelGunShop*> ShopOffers::rowsOnOffer(int div) {
    std::vector<const ModelGunShop*> rows;
    const int chapter = StoreManager::actorInfo.chapterID;
    const DataTable<ModelGunShop>& table = DataTableManager::gunShopTable;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ModelGunShop& row = table.at(i);
        if (row.div == div && row.chapterMin <= chapter && chapter <= row.chapterMax) rows.push_back(&row);
    }
    return rows;
}

bool ShopOffers::diamondRoll(bool useGem) {
    // A roll that is already a diamond roll skips the draw and passes through unchanged.
    if (!useGem && DEF::GAME_VERSION == 11 && DEF::randomInt(0, 100) < 30) return true;
    return useGem;
}

int ShopOffers::offersOfRow() { return DEF::randomInt(0, 100) < 20 ? 2 : 1; }

ShopOffers::Roll ShopOffers::draw(bool useGem) {
    const int b = DEF::randomInt(0, 1000);
    const float x = DEF::random(0.95f, 1.05f);
    return rollFor(b, x, useGem);
}

// The limits are cumulative. With gems, qualities 1 to 4 have 300, 530, 150 and 20 chances in
// 1000; without, qualities 0 to 3 have 300, 600, 70 and 30. For b = 850 and x = 1 the result is
// quality 3 at 1.8 with gems, but quality 1 at 0.8 without.
ShopOffers::Roll ShopOffers::rollFor(int b, float x, bool useGem) {
    if (useGem) {
        if (b < 300) return {1, x * 0.8f};
        if (b < 830) return {2, x};
        if (b < 980) return {3, x * 1.8f};
        return {4, x * 3};
    }
    if (b < 300) return {0, x * 0.5f};
    if (b < 900) return {1, x * 0.8f};
    if (b < 970) return {2, x};
    return {3, x * 1.8f};
}

bool ShopOffers::freeRenewalDue() { return StoreManager::actorInfo.shopFreeTime >= DEF::MAX_FREE_SHOP_TIME; }

// Minutes do not roll over into hours: 125 gives "2:05" and 3600 gives "60:00".
std::string ShopOffers::clock(int seconds) {
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s <= 9 ? ":0" : ":") + std::to_string(s);
}

void ShopOffers::showFreeTime(platform::Text* label, platform::GameObject* speedUp) {
    if (!freeRenewalDue()) {
        // The cast drops any fraction, so 9.7 seconds left read as "0:09".
        const int r = static_cast<int>(DEF::MAX_FREE_SHOP_TIME - StoreManager::actorInfo.shopFreeTime);
        if (label != nullptr) {
            label->text = clock(r);
            label->color = DEF::COLOR_RED;
        }
        if (DEF::GAME_VERSION == 11 && speedUp != nullptr) speedUp->setActive(false);
        return;
    }
    if (label != nullptr) {
        label->text = DEF::getLLStr(2417);  // "Free" in the player's language
        label->color = DEF::COLOR_GOLD;
    }
    if (speedUp != nullptr) speedUp->setActive(false);
}

namespace {

// The order matters: the profile is saved after the roll, so the save covers what the roll wrote
// there, and the list is rebuilt last from the new offers.
void renew(bool& resetFlag, const std::function<void()>& rollWithGems, const std::function<void()>& relist,
           const std::string& event) {
    SoundManager::playSuccess();
    resetFlag = false;
    rollWithGems();
    StoreManager::save();
    relist();
    AnalyticsManager::log(event);
}

} // namespace

void ShopOffers::renewForDiamonds(bool& resetFlag, const std::function<void()>& rollWithGems,
                                  const std::function<void()>& relist, const std::string& event) {
    // Payment comes first; if it fails, the flag, the offers and the list stay as they are.
    if (!StoreManager::costDiamond(RESET_PRICE)) return;
    renew(resetFlag, rollWithGems, relist, event);
}

void ShopOffers::renewForFree(bool& resetFlag, const std::function<void()>& rollWithGems,
                              const std::function<void()>& relist, const std::string& event) {
    if (!freeRenewalDue()) {
        SoundManager::playButton();
        return;
    }
    RewardVedio::speedUp = 0;
    // Reset ahead of renew, so that the save inside it comes after the timer's restart.
    StoreManager::actorInfo.shopFreeTime = 0;
    renew(resetFlag, rollWithGems, relist, event);
}
