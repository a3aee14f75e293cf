#pragma once
#include "platform/GameObject.h"
#include "platform/UI.h"

class ModelGoods;

/// One offer of the goods shop: the item, pieces per buy, buys left and the price in its money.
class ShopCellView : public platform::Component {
public:
    const char* typeName() const override { return "ShopCellView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;

    void setModel(const ModelGoods* goods);
    void reload() { setModel(model); }
    /// A press on the offer: its description in the shop's card.
    void onClick();
    /// Buys the offer once: checks the stock and the room in the bag, takes the money, counts the
    /// buy, adds the pieces and saves.
    void clickBuyBtn();

    int getStock() const { return model != nullptr ? stockOf(*model) : 0; }
    int getPrice() const { return model != nullptr ? priceOf(*model) : 0; }
    void setStock();

    /// Buys left of `goods` after the buys counted in the profile.
    static int stockOf(const ModelGoods& goods);
    /// The price of the next buy: the base price for the first `freeTime` + 1 buys, then `inc`
    /// times the one before, rounded up.
    static int priceOf(const ModelGoods& goods);
    /// What the player holds of the offer's money, and its picture.
    static int ownedMoney(int moneyType);
    static const char* moneyIcon(int moneyType);

    const ModelGoods* model = nullptr;
    int stock = 0;
    platform::Ref<platform::Text> txtCount, txtStock, txtPrice, txtName;
    platform::Ref<platform::Image> icon, bg, iconMoney;
};
