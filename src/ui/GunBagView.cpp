/*
 * Lists the player's guns, shows the chosen one and lets it be taken in hand or sold. Display
 * works on a sorted copy, while curentGunId indexes the profile's unsorted list, so code that
 * changes that list must set the index again. curGun is the gun shown, dftGun the one in hand.
 * Changes set onchage, and closing the panel then refreshes the actor and the power display.
 */
#include "ui/GunBagView.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "ui/EffectTexts.h"
#include "ui/GunBagCellView.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

GunBagView* GunBagView::inst = nullptr;

void GunBagView::read(const platform::FieldReader& f) {
    card.read(f);
    f.componentRef("bagUsage", bagUsage);
    f.objectRef("btnEquip", btnEquip);
    f.objectRef("btnSell", btnSell);
    f.objectRef("rankupPanel", rankupPanel);
    f.objectRef("notUseable", notUseable);
}

const platform::Operations& GunBagView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"closePanel", &UIManager::closeOpenPanel},
                         {"equipOn", Ops::call(&GunBagView::equipOn)},
                         {"sellBtnClick", Ops::call(&GunBagView::sellBtnClick)},
                         {"confirmSellGun", Ops::call(&GunBagView::confirmSellGun)}};
    return ops;
}

// The gun in hand comes first, the rest by falling power. With A 30, B 50 and C 20 in hand, the
// first pass puts C in front and the second gives C, B, A.
void GunBagView::sortGuns(std::vector<std::shared_ptr<Gun>>& list) {
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (!list[i]->isEquip && (list[j]->isEquip || list[j]->power > list[i]->power)) std::swap(list[i], list[j]);
        }
    }
}

void GunBagView::OnEnable() {
    inst = this;
    onchage = false;
    closeRequested_ = false;
    if (PopupManager* p = PopupManager::inst) {
        // The action captures this panel, so OnDisable has to clear it before the panel goes away.
        p->confirm.setAction(PopupManager::CONFIRM_MODE_SELL_GUN, [this] { confirmSellGun(); });
    }
    ActorInfo& info = StoreManager::actorInfo;
    // Also true for an empty gun list, where any index is out of range.
    if (info.curentGunId < 0 || info.curentGunId >= static_cast<int>(info.gunList.size())) {
        // No gun in hand: the closing takes one in again.
        onchage = true;
        info.curentGunId = 0;
        StoreManager::save();
        closeAtOnce();
        return;
    }
    dftGun = info.gunList[static_cast<size_t>(info.curentGunId)];
    initList();
    card.stand.setShown(true);
}

void GunBagView::closeAtOnce() {
    // Closed on the next frame: a panel cannot hide itself while it is being shown.
    closeRequested_ = true;
}

void GunBagView::OnDisable() {
    if (inst == this) inst = nullptr;
    if (PopupManager* p = PopupManager::inst) p->confirm.clearAction(PopupManager::CONFIRM_MODE_SELL_GUN);
    curGuntype = -1;
    StoreManager::save();
    card.close();
    cbcv.reset();
    // The actor is rebuilt only after a change; merely looking through the bag leaves it alone.
    if (!onchage) return;
    onchage = false;
    if (GameActor* a = Root::actor.get()) {
        a->initGun();
        a->ChangeStateDraw();
        a->loadProperty();
    }
    if (UIManager* ui = UIManager::inst) ui->updatePower();
}

void GunBagView::Update() {
    if (closeRequested_) {
        closeRequested_ = false;
        if (UIManager* ui = UIManager::inst) ui->closePanel();
        else gameObject().setActive(false);
        return;
    }
    card.stand.turn(platform::Time::deltaTime);
}

