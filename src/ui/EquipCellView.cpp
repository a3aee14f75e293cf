/*
 * Draws equipment pieces in two kinds of cell and passes clicks on to the panel or shop that is
 * open. `EquipCellView` keeps a shared pointer to its piece, and `setEquip` redraws the cell from
 * it, with null as the empty cell. Its selection frame is separate: a click lights it, and the
 * panel puts out the old one through `unSelect`. `EquipShopCellView` works alike, but takes its
 * selection mark as an argument to `setEquip`.
 */
#include "ui/EquipCellView.h"

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "ui/EffectTexts.h"
#include "ui/EquipPanelView.h"
#include "ui/EquipShopView.h"

void EquipCellView::read(const platform::FieldReader& f) {
    f.componentRef("icon", icon);
    f.componentRef("bg", bg);
    f.objectRef("frame", frame);
    f.objectRef("mask", mask);
    f.objectRef("disFlag", disFlag);
    // A layout without the field keeps bag mode; `EquipPanelView` sets the mode again for the
    // cells it fills.
    tmode = f.getInt("tmode", tmode);
}

const platform::Operations& EquipCellView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"onClick", Ops::call(&EquipCellView::onClick)}};
    return ops;
}

void EquipCellView::onClick() {
    SoundManager::playButton();
    if (!treasure) return;
    if (platform::GameObject* o = frame.get()) o->setActive(true);
    // `selectItem` skips this cell when it puts out old frames, so the frame lit above stays.
    if (EquipPanelView* panel = EquipPanelView::inst) panel->selectItem(this, treasure, tmode == MODE_BODY);
}

void EquipCellView::setEquip(const std::shared_ptr<Equip>& piece) {
    // `reload` passes `treasure` itself as `piece`; the assignment is then to itself and changes
    // nothing.
    treasure = piece;
    platform::Image* i = icon.get();
    if (!piece) {
        if (i != nullptr) i->gameObject().setActive(false);
        if (platform::GameObject* o = mask.get()) o->setActive(true);
        if (platform::GameObject* o = disFlag.get()) o->setActive(false);
        if (platform::Image* b = bg.get()) b->sprite = "image/icon/q0";
        return;
    }
    if (i != nullptr) {
        i->sprite = "image/icon/equip/" + std::to_string(piece->id);
        i->gameObject().setActive(true);
    }
    if (platform::Image* b = bg.get()) b->sprite = "image/icon/q" + std::to_string(piece->qlt);
    if (platform::GameObject* o = mask.get()) o->setActive(false);
    // Marked only when strictly below: a level 10 piece is marked at player level 9, not at 10.
    if (platform::GameObject* o = disFlag.get()) o->setActive(StoreManager::actorInfo.level < piece->level);
}

void EquipCellView::unSelect() {
    if (platform::GameObject* o = frame.get()) o->setActive(false);
}

void EquipShopCellView::read(const platform::FieldReader& f) {
    f.componentRef("txtName", txtName);
    f.componentRef("txtLevel", txtLevel);
    f.componentRef("icon", icon);
    f.componentRef("bg", bg);
    f.objectRef("flgSelect", flgSelect);
}

const platform::Operations& EquipShopCellView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"onClick", Ops::call(&EquipShopCellView::onClick)}};
    return ops;
}

void EquipShopCellView::onClick() {
    SoundManager::playButton();
    clickMe();
}

// Selects without the button sound, which `onClick` adds.
void EquipShopCellView::clickMe() {
    EquipShopView* shop = EquipShopView::inst;
    if (shop == nullptr || !eqp) return;
    shop->showCurentEquip(eqp);
    shop->reload();
    shop->cbcv.reset(this);
}

void EquipShopCellView::setEquip(const std::shared_ptr<Equip>& piece, bool showSelect) {
    eqp = piece;
    // `reloadProp` reads `eqp` without a test, so null has to stop here.
    if (!piece) return;
    reloadProp();
    if (platform::GameObject* o = flgSelect.get()) o->setActive(showSelect);
    if (platform::Image* i = icon.get()) i->sprite = "image/icon/equip/" + std::to_string(piece->id);
    if (platform::Image* b = bg.get()) b->sprite = "image/icon/q" + std::to_string(piece->qlt);
}

void EquipShopCellView::reloadProp() {
    model = DataTableManager::equipTable.get(eqp->id);
    if (platform::Text* t = txtName.get()) t->text = EffectTexts::powerLabel(eqp->power, eqp->qlt);
    if (platform::Text* t = txtLevel.get()) t->text = EffectTexts::levelLabel(eqp->level, true);
}
