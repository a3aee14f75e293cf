#pragma once
#include "platform/GameObject.h"
#include "platform/UI.h"

/// The opening story screen of a new player: the introduction's text shows as a black mask
/// fades away, then a "continue" line; a tap anywhere darkens the screen again and hands over
/// to the hall.
class LoadingCameraStory : public platform::Component {
public:
    const char* typeName() const override { return "LoadingCameraStory"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Start() override;
    /// One step of the fades.
    void FixedUpdate() override;

    /// A tap anywhere: the fade-out starts (also during the fade-in).
    void clickScreen() { bi = true; }

    static constexpr float FADE_IN_STEP = 0.005f;   // opacity lost per fixed step while fading in
    static constexpr float FADE_OUT_STEP = 0.01f;   // gained per step after the tap
    static constexpr float FADE_OUT_END = 0.95f;    // the opacity at which the hall is loaded

    platform::Ref<platform::Image> blackMask;  // full-screen black
    platform::Ref<platform::GameObject> next;  // the continue line
    platform::Ref<platform::Text> story;       // the introduction
    float a = 1;                               // mask opacity
    bool kai = true;                           // fading in
    bool bi = false;                           // fading out

private:
    void setMask(float opacity);
};
