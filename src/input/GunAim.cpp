/*
 * Animates four crosshair bars between a narrow and a wide position. scaleOn and scaleOff only set
 * the flag and the colour; FixedUpdate moves the bars a fixed amount per physics step, so the
 * spread lags behind the colour. A bar whose image or rectangle is missing is skipped while the
 * others go on.
 */
#include "input/GunAim.h"

#include "platform/Resources.h"
#include "platform/Time.h"

namespace {
const glm::vec4 RED{1, 0.15f, 0.1f, 1};
const glm::vec4 WHITE{1, 1, 1, 1};
} // namespace

void GunAim::read(const platform::FieldReader& f) {
    f.componentRef("m", m);
    f.componentRef("l", l);
    f.componentRef("r", r);
    f.componentRef("t", t);
    f.componentRef("b", b);
    minRange = f.getInt("minRange", minRange);
    maxRange = f.getInt("maxRange", maxRange);
}

glm::vec2* GunAim::offset(const platform::Ref<platform::Image>& bar) {
    platform::Image* image = bar.get();
    if (image == nullptr) return nullptr;
    platform::RectTransform* rect = image->gameObject().getComponent<platform::RectTransform>();
    return rect ? &rect->anchoredPosition : nullptr;
}

void GunAim::tint(const glm::vec4& color) {
    for (const platform::Ref<platform::Image>* part : {&m, &l, &r, &t, &b}) {
        if (platform::Image* image = part->get()) image->color = color;
    }
}

void GunAim::scaleOn() {
    son = true;
    tint(RED);
}

void GunAim::scaleOff() {
    son = false;
    tint(WHITE);
}

void GunAim::FixedUpdate() {
    glm::vec2* left = offset(l);
    glm::vec2* right = offset(r);
    glm::vec2* top = offset(t);
    glm::vec2* bottom = offset(b);
    const float lo = static_cast<float>(minRange);
    const float hi = static_cast<float>(maxRange);
    if (son) {
        // The limit is tested before the step, so a bar can pass it by less than one step: with
        // the default values, a bar closing from 16 stops at 14.
        if (left && left->x > -hi) left->x -= uppeed;
        if (right && right->x < hi) right->x += uppeed;
        if (top && top->y < hi) top->y += uppeed;
        if (bottom && bottom->y > -hi) bottom->y -= uppeed;
        // Renewed on each spreading step, so the closing delay counts from the last of them, and
        // repeated scaleOff calls don't prolong it.
        sonoffTime = platform::Time::time;
        return;
    }
    if (platform::Time::time - sonoffTime <= CLOSE_AFTER) return;
    if (left && left->x < -lo) left->x += dnpeed;
    if (right && right->x > lo) right->x -= dnpeed;
    if (top && top->y > lo) top->y -= dnpeed;
    if (bottom && bottom->y < -lo) bottom->y += dnpeed;
}
