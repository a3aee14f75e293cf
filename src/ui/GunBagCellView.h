#pragma once
#include <memory>

#include "data/Records.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"

/// One gun in the list of the gun bag or the gun shop: its power, the level it needs, its
/// picture, and marks for the shown gun and the gun in hand. A click shows its gun in its panel.
class GunBagCellView : public platform::Component {
public:
    const char* typeName() const override { return "GunBagCellView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;

    /// Button sound; shows the gun in the bag or the shop (`isGunShop`) and remembers the cell.
    void onClick();
    void setGun(const std::shared_ptr<Gun>& g, bool selected);

    std::shared_ptr<Gun> gun;
    const ModelGun* model = nullptr;
    platform::Ref<platform::Text> txtName, txtLevel;
    platform::Ref<platform::Image> icon, bg;
    platform::Ref<platform::GameObject> flgSelect, flgEquip;
    bool isGunShop = false;
};
