#pragma once
#include <string>

#include "platform/GameObject.h"

namespace platform {
class TextBillboard;
}

/// The health bar that floats above elites and bosses: a name and a bar that turns so that the
/// player reads its front. The fill is the child "Fill", pivoted at the bar's left end and scaled
/// along x by the value; the name is the text billboard of the child "Name", shown while the
/// player has a clear line to the bar.
class BossBloodView : public platform::Component {
public:
    const char* typeName() const override { return "BossBloodView"; }
    void read(const platform::FieldReader& f) override;
    void Awake() override;

    std::string name;                           // rich text: gold for an elite, red for a boss
    float bloodSlider = 1;                      // 0..1
    platform::Ref<platform::GameObject> fill;   // scaled along x by `bloodSlider`; default the child "Fill"
    platform::Ref<platform::TextBillboard> label;  // draws `name`; default the child "Name"'s

    void setValue(float value);
    void setName(const std::string& text);
    /// Each step, from the enemy: squares to the camera and keeps within the view's upper part.
    void update();

private:
    /// The name shows only while nothing but its own body stands between the camera and the bar.
    void showNameIfInSight(const glm::vec3& camera);
    static constexpr float kTopOfView = 0.8f;  // share of the half view angle the bar stays under
    glm::vec3 restLocal_{0};  // where the enemy put it, above the head
    bool rested_ = false;
};
