/*
 * Lists the goods table's offers for one tab and one shop kind, and shows the description of the
 * chosen one. Each change of tab or kind goes through initBag, which destroys the old cells and
 * makes new ones from the prefab; div and isNPC remember the choice while the panel is closed.
 * Cells reach the open panel through inst, to show their description or to have all cells redrawn
 * after a buy.
 */
#include "ui/ShopPanelView.h"

#include <utility>

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/ScrollList.h"
#include "ui/PopupWidgets.h"
#include "ui/ShopCellView.h"
#include "ui/UIManager.h"

ShopPanelView* ShopPanelView::inst = nullptr;

namespace {

// The current tab is drawn in full white, the others at half brightness and slightly transparent.
// An unset image is skipped.
void tint(const platform::Ref<platform::Image>& tab, bool current) {
    if (platform::Image* image = tab.get()) {
        image->color = current ? glm::vec4{1, 1, 1, 1} : glm::vec4{0.5f, 0.5f, 0.5f, 0.8f};
    }
}

} // namespace

void ShopPanelView::read(const platform::FieldReader& f) {
    f.objectRef("cRoot", cRoot);
    itemPref = f.getString("itemPref", itemPref);
    f.componentRef("txtName", txtName);
    f.componentRef("txtDesc", txtDesc);
    f.componentRef("imgDetail", imgDetail);
    // The field names count from 1 and the array from 0, so btnFilter1 fills slot 0.
    for (size_t i = 0; i < btnFilters.size(); ++i) f.componentRef("btnFilter" + std::to_string(i + 1), btnFilters[i]);
    f.componentRef("btnCoinGoods", btnKinds[0]);
    f.componentRef("btnDiamondGoods", btnKinds[1]);
    isNPC = f.getBool("isNPC", isNPC);
    div = f.getInt("div", div);
    if (div < 1 || div > 4) f.fail("div should be a tab from 1 to 4");
}

const platform::Operations& ShopPanelView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"f1", Ops::call(&ShopPanelView::f1)},
                         {"f2", Ops::call(&ShopPanelView::f2)},
                         {"f3", Ops::call(&ShopPanelView::f3)},
                         {"f4", Ops::call(&ShopPanelView::f4)},
                         {"showCoinGoods", [](platform::Component& c, const std::string&) {
                              // The cast relies on this table being handed out by ShopPanelView
                              // alone. The sound belongs to the press and not to initBag, which
                              // also runs when the panel opens.
                              auto& shop = static_cast<ShopPanelView&>(c);
                              SoundManager::playButton();
                              shop.initBag(true);
                          }},
                         {"showDiamondGoods", [](platform::Component& c, const std::string&) {
                              auto& shop = static_cast<ShopPanelView&>(c);
                              SoundManager::playButton();
                              shop.initBag(false);
                          }},
                         {"closePanel", &UIManager::closeOpenPanel}};
    return ops;
}

// Builds the list anew at each opening, so stock and prices follow the profile. inst is set first
// because cells look for the panel there.
void ShopPanelView::OnEnable() {
    inst = this;
    initBag(isNPC);
}

void ShopPanelView::OnDisable() {
    clearCells();
    // Clears the pointer only if it is still this panel's, so that another one enabled in the
    // meantime stays reachable.
    if (inst == this) inst = nullptr;
}


// Worded as exclusions: a money type outside 0 to 3 passes in both kinds of shop.
bool ShopPanelView::listedIn(bool isNpc, int moneyType) {
    // A character's shop takes coins and jade; the other one diamonds and blood gems.
    return isNpc ? moneyType != 1 && moneyType != 2 : moneyType != 0 && moneyType != 3;
}

// The tab has to be stored first, since the other overload reads div for both the tints and the
// filter.
void ShopPanelView::initBag(bool isNpc, int d) {
    div = d;
    initBag(isNpc);
}

// A reference may already be empty, so each is checked before its object is destroyed. The list is
// then emptied to keep later redraws off the old cells.
void ShopPanelView::clearCells() {
    for (const platform::Ref<ShopCellView>& c : cells) {
        if (ShopCellView* cell = c.get()) platform::Engine::destroy(&cell->gameObject());
    }
    cells.clear();
}

void ShopPanelView::initBag(bool isNpc) {
    for (size_t i = 0; i < btnFilters.size(); ++i) tint(btnFilters[i], static_cast<int>(i) + 1 == div);
    tint(btnKinds[0], isNpc);
    tint(btnKinds[1], !isNpc);
    isNPC = isNpc;
    if (platform::GameObject* root = cRoot.get()) {
        // A new list starts at the top instead of at the old one's scroll position.
        if (platform::ScrollList* list = root->getComponent<platform::ScrollList>()) list->setScroll(0);
    }
    clearCells();
    // Hides the old description, whose cell has just been destroyed. With no matching offers it
    // stays hidden; otherwise the first cell fills it again.
    showItemDesc(nullptr);
    int index = 0;
    for (const ModelGoods& goods : std::as_const(DataTableManager::goodsTable)) {
        // Rows with a positive rec are left out whatever their tab or money.
        if (goods.rec > 0 || goods.div != div || !listedIn(isNPC, goods.moneyType)) continue;
        // The index counts listed offers, not table rows, so index 0 is the first offer to pass
        // the filter.
        initCell(goods, index++);
    }
}

void ShopPanelView::initCell(const ModelGoods& goods, int index) {
    platform::GameObject* made = platform::Resources::instantiate(itemPref, cRoot.get());
    ShopCellView* cell = made != nullptr ? made->getComponent<ShopCellView>() : nullptr;
    if (cell == nullptr) return;
    cells.emplace_back(cell);
    // The cell keeps this address, so goods must be a reference to the table's own row and not to
    // a local copy.
    cell->setModel(&goods);
    if (index == 0) showItemDesc(cell);
}

void ShopPanelView::showItemDesc(const ShopCellView* cell) {
    // The item is null for no cell, for a cell without a model and for an id the table lacks; all
    // three hide the name, text and picture together.
    const ModelItem* item =
        cell != nullptr && cell->model != nullptr ? DataTableManager::itemTable.get(cell->model->itemId) : nullptr;
    if (platform::Text* name = txtName.get()) name->gameObject().setActive(item != nullptr);
    if (platform::Text* desc = txtDesc.get()) desc->gameObject().setActive(item != nullptr);
    if (platform::Image* picture = imgDetail.get()) picture->gameObject().setActive(item != nullptr);
    if (item == nullptr) return;
    PopupWidgets::setText(txtName, DEF::getQualityString(item->name, item->quality));
    PopupWidgets::setText(txtDesc, item->desc);
    PopupWidgets::setSprite(imgDetail, "image/icon/item/" + std::to_string(item->icon));
}

// Refreshes the cells in place, which keeps the scroll position and the description that a call to
// initBag would reset.
void ShopPanelView::buyItem() {
    for (const platform::Ref<ShopCellView>& c : cells) {
        if (ShopCellView* cell = c.get()) cell->reload();
    }
}
