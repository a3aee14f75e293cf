/*
 * Draws one gun in full, as a model on the stand and as texts coloured by quality, and fills the
 * list of gun cells beside it. A view calls list to build the cells, show for the chosen gun,
 * redraw to move the mark after a new choice, and close to empty the stand and the list. A label
 * that the layout does not supply is skipped.
 */
#include "ui/GunCard.h"

#include "combat/GunManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "ui/EffectTexts.h"
#include "ui/GunBagCellView.h"

void GunCard::read(const platform::FieldReader& f) {
    stand.read(f);
    f.objectRef("cRoot", cRoot);
    guncellProfab = f.getString("guncellProfab", guncellProfab);
    f.componentRef("gunName", gunName);
    f.componentRef("gunNameBig", gunNameBig);
    f.componentRef("gunInfo", gunInfo);
    f.componentRef("extInfo", extInfo);
}

void GunCard::show(Gun& gun) {
    // Must come before the texts, because the title below prints gun.power.
    GunManager::getCurGunProp(gun);
    // A model id without a table row clears the stand and leaves the name empty, but the
    // statistics and effects are still written.
    const ModelGun* mg = DataTableManager::gunTable.get(gun.modelId);
    if (mg != nullptr) {
        stand.show("Prefabs/Gun/" + std::to_string(mg->type) + "/" + std::to_string(mg->modelId));
    } else {
        stand.clear();
    }
    if (platform::Text* t = gunInfo.get()) t->text = DEF::getQualityString(EffectTexts::gunStats(gun), gun.quality);
    if (platform::Text* t = extInfo.get()) {
        t->text = DEF::getQualityString(EffectTexts::lines(*gun.extInfoList), gun.quality);
    }
    const std::string name = mg != nullptr ? mg->name : "";
    if (platform::Text* t = gunName.get()) t->text = EffectTexts::gunTitle(name, gun.quality, gun.power);
    if (platform::Text* t = gunNameBig.get()) t->text = EffectTexts::gunTitleBig(name, gun.quality);
}

GunBagCellView* GunCard::list(const std::vector<std::shared_ptr<Gun>>& guns, bool shop) {
    cells.clear();
    GunBagCellView* first = nullptr;
    for (size_t i = 0; i < guns.size(); ++i) {
        platform::GameObject* o = cells.add(cRoot.get(), guncellProfab);
        GunBagCellView* cell = o != nullptr ? o->getComponent<GunBagCellView>() : nullptr;
        if (cell == nullptr) continue;
        cell->isGunShop = shop;
        cell->setGun(guns[i], i == 0);
        // Only index 0 sets the result, so an empty list, or a first cell that could not be made,
        // returns null.
        if (i == 0) first = cell;
    }
    return first;
}

void GunCard::redraw(const std::shared_ptr<Gun>& shown) {
    // Guns are compared by pointer, so of two guns with equal values only the shown one is marked.
    for (GunBagCellView* c : cells.views<GunBagCellView>()) c->setGun(c->gun, c->gun == shown);
}

void GunCard::close() {
    stand.clear();
    stand.setShown(false);
    cells.clear();
}
