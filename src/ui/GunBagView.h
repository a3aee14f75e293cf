#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"
#include "ui/GunCard.h"

class GunBagCellView;

/// The gun bag: the player's guns in a list beside a turning stand with the shown gun, its
/// statistics and effects; equip or sell it. When the bag closes after a change, the player
/// takes the gun in hand.
class GunBagView : public platform::Component {
public:
    const char* typeName() const override { return "GunBagView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static GunBagView* inst;

    /// The shown gun becomes the gun in hand.
    void equipOn();
    /// Asks to sell the shown gun for half its price (never the last gun).
    void sellBtnClick();
    /// The yes answer of the sale.
    void confirmSellGun();
    /// Shows the cell's gun and marks it.
    void select(GunBagCellView* cell);
    /// Shows `gun` on the stand with its texts and buttons.
    void showGun(const std::shared_ptr<Gun>& gun);

    /// Equipped guns first, the rest by falling power (a selection pass, as the bag has always sorted).
    static void sortGuns(std::vector<std::shared_ptr<Gun>>& list);
    /// Half the gun's price, in whole coins.
    static int sellPrice(const Gun& g) { return static_cast<int>(g.priceCoin * 0.5); }

    GunCard card;
    platform::Ref<platform::Text> bagUsage;
    platform::Ref<platform::GameObject> btnEquip, btnSell, rankupPanel, notUseable;

    std::shared_ptr<Gun> curGun;
    std::shared_ptr<Gun> dftGun;
    platform::Ref<GunBagCellView> cbcv;
    bool onchage = false;
    int curGuntype = -1;
    std::vector<std::shared_ptr<Gun>> shownList;  // the bag in list order

private:
    void initList();
    void closeAtOnce();
    bool closeRequested_ = false;
};
