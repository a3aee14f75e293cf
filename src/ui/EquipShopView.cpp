/*
 * Shows an offer of equipment kept in the player's profile and sells its pieces for coins or
 * diamonds. Opening the panel runs initGunBag, which rolls an offer when one is due, sorts it
 * strongest first, builds a cell per piece and shows the first in the detail widgets. The piece
 * held in curGun is the one both buy buttons act on. A purchase or renewal goes back through
 * initGunBag, so list, detail and selection are rebuilt together.
 */
#include "ui/EquipShopView.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/EquipCellView.h"
#include "ui/EquipPanelView.h"
#include "ui/PopupManager.h"
#include "ui/ShopOffers.h"
#include "ui/UIManager.h"

EquipShopView* EquipShopView::inst = nullptr;

void EquipShopView::read(const platform::FieldReader& f) {
    f.objectRef("cRoot", cRoot);
    f.objectRef("speedUp", speedUp);
    guncellProfab = f.getString("guncellProfab", guncellProfab);
    f.componentRef("equipIcon", equipIcon);
    f.componentRef("equipBg", equipBg);
    f.componentRef("gunName", gunName);
    f.componentRef("gunNameBig", gunNameBig);
    f.componentRef("gunInfo", gunInfo);
    f.componentRef("priceCoin", priceCoin);
    f.componentRef("priceDiamond", priceDiamond);
    f.componentRef("freeTime", freeTime);
}

const platform::Operations& EquipShopView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"closePanel", &UIManager::closeOpenPanel},
                         {"coinBuy", Ops::call(&EquipShopView::coinBuy)},
                         {"gemBuy", Ops::call(&EquipShopView::gemBuy)},
                         {"resetShopByGem", Ops::call(&EquipShopView::resetShopByGem)},
                         {"resetShopByFree", Ops::call(&EquipShopView::resetShopByFree)}};
    return ops;
}

void EquipShopView::OnEnable() {
    inst = this;
    initGunBag();
}

void EquipShopView::OnDisable() {
    // Cleared only while it still points here, so a panel enabled later keeps its own
    // registration.
    if (inst == this) inst = nullptr;
    StoreManager::save();
    cells.clear();
    cbcv.reset();
}

void EquipShopView::FixedUpdate() { ShopOffers::showFreeTime(freeTime.get(), speedUp.get()); }

// Replaces the whole offer in the profile and touches no widget, so it can run with no panel open;
// initGunBag must follow for an open panel to show the result.
void EquipShopView::resetEquipShop(bool useGem) {
    useGem = ShopOffers::diamondRoll(useGem);
    std::vector<std::shared_ptr<Equip>>& offer = StoreManager::actorInfo.shopEquipList;
    offer.clear();
    for (const ModelGunShop* row : ShopOffers::rowsOnOffer(ShopOffers::DIV_EQUIP)) {
        const int n = ShopOffers::offersOfRow();
        for (int k = 0; k < n; ++k) {
            const ShopOffers::Roll roll = ShopOffers::draw(useGem);
            std::shared_ptr<Equip> e = GunManager::createEquip(row->itemId, roll.quality);
            // A row whose piece could not be created adds nothing, so the offer may end up shorter
            // than the rows suggest.
            if (!e) continue;
            // Both prices share the roll's factor, raised by a fifth, and the casts drop the
            // fraction: factor 1 on a row of 99 coins gives 118.8, stored as 118.
            const float x = roll.factor * 1.2f;
            e->priceCoin = static_cast<int>(x * static_cast<float>(row->coin));
            e->priceGem = static_cast<int>(x * static_cast<float>(row->diamond));
            offer.push_back(e);
        }
    }
}

void EquipShopView::initGunBag() {
    ActorInfo& info = StoreManager::actorInfo;
    // An empty offer counts as due too, so buying the last piece brings a new roll at once. The
    // flag is cleared and the profile saved, which keeps the same offer on the next opening.
    if (info.resetEquipShop || info.shopEquipList.empty()) {
        info.resetEquipShop = false;
        resetEquipShop(false);
        StoreManager::save();
    }
    cells.clear();
    cbcv.reset();
    curGun.reset();
    std::vector<std::shared_ptr<Equip>>& offer = info.shopEquipList;
    // Exchange sort, power descending, done on the profile's own list. Powers 30, 50, 40 become
    // 50, 30, 40 after the first pass and 50, 40, 30 after the second. Writing i + 1 < size()
    // keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < offer.size(); ++i) {
        for (size_t j = i + 1; j < offer.size(); ++j) {
            if (offer[i]->power < offer[j]->power) std::swap(offer[i], offer[j]);
        }
    }
    for (size_t i = 0; i < offer.size(); ++i) {
        platform::GameObject* o = cells.add(cRoot.get(), guncellProfab);
        EquipShopCellView* cell = o != nullptr ? o->getComponent<EquipShopCellView>() : nullptr;
        if (cell == nullptr) continue;
        cell->setEquip(offer[i], i == 0);
        // The strongest piece starts as the selection, so the buy buttons have a target without a
        // click.
        if (i == 0) {
            showCurentEquip(offer[i]);
            cbcv.reset(cell);
        }
    }
}

