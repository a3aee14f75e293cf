/*
 * Sells guns from a rolled offer held in the profile's shopGunList, which therefore outlives the
 * panel. Enabling the panel runs initGunBag, which rolls if needed, sorts the offer, builds the
 * cells and shows the first gun. select changes curGun, the gun both buy buttons act on. A
 * purchase alters the profile and then runs initGunBag again, so the cells never keep a sold gun.
 */
#include "ui/GunShopView.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/EffectTexts.h"
#include "ui/GunBagCellView.h"
#include "ui/GunBagView.h"
#include "ui/PopupManager.h"
#include "ui/ShopOffers.h"
#include "ui/UIManager.h"

GunShopView* GunShopView::inst = nullptr;

void GunShopView::read(const platform::FieldReader& f) {
    card.read(f);
    f.componentRef("priceCoin", priceCoin);
    f.componentRef("priceDiamond", priceDiamond);
    f.componentRef("freeTime", freeTime);
    f.objectRef("speedUp", speedUp);
}

const platform::Operations& GunShopView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"closePanel", &UIManager::closeOpenPanel},
                         {"coinBuy", Ops::call(&GunShopView::coinBuy)},
                         {"gemBuy", Ops::call(&GunShopView::gemBuy)},
                         {"resetShopByGem", Ops::call(&GunShopView::resetShopByGem)},
                         {"resetShopByFree", Ops::call(&GunShopView::resetShopByFree)}};
    return ops;
}

void GunShopView::OnEnable() {
    inst = this;
    card.stand.setShown(true);
    initGunBag();
}

void GunShopView::OnDisable() {
    // The pointer is cleared only while it still names this view; another view that has enabled
    // itself since keeps its entry.
    if (inst == this) inst = nullptr;
    StoreManager::save();
    card.close();
    cbcv.reset();
}

void GunShopView::Update() { card.stand.turn(platform::Time::deltaTime); }

void GunShopView::FixedUpdate() { ShopOffers::showFreeTime(freeTime.get(), speedUp.get()); }

void GunShopView::resetGunShop(bool useGem) {
    // The flag returned here replaces the caller's and governs every draw below.
    useGem = ShopOffers::diamondRoll(useGem);
    // This refers to the profile's own list, so clearing it discards the old offer at once.
    // Nothing is saved here.
    std::vector<std::shared_ptr<Gun>>& offer = StoreManager::actorInfo.shopGunList;
    offer.clear();
    for (const ModelGunShop* row : ShopOffers::rowsOnOffer(ShopOffers::DIV_GUN)) {
        const int n = ShopOffers::offersOfRow();
        for (int k = 0; k < n; ++k) {
            const ShopOffers::Roll roll = ShopOffers::draw(useGem);
            std::shared_ptr<Gun> g = GunManager::createGun(row->itemId, roll.quality);
            // A gun that could not be created is skipped without a new draw, so the offer can end
            // up shorter than the number of draws.
            if (!g) continue;
            // One factor scales both prices, and fractions are cut off: with 1.5, a row of 25
            // coins and 3 diamonds gives 37 coins and 4 diamonds.
            g->priceCoin = static_cast<int>(roll.factor * static_cast<float>(row->coin));
            g->priceGem = static_cast<int>(roll.factor * static_cast<float>(row->diamond));
            offer.push_back(g);
        }
    }
}

void GunShopView::initGunBag() {
    ActorInfo& info = StoreManager::actorInfo;
    // Saving right after the roll keeps the same guns on offer at the next opening. An offer that
    // came out empty is rolled again on the next call.
    if (info.resetGunShop || info.shopGunList.empty()) {
        info.resetGunShop = false;
        resetGunShop(false);
        StoreManager::save();
    }
    // Sorts the profile's list in place, before the cells are made, since index 0 is both the
    // marked cell and the gun shown below.
    GunBagView::sortGuns(info.shopGunList);
    curGun.reset();
    cbcv.reset(card.list(info.shopGunList, true));
    if (!info.shopGunList.empty()) {
        showGun(info.shopGunList[0]);
    } else {
        card.stand.clear();
    }
}

void GunShopView::select(GunBagCellView* cell) {
    // showGun has to set curGun first, because redraw marks the cell whose gun equals it.
    showGun(cell->gun);
    card.redraw(curGun);
    cbcv.reset(cell);
}

void GunShopView::showGun(const std::shared_ptr<Gun>& gun) {
    curGun = gun;
    if (!gun) return;
    card.show(*gun);
    if (platform::Text* t = priceCoin.get()) t->text = std::to_string(gun->priceCoin);
    if (platform::Text* t = priceDiamond.get()) t->text = std::to_string(gun->priceGem);
}

void GunShopView::buyGun(bool gems) {
    // Holds its own reference, since initGunBag resets curGun and the log line at the end still
    // reads the gun.
    const std::shared_ptr<Gun> bought = curGun;
    if (!bought) return;
    PopupManager* p = PopupManager::inst;
    // Room in the bag is checked before payment, so a full bag costs nothing. Without a popup
    // manager the size is compared directly, and a bag already at MAX_GUN_BAG_SIZE is refused.
    if (p != nullptr && !p->canAddGun()) return;
    if (p == nullptr && static_cast<int>(StoreManager::actorInfo.gunList.size()) >= DEF::MAX_GUN_BAG_SIZE) return;
    const bool paid = gems ? StoreManager::costDiamond(bought->priceGem) : StoreManager::costCoin(bought->priceCoin);
    if (!paid) return;
    StoreManager::addGun(bought);
    std::vector<std::shared_ptr<Gun>>& offer = StoreManager::actorInfo.shopGunList;
    // The same object has just gone into the bag, so it is taken out of the offer by pointer,
    // leaving similar guns in place.
    offer.erase(std::remove(offer.begin(), offer.end(), bought), offer.end());
    StoreManager::save();
    initGunBag();
    AnalyticsManager::log(std::string(gems ? "GemBuyGun_" : "CoinBuyGun_") + std::to_string(bought->modelId) + "_" +
                          std::to_string(bought->quality));
}

void GunShopView::coinBuy() { buyGun(false); }
void GunShopView::gemBuy() { buyGun(true); }

void GunShopView::resetShopByGem() {
    ShopOffers::renewForDiamonds(StoreManager::actorInfo.resetGunShop, [] { resetGunShop(true); }, [this] { initGunBag(); },
                                 "resetGunShopByGem");
}

void GunShopView::resetShopByFree() {
    ShopOffers::renewForFree(StoreManager::actorInfo.resetGunShop, [] { resetGunShop(true); }, [this] { initGunBag(); },
                             "resetGunShopFree");
}
