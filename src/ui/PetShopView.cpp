/*
 * Rolls, shows and sells the pets in the profile's shopPetList. Opening and buying both lead to
 * initPetShop, and renewing hands it over as a callback: it rolls a new offer when the reset flag
 * is set or the list is empty, then sorts it, shows the first pet and rebuilds the cells. The buy
 * buttons act on card.curPet, set by showPet, and differ only in the currency.
 */
#include "ui/PetShopView.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/PopupManager.h"
#include "ui/ShopOffers.h"
#include "ui/UIManager.h"

PetShopView* PetShopView::inst = nullptr;

void PetShopView::read(const platform::FieldReader& f) {
    card.read(f);
    f.componentRef("priceCoin", priceCoin);
    f.componentRef("priceDiamond", priceDiamond);
    f.componentRef("freeTime", freeTime);
    f.objectRef("speedUp", speedUp);
}

const platform::Operations& PetShopView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"closePanel", &UIManager::closeOpenPanel},
                         {"coinBuy", Ops::call(&PetShopView::coinBuy)},
                         {"gemBuy", Ops::call(&PetShopView::gemBuy)},
                         {"resetShopByGem", Ops::call(&PetShopView::resetShopByGem)},
                         {"resetShopByFree", Ops::call(&PetShopView::resetShopByFree)}};
    return ops;
}

void PetShopView::OnEnable() {
    inst = this;
    card.stand.setShown(true);
    initPetShop();
}

void PetShopView::OnDisable() {
    if (inst == this) inst = nullptr;
    StoreManager::save();
    card.close();
}

void PetShopView::FixedUpdate() {
    // Runs on each fixed step, so the free-renewal display follows the timer while the shop is
    // open.
    ShopOffers::showFreeTime(freeTime.get(), speedUp.get());
    card.step(platform::Time::fixedDeltaTime);
}

// Static and free of widgets: it only rewrites the profile's list, so it needs no open panel, and
// drawing the result is left to initPetShop.
void PetShopView::resetPetShop(bool useGem) {
    // The answer replaces the argument, so it governs every draw below.
    useGem = ShopOffers::diamondRoll(useGem);
    std::vector<std::shared_ptr<Pet>>& offer = StoreManager::actorInfo.shopPetList;
    offer.clear();
    for (const ModelGunShop* row : ShopOffers::rowsOnOffer(ShopOffers::DIV_PET)) {
        const int n = ShopOffers::offersOfRow();
        for (int k = 0; k < n; ++k) {
            const ShopOffers::Roll roll = ShopOffers::draw(useGem);
            std::shared_ptr<Pet> p = GunManager::createPet(row->itemId, roll.quality);
            // A failed creation is skipped, so the offer can be shorter than the rolls made, or
            // even empty.
            if (!p) continue;
            // One factor scales both prices, and fractions are cut off: a factor of 1.5 on 101
            // coins gives 151.
            p->priceCoin = static_cast<int>(roll.factor * static_cast<float>(row->coin));
            p->priceGem = static_cast<int>(roll.factor * static_cast<float>(row->diamond));
            offer.push_back(p);
        }
    }
}

void PetShopView::initPetShop() {
    ActorInfo& info = StoreManager::actorInfo;
    if (info.resetShop || info.shopPetList.empty()) {
        // The flag is lowered and the roll saved together, so opening the shop again shows the
        // same offer rather than a new one.
        info.resetShop = false;
        resetPetShop(false);
        StoreManager::save();
    }
    PetCard::sortPets(info.shopPetList, false);
    // The roll may have produced nothing, and front() must not be called on an empty list.
    showPet(info.shopPetList.empty() ? nullptr : info.shopPetList.front());
    card.list(info.shopPetList, true);
    card.scrollToStart();
}

void PetShopView::select(const std::shared_ptr<Pet>& pet) {
    showPet(pet);
    card.redraw();
}

void PetShopView::showPet(const std::shared_ptr<Pet>& pet) {
    card.show(pet);
    // The shared card has a bag counter, which the shop leaves blank.
    if (platform::Text* t = card.bagUsage.get()) t->text = "";
    if (!pet) return;
    if (platform::Text* t = priceCoin.get()) t->text = std::to_string(pet->priceCoin);
    if (platform::Text* t = priceDiamond.get()) t->text = std::to_string(pet->priceGem);
}

void PetShopView::buyPet(bool gems) {
    // Kept in a local because initPetShop puts another pet in card.curPet, while the log at the
    // end still needs this one.
    const std::shared_ptr<Pet> bought = card.curPet;
    if (!bought) return;
    PopupManager* p = PopupManager::inst;
    // Room is checked before paying, so a full bag costs nothing. Without the popup layer, the
    // next line compares the count with the limit itself.
    if (p != nullptr && !p->canAddPet()) return;
    if (p == nullptr && static_cast<int>(StoreManager::actorInfo.petList.size()) >= DEF::MAX_PET_BAG_SIZE) return;
    const bool paid = gems ? StoreManager::costDiamond(bought->priceGem) : StoreManager::costCoin(bought->priceCoin);
    if (!paid) return;
    StoreManager::addPet(bought);
    std::vector<std::shared_ptr<Pet>>& offer = StoreManager::actorInfo.shopPetList;
    // Removed by pointer, so another pet of the same kind stays on offer.
    offer.erase(std::remove(offer.begin(), offer.end(), bought), offer.end());
    StoreManager::save();
    // Buying the last pet leaves the list empty, which makes this call roll a new offer at once.
    initPetShop();
    AnalyticsManager::log(std::string(gems ? "GemBuyPet_" : "CoinBuyPet_") + std::to_string(bought->modelId) + "_" +
                          std::to_string(bought->quality));
}

void PetShopView::coinBuy() { buyPet(false); }
void PetShopView::gemBuy() { buyPet(true); }

void PetShopView::resetShopByGem() {
    ShopOffers::renewForDiamonds(StoreManager::actorInfo.resetShop, [] { resetPetShop(true); }, [this] { initPetShop(); },
                                 "resetPetShopByGem");
}

void PetShopView::resetShopByFree() {
    // The free renewal passes the same roll argument as the paid one; what differs is the
    // ShopOffers function that decides whether it may happen.
    ShopOffers::renewForFree(StoreManager::actorInfo.resetShop, [] { resetPetShop(true); }, [this] { initPetShop(); },
                             "resetPetShopFree");
}
