/*
 * Draws one gun as a list cell and hands clicks to whichever panel owns the list. setGun binds the
 * gun and its table record; onClick then passes the cell itself, so the panel reads the gun from
 * it and can remember the cell.
 */
#include "ui/GunBagCellView.h"

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "ui/EffectTexts.h"
#include "ui/GunBagView.h"
#include "ui/GunShopView.h"

void GunBagCellView::read(const platform::FieldReader& f) {
    f.componentRef("txtName", txtName);
    f.componentRef("txtLevel", txtLevel);
    f.componentRef("icon", icon);
    f.componentRef("bg", bg);
    f.objectRef("flgSelect", flgSelect);
    f.objectRef("flgEquip", flgEquip);
}

const platform::Operations& GunBagCellView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"onClick", Ops::call(&GunBagCellView::onClick)}};
    return ops;
}

void GunBagCellView::setGun(const std::shared_ptr<Gun>& g, bool selected) {
    gun = g;
    model = g ? DataTableManager::gunTable.get(g->modelId) : nullptr;
    // The gun stays bound even when its table record is missing; the widgets then keep their
    // former content, yet a click still selects that gun.
    if (!g || model == nullptr) return;
    if (platform::Text* t = txtName.get()) t->text = EffectTexts::powerLabel(g->power, g->quality);
    if (platform::Text* t = txtLevel.get()) t->text = EffectTexts::levelLabel(g->level, true);
    // The two marks are independent: the gun in hand need not be the one shown.
    if (platform::GameObject* o = flgEquip.get()) o->setActive(g->isEquip);
    if (platform::GameObject* o = flgSelect.get()) o->setActive(selected);
    if (platform::Image* i = icon.get()) i->sprite = "image/icon/gun/" + std::to_string(model->modelId);
    if (platform::Image* i = bg.get()) i->sprite = "image/icon/q" + std::to_string(g->quality);
}

void GunBagCellView::onClick() {
    SoundManager::playButton();
    if (!gun) return;
    // The shop and the bag share this cell, and a click does nothing if the chosen panel is not
    // open.
    if (isGunShop) {
        if (GunShopView* shop = GunShopView::inst) shop->select(this);
    } else if (GunBagView* bag = GunBagView::inst) {
        bag->select(this);
    }
}
