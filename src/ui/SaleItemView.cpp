/*
 * Fills one offer tile and keeps the picture path, name and description for the information card.
 * A set method looks up the record, stores the three strings and updates the picture and count;
 * pressing down later passes the stored strings to PopupManager, and releasing hides the card. One
 * of the set methods has to run first, or the card gets empty strings.
 */
#include "ui/SaleItemView.h"

#include "data/DataTableManager.h"
#include "ui/PopupManager.h"
#include "platform/Resources.h"
#include "ui/PopupWidgets.h"

void SaleItemView::read(const platform::FieldReader& f) {
    f.componentRef("icon", icon);
    f.componentRef("txtNum", txtNum);
}

const platform::Operations& SaleItemView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"onPressDown", Ops::call(&SaleItemView::onPressDown)},
                         {"onPressUp", Ops::call(&SaleItemView::onPressUp)}};
    return ops;
}

void SaleItemView::showPicture() { PopupWidgets::setSprite(icon, path); }

void SaleItemView::setItem(int id, int num) {
    const ModelItem* m = DataTableManager::itemTable.get(id);
    // An item without a record uses its own id as the picture number and gets an empty name and
    // description.
    path = "image/icon/item/" + std::to_string(m != nullptr ? m->icon : id);
    showPicture();
    name = m != nullptr ? m->name : "";
    desc = m != nullptr ? m->desc : "";
    PopupWidgets::setText(txtNum, "X " + std::to_string(num));
}

void SaleItemView::setPet(int id, const std::string& d) {
    // The picture comes from the pet's id, not its record, and the description comes from the
    // caller.
    path = "image/icon/rewardIcon/p" + std::to_string(id);
    showPicture();
    const ModelPet* m = DataTableManager::petTable.get(id);
    name = m != nullptr ? m->name : "";
    desc = d;
    PopupWidgets::setText(txtNum, "X 1");
}

void SaleItemView::setGun(int id, const std::string&, const std::string&) {
    const ModelGun* m = DataTableManager::gunTable.get(id);
    // Guns are pictured by modelId, so guns sharing a model share a picture.
    path = "image/icon/gun/" + std::to_string(m != nullptr ? m->modelId : id);
    showPicture();
    name = m != nullptr ? m->name : "";
    desc = m != nullptr ? m->description : "";
    PopupWidgets::setText(txtNum, "X 1");
}

void SaleItemView::onPressDown() {
    if (PopupManager::inst != nullptr) PopupManager::inst->showSaleItemInfo(path, name, desc);
}

void SaleItemView::onPressUp() {
    if (PopupManager::inst != nullptr) PopupManager::inst->hideSaleItemInfo();
}
