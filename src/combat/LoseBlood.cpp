/*
 * Plays a text as a fixed sequence of steps: setEft picks the look and restarts the counters, then
 * update raises the offset, projects the world point again and advances the phase. Because each
 * step projects anew, the text follows its point when the camera moves. place may also hide the
 * text, which ends the sequence early.
 */
#include "combat/LoseBlood.h"

#include "core/DEF.h"
#include "core/Root.h"
#include "platform/UI.h"

namespace {
const glm::vec4 kRed{1, 0.15f, 0.1f, 1};
const glm::vec4 kYellow{1, 0.9f, 0.2f, 1};
const glm::vec4 kGreen{0.3f, 1, 0.35f, 1};
} // namespace

void LoseBlood::setEft(int kind, int value, const glm::vec3& pos, bool grey) {
    opos = pos;
    eft = kind;
    lop = 0;
    onShow = true;
    dy = 30;
    sizeSpd = 1;
    upSpd = 1.5f;
    state = 0;
    platform::Text* t = txtBlood.get();
    if (t != nullptr) {
        const std::string v = std::to_string(value);
        struct Look {
            std::string text;
            glm::vec4 color;
            float size;
            int spd;
        };
        // Starts from the label's present look, so an unmatched kind writes the same values back;
        // grey still applies to it.
        Look look{t->text, t->color, t->fontSize, sizeSpd};
        switch (kind) {
            case 0: look = {v, kRed, 20, 1}; break;
            case 1: look = {"Crit " + v, kRed, 25, 2}; break;
            case 2: look = {"Miss", kRed, 20, 1}; break;
            case 3: look = {"Head " + v, kRed, 25, 1}; break;
            case 4: look = {"Head Crit " + v, kRed, 30, 2}; break;
            case 5: look = {"Fatal " + v, kYellow, 30, 2}; break;
            case 6: look = {"Speed Rdeuced", kYellow, 30, 2}; break;
            case 7: look = {"Attack Rdeuced", kYellow, 30, 2}; break;
            case 98: look = {v, DEF::COLOR_PURPLE, 20, 1}; break;
            case 99: look = {v, kGreen, 20, 1}; break;
            default: break;  // an unknown kind keeps the label's last text and colour
        }
        t->text = look.text;
        t->color = grey ? DEF::COLOR_GREY : look.color;
        t->fontSize = look.size;
        sizeSpd = look.spd;
    }
    ll = 14;
    // These kinds rise more slowly and hold for 19 steps instead of 15.
    if (kind == 1 || kind == 4 || kind == 5 || kind == 6 || kind == 7) {
        ll = 18;
        upSpd = 0.5f;
    }
    // Activated before placing, because place may hide it again at once when the point is behind
    // the camera.
    gameObject().setActive(true);
    place();
}

void LoseBlood::hide() {
    onShow = false;
    gameObject().setActive(false);
}

void LoseBlood::place() {
    platform::Camera* cam = Root::mainCamera.get();
    auto* rect = gameObject().getComponent<platform::RectTransform>();
    if (cam == nullptr || rect == nullptr) return;
    const glm::vec3 s = cam->worldToScreenPoint(opos);
    if (s.z <= 0.1f) {
        hide();
        return;
    }
    const platform::Canvas* canvas = rect->canvas();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    // dy is added before the division because it is in screen pixels: 30 of them at scale 2 become
    // 15 canvas units.
    rect->anchoredPosition = glm::vec2(s.x, s.y + dy) / scale;
}

void LoseBlood::update() {
    if (!onShow) return;
    dy += upSpd;
    place();
    if (!onShow) return;
    platform::Text* t = txtBlood.get();
    switch (state) {
        case 0:
            lop += 1;
            if (t != nullptr) t->fontSize += static_cast<float>(sizeSpd);
            // Nine steps grow and seven shrink, so the text settles two increments larger: size 25
            // with sizeSpd 2 peaks at 43 and ends at 29.
            if (lop > 8) {
                lop = 0;
                state = 1;
            }
            break;
        case 1:
            lop += 1;
            if (t != nullptr) t->fontSize -= static_cast<float>(sizeSpd);
            if (lop > 6) {
                lop = 0;
                state = 2;
            }
            break;
        default:
            lop += 1;
            if (lop > ll) hide();
            break;
    }
}
