#pragma once
#include <memory>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"

class ModelItem;

/// One slot of the item bag: the item's picture in its quality frame, the stack count, and the
/// selection mark. An empty slot shows only its frame.
class BagCellView : public platform::Component {
public:
    const char* typeName() const override { return "BagCellView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;

    /// Shows `item` (none: an empty slot) with its record, marked when `selected`.
    void setModel(const ModelItem* model, std::shared_ptr<Item> item, bool selected);
    void reload(bool selected) { setModel(model, itm, selected); }
    void unSelect();
    void doSelect();
    /// A press on the slot: selects it in the bag when it holds something.
    void onClick();

    const ModelItem* model = nullptr;
    std::shared_ptr<Item> itm;
    platform::Ref<platform::Text> txtCount;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Image> bg;
    platform::Ref<platform::GameObject> selectIcon;
};
