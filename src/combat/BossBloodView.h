#pragma once
#include <string>

#include "platform/GameObject.h"

/// The health bar that floats above elites and bosses: a name and a bar that turns so that the
/// player reads its front. The fill is the child "Fill", pivoted at the bar's left end and scaled
/// along x by the value.
class BossBloodView : public platform::Component {
public:
    const char* typeName() const override { return "BossBloodView"; }
    void read(const platform::FieldReader& f) override;
    void Awake() override;

    std::string name;                           // rich text: gold for an elite, red for a boss
    float bloodSlider = 1;                      // 0..1
    platform::Ref<platform::GameObject> fill;   // scaled along x by `bloodSlider`; default the child "Fill"

    void setValue(float value);
    /// Each step, from the enemy: squares to the camera and keeps within the view's upper part.
    void update();

private:
    static constexpr float kTopOfView = 0.8f;  // share of the half view angle the bar stays under
    glm::vec3 restLocal_{0};  // where the enemy put it, above the head
    bool rested_ = false;
};
