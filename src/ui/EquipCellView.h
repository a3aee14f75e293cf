#pragma once
#include <memory>

#include "data/Records.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"

/// One cell of the equipment panel: a bag cell (`tmode` 1) or a worn-slot cell (2). Shows the
/// piece's picture in its quality frame, the empty mask, and the marker of a piece the player's
/// level is too low to wear; a click shows the piece's detail card.
class EquipCellView : public platform::Component {
public:
    static constexpr int MODE_BAG = 1;
    static constexpr int MODE_BODY = 2;

    const char* typeName() const override { return "EquipCellView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;

    void onClick();
    void setEquip(const std::shared_ptr<Equip>& piece);
    void reload() { setEquip(treasure); }
    void setDisable(bool /*act*/) { treasure.reset(); }
    void unSelect();

    platform::Ref<platform::Image> icon, bg;
    platform::Ref<platform::GameObject> frame, mask, disFlag;
    std::shared_ptr<Equip> treasure;
    int tmode = MODE_BAG;
};

/// One offer of the equipment shop: its power and needed level, its picture, the selection mark.
class EquipShopCellView : public platform::Component {
public:
    const char* typeName() const override { return "EquipShopCellView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;

    void onClick();
    void clickMe();
    void setEquip(const std::shared_ptr<Equip>& piece, bool showSelect);
    void reloadProp();
    void reload() { setEquip(eqp, false); }
    void reloadSelect() { setEquip(eqp, true); }

    std::shared_ptr<Equip> eqp;
    const ModelEquip* model = nullptr;
    platform::Ref<platform::Text> txtName, txtLevel;
    platform::Ref<platform::Image> icon, bg;
    platform::Ref<platform::GameObject> flgSelect;
};
