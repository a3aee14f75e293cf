#include "autoplay/AutoHands.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/DEF.h"
#include "core/Root.h"
#include "input/MouseControl.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"

using platform::Input;

namespace {
constexpr int kLookFinger = 1;
constexpr int kTapFinger = 2;
constexpr float kMaxDragFromStart = 220;  // pixels: then the finger lifts and starts again
}

float AutoHands::turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

float AutoHands::viewYaw() {
    const platform::Camera* cam = Root::mainCamera.get();
    if (cam == nullptr) return 0;
    const glm::vec3 f = cam->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

float AutoHands::viewPitch() {
    const platform::Camera* cam = Root::mainCamera.get();
    if (cam == nullptr) return 0;
    const glm::vec3 f = cam->transform().forward();
    return glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
}

void AutoHands::walk(const glm::vec3& direction) {
    const platform::Camera* cam = Root::mainCamera.get();
    glm::vec3 d{direction.x, 0, direction.z};
    bool w = false, a = false, s = false, k = false;
    float fwd = 0, side = 0;
    if (cam != nullptr && glm::length(d) > 1e-3f) {
        d = glm::normalize(d);
        glm::vec3 ahead = cam->transform().forward();
        ahead.y = 0;
        if (glm::length(ahead) > 1e-3f) ahead = glm::normalize(ahead);
        const glm::vec3 right{ahead.z, 0, -ahead.x};
        fwd = glm::dot(d, ahead);
        side = glm::dot(d, right);
        // Eight ways, as two keys at most allow: a key is held when the way leans its way by
        // more than about 22 degrees.
        w = fwd > 0.38f;
        s = fwd < -0.38f;
        k = side > 0.38f;
        a = side < -0.38f;
    }
    if (stick_) {
        // Pushed all the way; the controller counts its y down.
        Input::setPadAxis(platform::PadAxis::LeftX, side);
        Input::setPadAxis(platform::PadAxis::LeftY, -fwd);
        return;
    }
    // The keys the player has bound to walking, as the player's own fingers would find them.
    Input::setScancode(Input::binding(platform::Action::Forward), w);
    Input::setScancode(Input::binding(platform::Action::Back), s);
    Input::setScancode(Input::binding(platform::Action::Right), k);
    Input::setScancode(Input::binding(platform::Action::Left), a);
}

void AutoHands::walkWithStick(bool stick) {
    stick_ = stick;
    if (stick) Input::setPadConnected(true);
}

glm::vec2 AutoHands::freeSpot() const {
    const float w = static_cast<float>(platform::Device::screenWidth());
    const float h = static_cast<float>(platform::Device::screenHeight());
    // Open screen right of the middle, where a thumb looks round; the first spot no widget covers.
    for (const glm::vec2 f : {glm::vec2(0.62f, 0.45f), glm::vec2(0.55f, 0.6f), glm::vec2(0.7f, 0.35f), glm::vec2(0.45f, 0.5f)}) {
        const glm::vec2 p{f.x * w, f.y * h};
        if (!DEF::IsPointerOverUI(p.x, p.y)) return p;
    }
    return {0.62f * w, 0.45f * h};
}

glm::vec2 AutoHands::fireSpot() const {
    platform::GameObject* button = platform::Engine::find("btnFire");
    if (button != nullptr && button->activeInHierarchy()) {
        if (auto* rect = button->getComponent<platform::RectTransform>()) return rect->screenRect().center();
    }
    return {-1, -1};
}

void AutoHands::press(glm::vec2 at, bool onFire) {
    Input::touchDown(kLookFinger, at);
    held_ = true;
    onFire_ = onFire;
    finger_ = start_ = at;
}

void AutoHands::release() {
    if (!held_) return;
    Input::touchUp(kLookFinger, finger_);
    held_ = false;
    onFire_ = false;
    liftedThisFrame_ = true;
}

void AutoHands::letGoAll() {
    release();
    walk(glm::vec3(0));
    if (tapStage_ != 0) Input::touchUp(kTapFinger, tapAt_);
    tapStage_ = 0;
}

void AutoHands::beginFrame() {
    liftedThisFrame_ = false;
    if (tapStage_ == 1) {
        Input::touchUp(kTapFinger, tapAt_);
        tapStage_ = 2;
    } else if (tapStage_ == 2) {
        tapStage_ = 0;  // one frame with no finger, so the next press is a new touch
    }
}

bool AutoHands::tap(glm::vec2 screenPoint) {
    if (tapStage_ != 0) return false;
    release();
    tapAt_ = screenPoint;
    Input::touchDown(kTapFinger, screenPoint);
    tapStage_ = 1;
    return true;
}

void AutoHands::look(float yaw, float pitch, bool fire) {
    if (tapStage_ != 0 || liftedThisFrame_) return;  // a finger that just lifted waits a frame
    const glm::vec2 fireAt = fireSpot();
    const bool canFire = fire && fireAt.x >= 0;
    if (held_ && (onFire_ != canFire || glm::distance(finger_, start_) > kMaxDragFromStart)) {
        release();
        return;
    }
    if (!held_) {
        press(canFire ? fireAt : freeSpot(), canFire);
        return;  // the press is a frame of its own; the drag starts on the next
    }
    const MouseControl* view = MouseControl::inst;
    const float perPixel =
        std::max(0.02f, (view != nullptr ? view->maxTurnSpd : 360.0f / 1280) * static_cast<float>(StoreManager::actorInfo.sens + 0.7));
    const float yawError = turnBetween(viewYaw(), yaw);
    const float pitchError = pitch - viewPitch();
    // Half the error a frame: the view eases toward where the finger sends it, and more would
    // swing past.
    const float dx = std::clamp(0.5f * yawError / perPixel, -45.0f, 45.0f);
    const float dy = std::clamp(0.5f * pitchError / perPixel, -30.0f, 30.0f);
    if (std::fabs(dx) < 0.05f && std::fabs(dy) < 0.05f) return;
    finger_ += glm::vec2(dx, dy);
    Input::touchMove(kLookFinger, finger_);
}
