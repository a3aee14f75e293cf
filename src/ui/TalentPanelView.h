#pragma once
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/Talents.h"

class TalentCellView;

/// The talent panel: nine rows of talents raised with the points the levels give, the free
/// points, and a reset that hands every point back for diamonds. Its lookups (free points, each
/// talent's bonus, the reset price) are the profile's talent lookups.
class TalentPanelView : public platform::Component, public Talents {
public:
    const char* typeName() const override { return "TalentPanelView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static TalentPanelView* inst;

    /// Redraws the rows, the free points and the reset price.
    void reset();
    void changed() { reset(); }
    /// Asks before a reset, naming its price.
    void clickReset();
    /// The yes of that question: all points back for level + 10 diamonds.
    void confirmReset();

    platform::Ref<platform::GameObject> cRoot;  // its TalentCellView children are the rows, in order
    std::vector<platform::Ref<TalentCellView>> talents;
    platform::Ref<platform::Text> textPoint, resetCost;
    int freePoint = 0;
};

/// One talent row: its name, step out of the maximum, and the button that adds a point. Held
/// down, it shows what the talent gives now and at the next step.
class TalentCellView : public platform::Component {
public:
    const char* typeName() const override { return "TalentCellView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;

    /// The record's bonus for the step of talent `t` (`p1` .. `p10`); 0 for step 0 or beyond 10.
    static int getTalentPoint(int t) { return Talents::getTalentPoint(t); }

    /// Binds the row to talent `t` and redraws it.
    void setPoint(int t);
    void clickAdd();
    void onPressDown();
    void onPressUp();
    /// The current bonus, and the next step's while there is one.
    std::string getTalentDesc() const;

    int tid = 0;
    platform::Ref<platform::Text> point, txtName;
    platform::Ref<platform::GameObject> btnAdd, condition;

private:
    int step() const;
};
