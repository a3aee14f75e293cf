#pragma once
#include "platform/GameObject.h"

/// The hall's controller: tidies the hall on arrival and opens the chapter list when the player
/// walks up to the tomb gate.
class HallManager : public platform::Component {
public:
    const char* typeName() const override { return "HallManager"; }
    void read(const platform::FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static HallManager* inst;

    // Set in the scene.
    platform::Ref<platform::GameObject> guideRoad;        // floor guide to the gate, for new players
    platform::Ref<platform::GameObject> pointHallToTomb;  // the tomb gate

    bool onShowChapter = false;  // the chapter list was opened and the player has not walked away

    /// Distance within which the gate opens the chapter list, and beyond which it re-arms.
    static constexpr float GATE_OPEN_DISTANCE = 2;
    static constexpr float GATE_REARM_DISTANCE = 3;

    /// One step of the gate with the player at `distance` from it.
    void stepGate(float distance);

    void lookAt(int npcId);
    void buyDailyCave();
};
