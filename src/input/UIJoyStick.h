#pragma once
#include <glm/vec3.hpp>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// The HUD's floating movement stick. It sits on the stick's touch area: wherever a finger goes
/// down there the base appears under it, and the knob follows the finger within the radius `r`.
/// The player's movement controller reads `moveDis` and `speedPct`; the walking sway and the idle
/// breathing read `onMove` and `moveMode`.
class UIJoyStick : public platform::Component, public platform::PointerHandler {
public:
    const char* typeName() const override { return "UIJoyStick"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void onPointerDown(const platform::PointerEvent& e) override;
    void onDrag(const platform::PointerEvent& e) override;
    void onPointerUp(const platform::PointerEvent& e) override;

    static UIJoyStick* inst;
    static bool onMove;    // the stick is held
    static bool moveMode;  // true while the deflection is below 0.65, and when released

    // Set in the scene.
    platform::Ref<platform::RectTransform> aim;  // the knob
    platform::Ref<platform::Text> txtAim;        // the knob's label (code leaves it alone)
    platform::Ref<platform::Image> bg;           // the base, shown only while touched

    glm::vec3 initPosition{130, 140, 0};  // rest position of base and knob, screen pixels (z 0)
    glm::vec3 centerPos{0, 0, 0};         // where the current touch went down
    float r = 0;                          // radius in screen pixels: knob rest position to "border"
    platform::Ref<platform::GameObject> border;
    glm::vec3 moveDis{0, 0, 0};  // knob offset from centerPos / r, each of x, y in -1..1
    float speedPct = 0;          // knob distance from centerPos / r, 0..1

    /// Touch handlers of the stick's area.
    void OnPointDown(glm::vec3 position);
    void OnDragIng(glm::vec3 position);
    void OnDragEnd();
    /// The knob's own click does nothing.
    void clickAim() {}

private:
    /// Puts the pivot of a widget at a screen point.
    static void placeAt(platform::RectTransform& widget, glm::vec3 screenPoint);
    static glm::vec3 pivotOnScreen(const platform::RectTransform& widget);
    void measureRadius();
    /// The finger that holds the stick, so a second finger on the area cannot take it over.
    int pointerId_ = 0;
    bool held_ = false;
    // Rest offsets of base and knob, so a release puts them back exactly even after a resize.
    glm::vec2 aimRest_{0, 0};
    glm::vec2 bgRest_{0, 0};
    bool started_ = false;
};
