#pragma once
#include "platform/GameObject.h"

/// Hides its object `delay` seconds after it was shown.
class DelayItem : public platform::Component {
public:
    const char* typeName() const override { return "DelayItem"; }
    void read(const platform::FieldReader& f) override;
    void OnEnable() override;
    void FixedUpdate() override;

    float delay = 3;
    double startTime = 0;
};