void GunBagView::initList() {
    ActorInfo& info = StoreManager::actorInfo;
    // A copy is sorted because reordering the profile's list would make curentGunId point at
    // another gun.
    shownList = info.gunList;
    sortGuns(shownList);
    // A lone gun is marked as in hand, which covers a sale that leaves just one unmarked gun.
    if (shownList.size() == 1 && !shownList[0]->isEquip) {
        shownList[0]->isEquip = true;
        StoreManager::save();
    }
    cbcv.reset(card.list(shownList, false));
    if (!shownList.empty()) showGun(shownList[0]);
}

void GunBagView::select(GunBagCellView* cell) {
    // showGun runs first because it sets curGun, which the redraw takes as the gun to mark.
    showGun(cell->gun);
    card.redraw(curGun);
    cbcv.reset(cell);
}

void GunBagView::showGun(const std::shared_ptr<Gun>& gun) {
    curGun = gun;
    if (!gun) return;
    card.show(*gun);
    const ActorInfo& info = StoreManager::actorInfo;
    if (platform::Text* t = bagUsage.get()) {
        t->text = std::to_string(info.gunList.size()) + "/" + std::to_string(DEF::MAX_GUN_BAG_SIZE);
    }
    // A gun above the player's level can still be viewed and sold, but its equip button stays
    // hidden.
    const bool usable = info.level >= gun->level;
    if (platform::GameObject* o = btnEquip.get()) o->setActive(usable && !gun->isEquip);
    if (platform::GameObject* o = btnSell.get()) o->setActive(!gun->isEquip);
    if (platform::GameObject* o = rankupPanel.get()) o->setActive(false);
    if (platform::GameObject* o = notUseable.get()) o->setActive(!usable);
}

void GunBagView::equipOn() {
    SoundManager::playButton();
    if (!curGun) return;
    ActorInfo& info = StoreManager::actorInfo;
    // All marks are cleared before one is set, so exactly one gun in the list is in hand.
    for (const std::shared_ptr<Gun>& g : info.gunList) g->isEquip = false;
    curGun->isEquip = true;
    onchage = true;
    dftGun = curGun;
    const auto it = std::find(info.gunList.begin(), info.gunList.end(), curGun);
    if (it != info.gunList.end()) info.curentGunId = static_cast<int>(it - info.gunList.begin());
    card.redraw(curGun);
    // Shown again so that the equip and sell buttons disappear for the gun now in hand.
    showGun(curGun);
    StoreManager::save();
}

void GunBagView::sellBtnClick() {
    if (!curGun) return;
    const ModelGun* mg = DataTableManager::gunTable.get(curGun->modelId);
    if (mg == nullptr || mg->canSell != 1) return;
    SoundManager::playButton();
    // The last gun is never offered for sale; a tip appears instead of the confirmation.
    if (StoreManager::actorInfo.gunList.size() < 2) {
        if (PopupManager* p = PopupManager::inst) p->showTips(DEF::getLLStr(1091));
        return;
    }
    if (PopupManager* p = PopupManager::inst) p->showConfirmSell(sellPrice(*curGun));
}

void GunBagView::confirmSellGun() {
    ActorInfo& info = StoreManager::actorInfo;
    // Count, ownership and the in-hand mark are tested here because this runs on the confirmation,
    // separately from the click that opened it.
    if (!curGun || info.gunList.size() < 2) return;
    const auto it = std::find(info.gunList.begin(), info.gunList.end(), curGun);
    if (it == info.gunList.end() || curGun->isEquip) return;
    onchage = true;
    const int price = sellPrice(*curGun);
    info.gunList.erase(it);
    StoreManager::addCoin(price);
    // Erasing shifts later guns down, so the index is looked up anew: with the held gun at 3 and
    // the sold one at 1, it becomes 2. If the held gun is not found, 0 is used.
    const auto held = std::find(info.gunList.begin(), info.gunList.end(), dftGun);
    info.curentGunId = held != info.gunList.end() ? static_cast<int>(held - info.gunList.begin()) : 0;
    StoreManager::save();
    // Rebuilding the list also moves curGun off the sold gun.
    initList();
}
