/*
 * Turns a finger's position on the stick area into a direction and a speed between 0 and 1. Start
 * records where the knob and base rest and measures the radius; a press then moves both under the
 * finger, drags update the deflection, and a release or a change of enabled state puts everything
 * back. The pointer handlers filter by finger and pass plain screen points to OnPointDown,
 * OnDragIng and OnDragEnd, which other code can also call directly. Widgets are placed in canvas
 * units while all the arithmetic is in screen pixels, so the canvas scale is applied in placeAt.
 */
#include "input/UIJoyStick.h"

#include <glm/geometric.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

UIJoyStick* UIJoyStick::inst = nullptr;
bool UIJoyStick::onMove = false;
bool UIJoyStick::moveMode = true;

namespace {
// Used when the layout has no usable "border": a stick that cannot be deflected would divide by zero.
constexpr float kFallbackRadiusUnits = 90;
}

void UIJoyStick::read(const platform::FieldReader& f) {
    f.componentRef("aim", aim);
    f.componentRef("txtAim", txtAim);
    f.componentRef("bg", bg);
    f.objectRef("border", border);
}

const platform::Operations& UIJoyStick::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{
        {"OnDragEnd", Ops::call(&UIJoyStick::OnDragEnd)},
        {"clickAim", Ops::call(&UIJoyStick::clickAim)},
    };
    return ops;
}

void UIJoyStick::Start() {
    inst = this;
    // A reference set in the layout wins; the search by name is only the fallback.
    if (!border) border.reset(platform::Engine::find("border"));
    if (platform::RectTransform* knob = aim.get()) {
        // Both forms of the rest place are kept: the anchored offset for putting the knob back,
        // and the screen point for callers that need pixels.
        aimRest_ = knob->anchoredPosition;
        initPosition = pivotOnScreen(*knob);
    }
    if (platform::Image* base = bg.get()) {
        if (auto* rt = base->gameObject().getComponent<platform::RectTransform>()) bgRest_ = rt->anchoredPosition;
        base->gameObject().setActive(false);
    }
    measureRadius();
    started_ = true;
}

// The radius is the distance in pixels from the knob's pivot to the border's. It relies on the
// knob being at rest, so it has to run before a drag moves it.
void UIJoyStick::measureRadius() {
    r = 0;
    platform::RectTransform* knob = aim.get();
    platform::GameObject* b = border.get();
    if (knob != nullptr && b != nullptr) {
        if (auto* brt = b->getComponent<platform::RectTransform>()) {
            r = glm::length(pivotOnScreen(*brt) - pivotOnScreen(*knob));
        } else {
            r = glm::length(b->transform().position() - knob->transform().position());
        }
    }
    // Catches a missing knob or border as well as two that coincide. OnDragIng divides by r, so r
    // must end up above zero; the fallback is in canvas units and is multiplied by the scale to
    // give pixels.
    if (r <= 1) {
        float scale = 1;
        if (knob != nullptr) {
            if (platform::Canvas* c = knob->canvas()) scale = c->scaleFactor();
        }
        platform::Log::error("UIJoyStick on " + gameObject().name +
                             ": needs a knob (aim) and an object named \"border\" away from it; using a radius of " +
                             std::to_string(static_cast<int>(kFallbackRadiusUnits)) + " units");
        r = kFallbackRadiusUnits * scale;
    }
}

void UIJoyStick::OnEnable() {
    // Before the first Start `inst` is null and the rest offsets are still zero, so a reset then
    // would move the knob to the wrong place.
    if (inst != nullptr) OnDragEnd();
}

void UIJoyStick::OnDisable() {
    if (inst != nullptr) OnDragEnd();
}

void UIJoyStick::OnDestroy() {
    // Only the registered stick clears the shared state, so destroying another instance leaves the
    // active one alone.
    if (inst == this) {
        inst = nullptr;
        onMove = false;
        moveMode = true;
    }
}

// A rect at x 100 that is 60 wide with pivot 0.5 gives 130.
glm::vec3 UIJoyStick::pivotOnScreen(const platform::RectTransform& widget) {
    const platform::Rect rect = widget.screenRect();
    return {rect.x + rect.width * widget.pivot.x, rect.y + rect.height * widget.pivot.y, 0};
}

void UIJoyStick::placeAt(platform::RectTransform& widget, glm::vec3 screenPoint) {
    float scale = 1;
    if (platform::Canvas* c = widget.canvas()) scale = c->scaleFactor();
    if (scale <= 0) return;
    const glm::vec3 now = pivotOnScreen(widget);
    // Moves by the difference, so the anchors need not be known. At scale 2, a target 50 pixels to
    // the right adds 25 units.
    widget.anchoredPosition += glm::vec2(screenPoint.x - now.x, screenPoint.y - now.y) / scale;
}

void UIJoyStick::onPointerDown(const platform::PointerEvent& e) {
    if (held_) return;
    held_ = true;
    pointerId_ = e.pointerId;
    OnPointDown({e.position.x, e.position.y, 0});
}

void UIJoyStick::onDrag(const platform::PointerEvent& e) {
    if (!held_ || e.pointerId != pointerId_) return;
    OnDragIng({e.position.x, e.position.y, 0});
}

void UIJoyStick::onPointerUp(const platform::PointerEvent& e) {
    if (!held_ || e.pointerId != pointerId_) return;
    OnDragEnd();
}

void UIJoyStick::OnPointDown(glm::vec3 position) {
    // A press may arrive before Start has run; without the rest offsets and the radius the drag
    // could not be computed.
    if (!started_) Start();
    if (platform::Image* base = bg.get()) base->gameObject().setActive(true);
    centerPos = {position.x, position.y, 0};
    moveDis = {0, 0, 0};
    if (platform::Image* base = bg.get()) {
        if (auto* rt = base->gameObject().getComponent<platform::RectTransform>()) placeAt(*rt, centerPos);
    }
    if (platform::RectTransform* knob = aim.get()) placeAt(*knob, centerPos);
    onMove = true;
}

void UIJoyStick::OnDragIng(glm::vec3 position) {
    const glm::vec3 p{position.x, position.y, 0};
    const glm::vec3 offset = p - centerPos;
    const float distance = glm::length(offset);
    glm::vec3 knobPos = p;
    // r is above zero, so a distance that reaches it is too and the division holds. With r 90 and
    // a finger 120 pixels to the right, the knob stops at 90, moveDis is (1, 0) and speedPct is 1.
    if (distance >= r) knobPos = centerPos + offset / distance * r;
    if (platform::RectTransform* knob = aim.get()) placeAt(*knob, knobPos);
    moveDis = (knobPos - centerPos) / r;
    moveDis.z = 0;
    speedPct = glm::length(knobPos - centerPos) / r;
    moveMode = speedPct < 0.65f;
}

// Also runs without a press, from the enable and disable hooks, and repeating it does no harm
// because it only writes rest values.
void UIJoyStick::OnDragEnd() {
    held_ = false;
    onMove = false;
    moveMode = true;
    speedPct = 0;
    if (platform::RectTransform* knob = aim.get()) knob->anchoredPosition = aimRest_;
    if (platform::Image* base = bg.get()) {
        if (auto* rt = base->gameObject().getComponent<platform::RectTransform>()) rt->anchoredPosition = bgRest_;
        base->gameObject().setActive(false);
    }
}
