#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "platform/GameObject.h"

namespace platform {
class Text;
class RectTransform;
}

/// One floating combat text of the popup manager's pool: a damage number or a short word over the
/// body that was hit. It swells, shrinks, drifts up the screen and vanishes.
class LoseBlood : public platform::Component {
public:
    const char* typeName() const override { return "LoseBlood"; }

    platform::Ref<platform::Text> txtBlood;
    bool onShow = false;
    int sizeSpd = 1;    // font size change per step
    float upSpd = 1.5f; // upward drift per step, screen pixels
    int eft = 0;        // kind of the current text
    int lop = 0;        // steps into the current phase
    int state = 0;      // 0 grow, 1 shrink, 2 hold
    int ll = 10;        // hold length in steps
    glm::vec3 opos{0, 0, 0};  // the world point the text belongs to
    float dy = 0;       // upward offset, screen pixels

    /// Starts a text of `kind` with `value` at the world point `pos`; grey for a black shot.
    void setEft(int kind, int value, const glm::vec3& pos, bool grey);
    /// One animation step (each fixed step, from the popup manager, while showing).
    void update();

private:
    void place();
    void hide();
};
