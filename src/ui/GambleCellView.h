#pragma once
#include "platform/GameObject.h"
#include "platform/UI.h"

class ModelGamele;

/// One slot of the gamble wheel: the prize, its count and its chance.
class GambleCellView : public platform::Component {
public:
    const char* typeName() const override { return "GambleCellView"; }
    void read(const platform::FieldReader& f) override;

    void setModel(const ModelGamele* record);
    void select(bool on);
    /// The count a prize record pays now: experience grows with the player's level.
    static int prizeValue(const ModelGamele& record);

    const ModelGamele* model = nullptr;
    int value = 0;
    platform::Ref<platform::Text> txtCount, txtChance;
    platform::Ref<platform::Image> icon, bg;
    platform::Ref<platform::GameObject> selectIcon;
};
