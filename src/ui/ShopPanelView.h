#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"

class ModelGoods;
class ShopCellView;

/// The goods shop: offers from the goods table in four tabs, either the coin goods (a character's
/// shop: coins and jade) or the diamond goods, with the chosen offer's description.
class ShopPanelView : public platform::Component {
public:
    const char* typeName() const override { return "ShopPanelView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void OnDisable() override;

    static ShopPanelView* inst;

    void f1() { initBag(isNPC, 1); }
    void f2() { initBag(isNPC, 2); }
    void f3() { initBag(isNPC, 3); }
    void f4() { initBag(isNPC, 4); }
    void initBag(bool isNpc, int d);
    /// Lists the current tab's offers for the shop kind.
    void initBag(bool isNpc);
    void initCell(const ModelGoods& goods, int index);
    void showItemDesc(const ShopCellView* cell);
    void selectItem(const ShopCellView* cell) { showItemDesc(cell); }
    /// After a buy: every offer redraws its stock, price and money.
    void buyItem();

    /// Whether an offer paid in `moneyType` is sold in the shop kind.
    static bool listedIn(bool isNpc, int moneyType);

    platform::Ref<platform::GameObject> cRoot;
    std::string itemPref = "Prefabs/UI/ShopCell";
    platform::Ref<platform::Text> txtName, txtDesc;
    platform::Ref<platform::Image> imgDetail;
    std::array<platform::Ref<platform::Image>, 4> btnFilters;
    std::array<platform::Ref<platform::Image>, 2> btnKinds;  // coin goods, diamond goods
    bool isNPC = true;
    int div = 1;
    std::vector<platform::Ref<ShopCellView>> cells;

private:
    void clearCells();
};
