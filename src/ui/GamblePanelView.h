#pragma once
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"

class GambleCellView;

/// The gamble: 10 diamonds buy one prize drawn by weight from the wheel's slots; the wheel then
/// lights ten slots at random, 0.2 s apart, before it stops on the prize and pays it.
class GamblePanelView : public platform::Component {
public:
    const char* typeName() const override { return "GamblePanelView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static constexpr int ROLL_COST = 10;        // diamonds
    static constexpr double ROLL_STEP = 0.2;    // seconds between two lit slots
    static constexpr int ROLL_STEPS = 11;       // the last step shows the prize

    /// Each slot shows its record.
    void reset();
    void roll();
    void rollEnd();

    platform::Ref<platform::GameObject> cRoot;  // its GambleCellView children are the slots, in order
    std::vector<platform::Ref<GambleCellView>> items;
    platform::Ref<platform::GameObject> btnGo;
    std::vector<std::pair<int, int>> reward;  // (record id, weight)
    int rollItem = 0;                         // the drawn record's id
    bool startRoll = false;
    double startRollTime = 0;
    int rollstep = 0;

private:
    void selectOnly(int index);
    bool prizesFit() const;
};
