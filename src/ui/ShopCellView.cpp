/*
 * Draws one shop offer from a goods row and carries out its purchase. The profile's shop list
 * holds one counter per goods id, and both the stock left and the next price are worked out from
 * that counter, so counting a buy moves both. setModel fills the widgets from the row, the item
 * table and the profile. clickBuyBtn passes through stock, bag room and payment before it changes
 * the counter or the bag, then saves and lets the open ShopPanelView redraw its cells.
 */
#include "ui/ShopCellView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Log.h"
#include "profile/ProfileNotices.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "platform/Resources.h"
#include "ui/PopupWidgets.h"
#include "ui/ShopPanelView.h"

namespace {

constexpr int MONEY_COIN = 0;
constexpr int MONEY_DIAMOND = 1;
constexpr int MONEY_BLOOD_GEM = 2;  // paid in items of id 2
constexpr int MONEY_GREEN_GEM = 3;  // paid in items of id 4

// The id matched here is that of the goods row, not of the item sold, and num is the number of
// buys made. Null means no buy has been counted yet. The pointer shares the profile's own entry,
// so raising num through it changes the profile.
std::shared_ptr<Item> boughtCounter(int goodsId) {
    for (const std::shared_ptr<Item>& c : StoreManager::actorInfo.shop) {
        if (c && c->id == goodsId) return c;
    }
    return nullptr;
}

// True only when the store call reports that the cost was taken. An unknown money type is logged
// and refused, so the caller hands nothing out.
bool pay(int moneyType, int price) {
    switch (moneyType) {
        case MONEY_COIN: return StoreManager::costCoin(price);
        case MONEY_DIAMOND: return StoreManager::costDiamond(price);
        case MONEY_BLOOD_GEM: return StoreManager::costItem(2, price);
        case MONEY_GREEN_GEM: return StoreManager::costItem(4, price);
        default: break;
    }
    platform::Log::error("goods shop: money type " + std::to_string(moneyType) + " is none the shop takes");
    return false;
}

} // namespace

void ShopCellView::read(const platform::FieldReader& f) {
    f.componentRef("txtCount", txtCount);
    f.componentRef("txtStock", txtStock);
    f.componentRef("txtPrice", txtPrice);
    f.componentRef("txtName", txtName);
    f.componentRef("icon", icon);
    f.componentRef("bg", bg);
    f.componentRef("iconMoney", iconMoney);
}

const platform::Operations& ShopCellView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"onClick", Ops::call(&ShopCellView::onClick)},
                         {"clickBuyBtn", Ops::call(&ShopCellView::clickBuyBtn)}};
    return ops;
}

int ShopCellView::stockOf(const ModelGoods& goods) {
    const std::shared_ptr<Item> counter = boughtCounter(goods.id);
    // A row never bought has its full maxTimes left. The floor at 0 covers a counter that is above
    // the limit: 7 buys against a maxTimes of 5 give 0, not -2.
    return std::max(0, goods.maxTimes - (counter ? counter->num : 0));
}

int ShopCellView::priceOf(const ModelGoods& goods) {
    // An inc of 0 means a fixed price; put through the power below, it would make every raised
    // price 0.
    if (goods.inc == 0) return goods.value;
    // maxTimes minus the stock gives the buys made, so k is how many of them lie beyond freeTime.
    // With maxTimes 5, three buys made and freeTime 1, the stock is 2 and k is 5 - 2 - 1 = 2; a
    // value of 10 at factor 1.2 then costs 14.4, rounded up to 15.
    const int k = std::max(0, goods.maxTimes - stockOf(goods) - goods.freeTime);
    // The table's factor is read as a float; taken back to its decimal digits, 1.2 times 10 comes
    // to 12 and not to 13 by a rounding speck.
    const double factor = std::round(static_cast<double>(goods.inc) * 1e6) / 1e6;
    const double price = std::pow(factor, k) * goods.value;
    // Tested before the cast, because converting a double outside the int range is undefined. A
    // runaway price stops at INT_MAX.
    if (!std::isfinite(price) || price >= INT_MAX) return INT_MAX;
    // The slack is a billionth of the price: enough to absorb the error of pow before rounding up,
    // too little to swallow a real fraction such as the .4 in 14.4.
    return static_cast<int>(std::ceil(price - 1e-9 * std::fabs(price)));
}

