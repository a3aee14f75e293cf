#pragma once
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// Binds a widget's pointer events to operations by name, as a scene editor binds them: a press,
/// a release and each drag movement run their lists of `UIBinding` (target object, operation,
/// argument). A drag binding without an argument passes the event's horizontal movement in pixels.
/// The fire buttons (press fires, release stops) and the viewer-rotation control use it.
class UIPointerBinding : public platform::Component, public platform::PointerHandler {
public:
    const char* typeName() const override { return "UIPointerBinding"; }
    void read(const platform::FieldReader& f) override;
    void OnDisable() override;
    void onPointerDown(const platform::PointerEvent& e) override;
    void onPointerUp(const platform::PointerEvent& e) override;
    void onDrag(const platform::PointerEvent& e) override;

    std::vector<platform::UIBinding> onDown;
    std::vector<platform::UIBinding> onUp;
    std::vector<platform::UIBinding> onDragged;

private:
    void readList(const platform::FieldReader& f, const std::string& key, std::vector<platform::UIBinding>& out);
    void run(const std::vector<platform::UIBinding>& list, const std::string& fallbackArgument);
    /// The finger that pressed; a second finger on the same widget does not release it.
    int pointerId_ = 0;
    bool pressed_ = false;
};
