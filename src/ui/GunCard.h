#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"
#include "ui/CellList.h"
#include "ui/PanelStand.h"

class GunBagCellView;

/// What the gun bag and the gun shop show alike: the gun turning on its stand, its names,
/// statistics and effects, and the list of gun cells beside them.
class GunCard {
public:
    void read(const platform::FieldReader& f);

    /// Recomputes the gun's power and shows it on the stand with its texts.
    void show(Gun& gun);
    /// Makes one cell per gun (shop cells or bag cells), the first marked; returns the first cell.
    GunBagCellView* list(const std::vector<std::shared_ptr<Gun>>& guns, bool shop);
    /// Redraws every cell, marking the one of `shown`.
    void redraw(const std::shared_ptr<Gun>& shown);
    /// Hides the stand and removes the model and the cells.
    void close();

    PanelStand stand;
    platform::Ref<platform::GameObject> cRoot;
    std::string guncellProfab = "Prefabs/UI/GunBagCell";
    platform::Ref<platform::Text> gunName, gunNameBig, gunInfo, extInfo;
    CellList cells;
};
