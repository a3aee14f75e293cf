/*
 * Shows the profile's item list as a fixed grid of slots and sells from it. Enabling the panel
 * sorts the list, builds a cell for each slot and chooses the first; pressing a cell comes back
 * through `inst` to `selectItem`, which refreshes the description and buttons. `dft` is the chosen
 * slot that the sale methods read, and `sellNum` is the count they would sell. Cells share their
 * items with the profile, so a sale changes the stored stack directly, after which the grid is
 * either rebuilt or redrawn in one slot.
 */
#include "ui/BagPanelView.h"

#include <algorithm>
#include <climits>

#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/ScrollList.h"
#include "profile/StoreManager.h"
#include "ui/BagCellView.h"
#include "ui/PopupWidgets.h"
#include "ui/UIManager.h"

BagPanelView* BagPanelView::inst = nullptr;
bool BagPanelView::onshow = false;

namespace {

constexpr int ITEM_MAP_PIECE = 911;
constexpr int ITEM_CHARM_601 = 601;

const ModelItem* record(int id) { return DataTableManager::itemTable.get(id); }

int recordType(const Item& i) {
    const ModelItem* m = record(i.id);
    // An item without a record sorts as type 0 instead of failing.
    return m != nullptr ? m->type : 0;
}

int recordSubType(const Item& i) {
    const ModelItem* m = record(i.id);
    return m != nullptr ? m->subType : 0;
}

void swapContents(Item& a, Item& b) {
    // The pointers in the list stay where they are, so whoever holds one of these items sees
    // another id and count after a sort.
    std::swap(a.id, b.id);
    std::swap(a.num, b.num);
}

/// The counters the bag shows as items 1 and 101 to 103 instead of a stored count.
void mirrorCounter(Item& item) {
    // The count is written into the item itself, which is the profile's own entry and not a copy
    // for display.
    const ActorInfo& info = StoreManager::actorInfo;
    switch (item.id) {
        case 1: item.num = info.diamond; break;
        case 101: item.num = static_cast<int>(info.bulletA); break;
        case 102: item.num = static_cast<int>(info.bulletB); break;
        case 103: item.num = static_cast<int>(info.bulletC); break;
        default: break;
    }
}

} // namespace

void BagPanelView::read(const platform::FieldReader& f) {
    f.objectRef("cRoot", cRoot);
    itemPref = f.getString("itemPref", itemPref);
    f.objectRef("descBg", descBg);
    f.componentRef("txtName", txtName);
    f.componentRef("txtDesc", txtDesc);
    f.componentRef("imgDetail", imgDetail);
    f.objectRef("btnUse", btnUse);
    f.componentRef("txtBtnUse", txtBtnUse);
    f.componentRef("txtUseCondition", txtUseCondition);
    f.objectRef("btnSell", btnSell);
    f.objectRef("sellPanel", sellPanel);
    f.componentRef("sellCount", sellCount);
    f.componentRef("sellValue", sellValue);
}

const platform::Operations& BagPanelView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"clickSellBtn", Ops::call(&BagPanelView::clickSellBtn)},
                         {"incSellItem", Ops::call(&BagPanelView::incSellItem)},
                         {"decSellItem", Ops::call(&BagPanelView::decSellItem)},
                         {"confirmSell", Ops::call(&BagPanelView::confirmSell)},
                         {"hideSellPanel", Ops::call(&BagPanelView::hideSellPanel)},
                         {"use", Ops::call(&BagPanelView::use)},
                         {"closePanel", &UIManager::closeOpenPanel}};
    return ops;
}

void BagPanelView::OnEnable() {
    // Set before the slots are built, so `inst` is already valid while `reset` and `openBag` run.
    inst = this;
    reset();
    onshow = true;
    if (UIManager::inst != nullptr) UIManager::inst->openBag();
}

void BagPanelView::OnDisable() {
    clearCells();
    onshow = false;
    // If another bag panel has been enabled meanwhile, `inst` is its pointer and must be left
    // alone.
    if (inst == this) inst = nullptr;
}


void BagPanelView::reset() {
    initBag();
    PopupWidgets::show(descBg, true);
}

void BagPanelView::sortItem(std::vector<std::shared_ptr<Item>>& list) {
    const size_t n = list.size();
    // First of three exchange passes; this one groups by type. Every entry must be non-null. Types
    // 2, 1, 1 with sub-types 0, 3, 1 become 1/3, 1/1, 2/0 here, and the next pass turns them into
    // 1/1, 1/3, 2/0.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (recordType(*list[j]) < recordType(*list[i])) swapContents(*list[i], *list[j]);
        }
    }
    // Exchanges only within one type, so the grouping of the first pass survives.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (recordType(*list[j]) == recordType(*list[i]) && recordSubType(*list[j]) < recordSubType(*list[i])) {
                swapContents(*list[i], *list[j]);
            }
        }
    }
    // Exchanges only where type and sub-type both match, leaving the order of the earlier passes
    // intact.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (recordType(*list[j]) == recordType(*list[i]) && recordSubType(*list[j]) == recordSubType(*list[i]) &&
                list[j]->id < list[i]->id) {
                swapContents(*list[i], *list[j]);
            }
        }
    }
}

