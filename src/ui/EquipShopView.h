#pragma once
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"
#include "ui/CellList.h"

class EquipShopCellView;

/// The equipment shop: a rolled offer of pieces (kept in the profile until renewed, and renewed
/// after a chapter's first clear) bought for coins or diamonds; renewed for 3 diamonds, or free
/// once the shared timer ran out.
class EquipShopView : public platform::Component {
public:
    const char* typeName() const override { return "EquipShopView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static EquipShopView* inst;

    /// Rolls the profile's offer again from the shop rows of its chapter.
    static void resetEquipShop(bool useGem);

    void initGunBag();
    void showCurentEquip(const std::shared_ptr<Equip>& piece);
    void reload();
    void resetShopByGem();
    void resetShopByFree();
    void coinBuy();
    void gemBuy();

    platform::Ref<platform::GameObject> cRoot, speedUp;
    std::string guncellProfab = "Prefabs/UI/EquipShopCell";
    platform::Ref<platform::Image> equipIcon, equipBg;
    platform::Ref<platform::Text> gunName, gunNameBig, gunInfo, priceCoin, priceDiamond, freeTime;
    std::shared_ptr<Equip> curGun;
    platform::Ref<EquipShopCellView> cbcv;
    CellList cells;

private:
    void buyEquip(bool gems);
};