// Makes the piece the buy target and fills the detail widgets. A null piece clears the target but
// leaves the old texts and pictures in place.
void EquipShopView::showCurentEquip(const std::shared_ptr<Equip>& piece) {
    curGun = piece;
    if (!piece) return;
    const ModelEquip* me = DataTableManager::equipTable.get(piece->id);
    const std::string name = me != nullptr ? me->name : "";
    if (platform::Image* i = equipIcon.get()) i->sprite = "image/icon/equip/" + std::to_string(piece->id);
    if (platform::Image* i = equipBg.get()) i->sprite = "image/icon/q" + std::to_string(piece->qlt);
    if (platform::Text* t = gunInfo.get()) t->text = EquipPanelView::equipDescription(*piece);
    if (platform::Text* t = gunName.get()) t->text = EquipPanelView::equipTitle(*piece);
    if (platform::Text* t = gunNameBig.get()) {
        t->text = DEF::getQualityString(DEF::getGunName(name, piece->qlt), piece->qlt);
    }
    if (platform::Text* t = priceCoin.get()) t->text = std::to_string(piece->priceCoin);
    if (platform::Text* t = priceDiamond.get()) t->text = std::to_string(piece->priceGem);
}

void EquipShopView::reload() {
    // Each cell gets its own piece again, and the mark goes by pointer, so two pieces with equal
    // values are never both marked.
    for (EquipShopCellView* c : cells.views<EquipShopCellView>()) c->setEquip(c->eqp, c->eqp == curGun);
}

void EquipShopView::buyEquip(bool gems) {
    // A copy is held because initGunBag replaces curGun before the analytics line reads the bought
    // piece.
    const std::shared_ptr<Equip> bought = curGun;
    if (!bought) return;
    PopupManager* p = PopupManager::inst;
    // Room is checked before paying, so a full bag costs nothing. Without a popup manager the bag
    // size is compared directly.
    if (p != nullptr && !p->canAddEquip()) return;
    if (p == nullptr && static_cast<int>(StoreManager::actorInfo.equipList.size()) >= DEF::MAX_EQUIP_BAG_SIZE) return;
    const bool paid = gems ? StoreManager::costDiamond(bought->priceGem) : StoreManager::costCoin(bought->priceCoin);
    if (!paid) return;
    StoreManager::addEquip(bought);
    std::vector<std::shared_ptr<Equip>>& offer = StoreManager::actorInfo.shopEquipList;
    // The bag and the offer share the same object until this removal, which matches by pointer and
    // leaves similar pieces on sale.
    offer.erase(std::remove(offer.begin(), offer.end(), bought), offer.end());
    StoreManager::save();
    initGunBag();
    // The event name joins currency, id and quality: id 12 of quality 3 bought with coins logs
    // CoinBuyEquip_12_3.
    AnalyticsManager::log(std::string(gems ? "GemBuyEquip_" : "CoinBuyEquip_") + std::to_string(bought->id) + "_" +
                          std::to_string(bought->qlt));
}

void EquipShopView::coinBuy() { buyEquip(false); }
void EquipShopView::gemBuy() { buyEquip(true); }

void EquipShopView::resetShopByGem() {
    ShopOffers::renewForDiamonds(StoreManager::actorInfo.resetEquipShop, [] { resetEquipShop(true); }, [this] { initGunBag(); },
                                 "resetEquipShopByGem");
}

void EquipShopView::resetShopByFree() {
    // The free renewal asks for the same kind of roll as the paid one; only the automatic roll in
    // initGunBag passes false.
    ShopOffers::renewForFree(StoreManager::actorInfo.resetEquipShop, [] { resetEquipShop(true); }, [this] { initGunBag(); },
                             "resetEquipShopFree");
}