void BagPanelView::clearCells() {
    for (const platform::Ref<BagCellView>& c : cells) {
        // A reference may be empty when its object is already gone.
        if (BagCellView* cell = c.get()) platform::Engine::destroy(&cell->gameObject());
    }
    cells.clear();
    // With no chosen slot left, `selectItem` treats the first new cell as a change and marks it.
    dft.reset();
}

void BagPanelView::initBag() {
    // A reference to the stored list: removing and sorting below change the profile in memory.
    std::vector<std::shared_ptr<Item>>& bag = StoreManager::actorInfo.itemList;
    // A stack lost to a damaged profile is dropped rather than drawn.
    bag.erase(std::remove(bag.begin(), bag.end(), nullptr), bag.end());
    // Has to follow the removal above, because sorting dereferences each entry.
    sortItem(bag);
    clearCells();
    if (platform::GameObject* root = cRoot.get()) {
        if (platform::ScrollList* list = root->getComponent<platform::ScrollList>()) list->setScroll(0);
    }
    // The grid has the same number of slots however few stacks there are. Stacks past the limit
    // stay in the list but get no slot.
    for (int i = 0; i < DEF::MAX_BAG_SIZE; ++i) {
        initCell(i < static_cast<int>(bag.size()) ? bag[static_cast<size_t>(i)] : nullptr, i);
    }
}

void BagPanelView::initCell(std::shared_ptr<Item> item, int index) {
    platform::GameObject* made = platform::Resources::instantiate(itemPref, cRoot.get());
    BagCellView* cell = made != nullptr ? made->getComponent<BagCellView>() : nullptr;
    if (cell == nullptr) return;
    cells.emplace_back(cell);
    // Must come before `setModel`, which turns the count into text.
    if (item) mirrorCounter(*item);
    const ModelItem* m = item ? record(item->id) : nullptr;
    cell->setModel(m, item, index == 0);
    // The first slot is chosen even in an empty bag; the description is then hidden by
    // `showItemDesc`.
    if (index == 0) selectItem(cell);
}

void BagPanelView::selectItem(BagCellView* cell) {
    // Pressing the chosen slot again skips the marks but still refreshes the description, which
    // also closes the sale panel.
    if (cell != dft.get()) {
        if (BagCellView* old = dft.get()) old->unSelect();
        dft.reset(cell);
        if (cell != nullptr) cell->doSelect();
    }
    showItemDesc(dft.get());
}

void BagPanelView::showItemDesc(BagCellView* cell) {
    PopupWidgets::setText(txtUseCondition, "");
    const ModelItem* m = cell != nullptr ? cell->model : nullptr;
    // `cell` is read only after `m` proves non-null, which implies that there is a cell.
    const bool holds = m != nullptr && cell->itm != nullptr;
    if (platform::Text* name = txtName.get()) name->gameObject().setActive(holds);
    if (platform::Text* desc = txtDesc.get()) desc->gameObject().setActive(holds);
    if (platform::Image* picture = imgDetail.get()) picture->gameObject().setActive(holds);
    if (platform::Text* condition = txtUseCondition.get()) condition->gameObject().setActive(holds);
    // Returning here matters: everything below reads the record and the item.
    if (!holds) {
        PopupWidgets::show(btnUse, false);
        PopupWidgets::show(btnSell, false);
        PopupWidgets::show(sellPanel, false);
        return;
    }
    PopupWidgets::setText(txtName, DEF::getQualityString(m->name, m->quality));
    PopupWidgets::setText(txtDesc, m->desc);
    PopupWidgets::setSprite(imgDetail, "image/icon/item/" + std::to_string(m->icon));
    if (m->useAble == 1) {
        PopupWidgets::show(btnUse, true);
        PopupWidgets::setText(txtBtnUse, DEF::getLLStr(1035));
        // Too low a level only adds the red note; the button stays shown.
        if (StoreManager::actorInfo.level < m->level) {
            PopupWidgets::setText(txtUseCondition, DEF::getRedText(DEF::getLLStr(1068) + " " + std::to_string(m->level)));
        }
    } else if (m->useAble == 2) {
        PopupWidgets::show(btnUse, true);
        if (m->id == ITEM_MAP_PIECE) {
            PopupWidgets::setText(txtBtnUse, DEF::getLLStr(1183));
            const std::string need = DEF::getLLStr(1184) + std::to_string(DEF::COMPOSE_MAP_COST);
            // The note names the cost either way; only its colour tells whether this stack covers
            // it.
            const bool enough = cell->itm->num >= DEF::COMPOSE_MAP_COST;
            PopupWidgets::setText(txtUseCondition, enough ? DEF::getGreenText(need) : DEF::getRedText(need));
        }
    } else {
        PopupWidgets::show(btnUse, false);
    }
    // Placed after the branches above so that it overrides a button they have just shown.
    if (m->id == ITEM_CHARM_601 && StoreManager::actorInfo.use601) PopupWidgets::show(btnUse, false);
    PopupWidgets::show(btnSell, m->price > 0);
    // Closing the sale panel on each refresh keeps a count picked for one item from being
    // confirmed for another.
    PopupWidgets::show(sellPanel, false);
    PopupWidgets::show(descBg, true);
}

