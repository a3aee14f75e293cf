#pragma once
#include "platform/GameObject.h"
#include "platform/UI.h"

/// The loading screen every level change passes through: hides the fight view, animates the
/// "Loading" label and fades the background in, then has the game root load the target scene.
class LoadingCamera : public platform::Component {
public:
    const char* typeName() const override { return "LoadingCamera"; }
    void read(const platform::FieldReader& f) override;
    void Start() override;
    void FixedUpdate() override;

    float loadingStartTime = 0;
    platform::Ref<platform::Image> bgimg;
    platform::Ref<platform::GameObject> camera;
    platform::Ref<platform::Text> txtLoading;
    bool onload = true;
    float c = 0.1f;  // grey level of the background
    int dly = 0;     // dots of the label, 0..3
    int cc = 0;      // fixed steps since the last dot change
};