int ShopCellView::ownedMoney(int moneyType) {
    switch (moneyType) {
        case MONEY_COIN: return StoreManager::actorInfo.coin;
        case MONEY_DIAMOND: return StoreManager::actorInfo.diamond;
        case MONEY_BLOOD_GEM: return StoreManager::ownItemNum(2);
        case MONEY_GREEN_GEM: return StoreManager::ownItemNum(4);
        default: return 0;
    }
}

const char* ShopCellView::moneyIcon(int moneyType) {
    switch (moneyType) {
        case MONEY_DIAMOND: return "image/icon/rewardIcon/diamond";
        case MONEY_BLOOD_GEM: return "image/icon/rewardIcon/bloodGem";
        case MONEY_GREEN_GEM: return "image/icon/rewardIcon/greenGem";
        default: return "image/icon/rewardIcon/coin";
    }
}

// Keeps the pointer, not a copy, so the row must outlive the cell; reload passes the same pointer
// again to refresh the numbers. Null only drops the model and leaves the widgets as they were.
void ShopCellView::setModel(const ModelGoods* goods) {
    model = goods;
    if (goods == nullptr) return;
    PopupWidgets::setSprite(iconMoney, moneyIcon(goods->moneyType));
    const int owned = ownedMoney(goods->moneyType);
    stock = stockOf(*goods);
    const ModelItem* item = DataTableManager::itemTable.get(goods->itemId);
    // An item id without a record still draws: the id itself serves as the icon number, the
    // background is that of quality 0 and the name is empty.
    PopupWidgets::setSprite(icon, "image/icon/item/" + std::to_string(item != nullptr ? item->icon : goods->itemId));
    PopupWidgets::setText(txtCount, "x" + std::to_string(goods->count));
    PopupWidgets::setSprite(bg, "image/icon/q" + std::to_string(item != nullptr ? item->quality : 0));
    PopupWidgets::setText(txtName, item != nullptr ? DEF::getQualityString(item->name, item->quality) : "");
    const std::string stockNumber = std::to_string(stock);
    PopupWidgets::setText(txtStock, DEF::getLLStr(1117) + ":" + (stock <= 0 ? DEF::getRedText(stockNumber) : stockNumber));
    // getPrice reads through model, which is why model is assigned at the top. The number turns
    // red only when the price exceeds what is owned; an exact match stays plain.
    const int price = getPrice();
    const std::string priceNumber = std::to_string(price);
    PopupWidgets::setText(txtPrice, DEF::getLLStr(1111) + ":" + (price > owned ? DEF::getRedText(priceNumber) : priceNumber));
}

void ShopCellView::onClick() {
    SoundManager::playButton();
    if (ShopPanelView::inst != nullptr) ShopPanelView::inst->showItemDesc(this);
}

// Counts one buy and does not test the limit; clickBuyBtn does that first. The first buy adds a
// counter starting at 1, later ones raise it.
void ShopCellView::setStock() {
    if (model == nullptr) return;
    std::shared_ptr<Item> counter = boughtCounter(model->id);
    if (counter) {
        counter->num += 1;
    } else {
        counter = std::make_shared<Item>(model->id, 1);
        StoreManager::actorInfo.shop.push_back(counter);
    }
    stock = std::max(0, model->maxTimes - counter->num);
}

void ShopCellView::clickBuyBtn() {
    SoundManager::playButton();
    if (model == nullptr) return;
    // Worked out afresh from the profile instead of using the stock field, which is as old as the
    // last redraw.
    if (getStock() <= 0) {
        ProfileNotices::showTip(DEF::getLLStr(1116));
        return;
    }
    // Checked before paying: a bag with no slot left would hide the new stack.
    if (!StoreManager::checkItemBagRoom({model->itemId})) return;
    // The price has to be read before setStock, since the new count can raise it. A refused
    // payment leaves the counter and the bag untouched.
    if (!pay(model->moneyType, getPrice())) return;
    setStock();
    StoreManager::addItem(model->itemId, model->count);
    AnalyticsManager::buyShopItem(model->id);
    StoreManager::save();
    // The whole panel redraws, because the money spent may turn the prices of other offers red.
    if (ShopPanelView::inst != nullptr) ShopPanelView::inst->buyItem();
}
