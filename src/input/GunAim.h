#pragma once
#include "platform/GameObject.h"
#include "platform/UI.h"

/// The crosshair: a centre and four bars that turn red and spread while the automatic fire has
/// a target, and turn white and close in again three seconds after it loses it.
class GunAim : public platform::Component {
public:
    const char* typeName() const override { return "GunAim"; }
    void read(const platform::FieldReader& f) override;
    void OnEnable() override { scaleOff(); }
    void FixedUpdate() override;

    /// A target is aimed at: red, spreading.
    void scaleOn();
    /// No target: white; the bars close once 3 s have passed.
    void scaleOff();

    platform::Ref<platform::Image> m, l, r, t, b;
    int minRange = 15;
    int maxRange = 60;
    float uppeed = 3;
    float dnpeed = 2;
    bool son = false;
    double sonoffTime = 0;
    static constexpr double CLOSE_AFTER = 3;

private:
    void tint(const glm::vec4& color);
    static glm::vec2* offset(const platform::Ref<platform::Image>& bar);
};
