#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"
#include "ui/CellList.h"

class EquipCellView;

/// The equipment panel: the seven worn slots around the player's portrait, the 48-piece bag,
/// and two detail cards, the chosen bag piece beside the worn piece of its slot for comparison.
/// Wear, take off and sell.
class EquipPanelView : public platform::Component {
public:
    static constexpr int EQUIP_1_HEAD = 1;
    static constexpr int EQUIP_2_BODY = 2;
    static constexpr int EQUIP_3_WEAPON = 3;
    static constexpr int EQUIP_4_FEET = 4;
    static constexpr int EQUIP_5_HAND = 5;
    static constexpr int EQUIP_6_NECK = 6;
    static constexpr int EQUIP_7_WRIST = 7;

    const char* typeName() const override { return "EquipPanelView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void OnDisable() override;

    static EquipPanelView* inst;

    void reset();
    void initBag();
    void resetEquip();
    void selectItem(EquipCellView* cell, const std::shared_ptr<Equip>& piece, bool inBody);
    std::shared_ptr<Equip> getBodyEquip(int div) const;
    void equipOn();
    void equipOff();
    bool checkBagFull();
    void sellItemBody();
    void sellItemBag();
    void sellItem();
    void confirmSell();

    /// The piece's body slot (its record's `div`), 0 when unknown.
    static int slotOf(const Equip& piece);
    /// Slots ascending, within a slot power descending.
    static void sortEquip(std::vector<std::shared_ptr<Equip>>& list);
    static int getSellValue(const Equip& piece);
    /// One line per positive statistic, each ending in a line break.
    static std::string getEquipInfo(const Equip& piece);
    /// One line per extra effect; the last line break taken off.
    static std::string getEquipExtInfo(const std::vector<ExtInfo>& list);
    /// "name (Power N)" decorated and coloured by quality.
    static std::string equipTitle(const Equip& piece);
    /// The statistics and effects, coloured by quality.
    static std::string equipDescription(const Equip& piece);

    /// One detail card's widgets.
    struct DetailCard {
        platform::Ref<platform::GameObject> root;
        platform::Ref<platform::Image> icon, bg;
        platform::Ref<platform::Text> name, desc, rank;
        void fill(const Equip& piece, bool redRank);
        void setShown(bool shown);
    };

    platform::Ref<platform::GameObject> cRoot, equipRoot, noneTips, btnEquip;
    std::string itemPref = "Prefabs/UI/EquipCell";
    platform::Ref<platform::Image> roleIcon;
    std::array<platform::Ref<EquipCellView>, 7> equipList;
    platform::Ref<platform::Text> txtBagUsage;
    DetailCard bagEquipDetail, bodyEquipDetail;
    std::shared_ptr<Equip> selected, selectedBody;
    platform::Ref<EquipCellView> tcv, tcvBody;
    bool sellModeBody = true;
    CellList cells;

private:
    void reloadStats();
    EquipCellView* initCell(const std::shared_ptr<Equip>& piece);
};
