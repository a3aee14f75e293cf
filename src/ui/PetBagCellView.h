#pragma once
#include <memory>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"

/// One pet in the list of the pet bag or the pet shop: power, level, picture, its three skills,
/// and marks for the shown pet and the fighting pet. A click shows its pet in its panel.
class PetBagCellView : public platform::Component {
public:
    const char* typeName() const override { return "PetBagCellView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;

    void onClick();
    void setPet(const std::shared_ptr<Pet>& p, bool selected, bool fighting);

    std::shared_ptr<Pet> pet;
    platform::Ref<platform::Text> name, level;
    platform::Ref<platform::Image> icon, bg, s1, s2, s3;
    platform::Ref<platform::GameObject> equipFlag, selectFlag;
    bool se = false;
    bool shopMode = false;
};
