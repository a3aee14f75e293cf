#pragma once
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// The desktop's share of the HUD: the menu key (Escape, or the pad's Start) opens the menu and
/// pauses, and closes it or the open panel again; the pointer is released for mouse look only
/// while nothing on the screen needs it; the touch stick and fire button hide while a mouse,
/// keyboard or pad is in use and come back on a touch; the pad's d-pad moves between the open
/// panel's buttons, A presses the one marked and B closes.
class DesktopControls : public platform::Component {
public:
    const char* typeName() const override { return "DesktopControls"; }
    void read(const platform::FieldReader& f) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    platform::Ref<platform::GameObject> joyStick, btnFire;

    /// A panel, a popup, the death screen, the story frame or the start screen needs the pointer.
    static bool pointerNeeded();
    /// The menu key was pressed this frame (the bound key, or the pad's B while a panel is up).
    static bool menuKeyPressed();
    /// The menu key: answers an open question "no", closes the menu or the open panel, or opens
    /// the menu. The HUD calls it once a frame.
    static void menuKey();
    /// The button the pad has marked, or none.
    platform::Button* padFocus() const { return focus_.get(); }

    /// Of `candidates` (screen centres), the nearest lying in direction `dir` from `from`
    /// (within 60° of it), -1 when none does.
    static int nearestInDirection(glm::vec2 from, glm::vec2 dir, const std::vector<glm::vec2>& candidates);

private:
    void followDevice();
    void padNavigation();
    void setFocus(platform::Button* button);
    std::vector<platform::Button*> reachableButtons() const;
    bool touchControlsHidden_ = false;
    platform::Ref<platform::Button> focus_;
    glm::vec4 focusColor_{1, 1, 1, 1};  // the marked button's own colour, put back when it loses the mark
};
