#pragma once
#include "platform/GameObject.h"

/// A spawn point of a fight map: the centre of its spawn box (half its scale along x and z, the
/// box turned with the point's yaw) and a campfire where fleeing enemies heal.
class BornPoint : public platform::Component {
public:
    const char* typeName() const override { return "BornPoint"; }
    void read(const platform::FieldReader& f) override;

    int minNum = 5;      // kept with the point; the spawn count does not use it
    int maxNum = 8;      // likewise
    int bossRatio = 0;   // 1 or more: the chapter's boss may appear here
    int eliteRatio = 0;  // kept with the point; not used
    platform::Ref<platform::GameObject> fireEft;  // the campfire, switched off when `hp` runs out
    int hp = 6;              // heals left for fleeing enemies
    float lastHpTime = 0;    // seconds since start of the last heal given
};
