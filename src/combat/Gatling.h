#pragma once
#include "platform/GameObject.h"

/// Spins the barrel cluster of a rotary gun model: up to full speed over `SpinUpTime` of firing,
/// and down again over the same time after.
class Gatling : public platform::Component {
public:
    const char* typeName() const override { return "Gatling"; }
    void read(const platform::FieldReader& f) override;
    void FixedUpdate() override;

    platform::Ref<platform::GameObject> Barrels;
    float SpinUpTimer = 0;
    float SpinUpTime = 1;
    float MaxSpinRate = 1500;  // degrees per second at full spin
    float theta = 0;           // degrees turned this step
};