// A non-null result also guarantees that `dft` has a cell with a record, and the callers use both
// without testing again.
const Item* BagPanelView::selectedItem() const {
    const BagCellView* cell = dft.get();
    if (cell == nullptr || cell->model == nullptr || !cell->itm) return nullptr;
    return cell->itm.get();
}

void BagPanelView::clickSellBtn() {
    SoundManager::playButton();
    const BagCellView* cell = dft.get();
    // The order of the tests matters: `cell->model` may be read only once `selectedItem` has found
    // something.
    if (selectedItem() == nullptr || cell->model->price == 0) return;
    // Each opening of the sale panel starts from one piece, whatever was picked before.
    sellNum = 1;
    updateSellValue();
    PopupWidgets::show(sellPanel, true);
}

void BagPanelView::hideSellPanel() {
    SoundManager::playButton();
    PopupWidgets::show(sellPanel, false);
}

int BagPanelView::getSellValue() const {
    const BagCellView* cell = dft.get();
    if (cell == nullptr || cell->model == nullptr) return 0;
    // Multiplied in 64 bits and then limited: price 50000 times 50000 pieces is 2500000000, beyond
    // a 32-bit int, so the result is INT_MAX.
    const long long value = static_cast<long long>(cell->model->price) * sellNum;
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

void BagPanelView::updateSellValue() {
    PopupWidgets::setText(sellCount, std::to_string(sellNum));
    PopupWidgets::setText(sellValue, std::to_string(getSellValue()));
}

// A tenth of the stack, rounded down, but at least 1: 57 pieces give 5, while 9 give 0 and so 1.
int BagPanelView::sellStep(int num) { return std::max(1, static_cast<int>(num * 0.1)); }

void BagPanelView::incSellItem() {
    const Item* item = selectedItem();
    if (item == nullptr) return;
    // Capped at the stack: with 57 pieces the count goes 1, 6, 11 and so on to 56, then 57.
    sellNum = std::min(sellNum + sellStep(item->num), item->num);
    updateSellValue();
}

void BagPanelView::decSellItem() {
    const Item* item = selectedItem();
    if (item == nullptr) return;
    // Stops at 1, so from 57 the count goes down to 2 and then 1.
    sellNum = std::max(sellNum - sellStep(item->num), 1);
    updateSellValue();
}

void BagPanelView::confirmSell() {
    BagCellView* cell = dft.get();
    const Item* selected = selectedItem();
    // The count is checked against the stack as it is now, since it may have changed after the
    // count was picked.
    if (selected == nullptr || sellNum <= 0 || sellNum > selected->num) return;
    // A shared copy keeps the item alive after it leaves the list and its cell is destroyed; its
    // count is still read at the end.
    const std::shared_ptr<Item> item = cell->itm;
    const ModelItem* m = cell->model;
    PopupWidgets::show(sellPanel, false);
    StoreManager::addCoin(getSellValue());
    item->num -= sellNum;
    if (item->num <= 0) {
        std::vector<std::shared_ptr<Item>>& bag = StoreManager::actorInfo.itemList;
        // Compares pointers, so only this stack goes, even if another has the same id.
        bag.erase(std::remove(bag.begin(), bag.end(), item), bag.end());
    }
    // Saved after both the payment and the removal, so the two are stored together.
    StoreManager::save();
    // Charms count in the player's statistics while they are carried.
    if (m->type == 6) {
        if (GameActor* actor = Root::actor.get()) actor->loadProperty();
    }
    if (item->num <= 0) {
        // A stack that is used up leaves a gap, so the whole grid is rebuilt and the first slot
        // becomes the chosen one.
        reset();
    } else {
        // A partly sold stack keeps its place, and redrawing its slot is enough.
        cell->reload(true);
        showItemDesc(cell);
    }
}

void BagPanelView::addBagCell(int itemId, int num) {
    (void)num;  // the slot shows the stack as it stands
    const std::shared_ptr<Item> item = StoreManager::getItem(itemId);
    if (!item) return;
    // Stops at the first slot that is empty or holds this id, so it counts on filled slots coming
    // before empty ones.
    for (const platform::Ref<BagCellView>& c : cells) {
        BagCellView* cell = c.get();
        if (cell == nullptr) continue;
        if (cell->model == nullptr) {
            cell->setModel(record(itemId), item, false);
            return;
        }
        if (cell->model->id == itemId) {
            // Passing whether this is the chosen slot keeps its mark through the redraw.
            cell->reload(cell == dft.get());
            return;
        }
    }
}

// Whole maps only: 27 pieces give 2.
int BagPanelView::getComposeMapCount() { return StoreManager::ownItemNum(ITEM_MAP_PIECE) / 10; }
