#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"

class BagCellView;

/// The item bag: every stack the player owns in 84 slots (sorted by kind), the chosen one's
/// description, and selling it for coins a chosen number of pieces at a time.
class BagPanelView : public platform::Component {
public:
    const char* typeName() const override { return "BagPanelView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void OnDisable() override;

    static BagPanelView* inst;
    static bool onshow;  // the bag is open

    /// Rebuilds the slots from the profile and shows the description card.
    void reset();
    void initBag();
    void initCell(std::shared_ptr<Item> item, int index);
    void selectItem(BagCellView* cell);
    void showItemDesc(BagCellView* cell);

    void clickSellBtn();
    void updateSellValue();
    void incSellItem();
    void decSellItem();
    void confirmSell();
    void hideSellPanel();
    /// Coins the chosen pieces fetch.
    int getSellValue() const;
    /// Redraws the slot holding `itemId`, or fills the first empty one with it.
    void addBagCell(int itemId, int num);
    /// Treasure maps the map pieces would make.
    static int getComposeMapCount();
    /// Using or combining an item has no action yet; the button is shown for what can be.
    void use() {}

    /// Kind, then sub-kind, then id, by exchanging stacks' contents in place.
    static void sortItem(std::vector<std::shared_ptr<Item>>& list);
    /// How far one press of + or - moves the sale count for a stack of `num`.
    static int sellStep(int num);

    platform::Ref<platform::GameObject> cRoot;
    std::string itemPref = "Prefabs/UI/BagCell";
    platform::Ref<platform::GameObject> descBg;
    platform::Ref<platform::Text> txtName, txtDesc, txtBtnUse, txtUseCondition;
    platform::Ref<platform::Image> imgDetail;
    platform::Ref<platform::GameObject> btnUse, btnSell, sellPanel;
    platform::Ref<platform::Text> sellCount, sellValue;
    int sellNum = 0;
    platform::Ref<BagCellView> dft;  // the chosen slot
    std::vector<platform::Ref<BagCellView>> cells;

private:
    void clearCells();
    const Item* selectedItem() const;
};
