#include "platform/Input.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr int kKeys = kKeyCount;
using InputState = InputFrame;

InputState& state() {
    static InputState s;
    return s;
}

bool validButton(int button) { return button >= 0 && button < kMouseButtons; }

Touch* findTouch(int fingerId) {
    for (Touch& t : state().touches) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
            return &t;
        }
    }
    return nullptr;
}

} // namespace

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

const Touch& Input::getTouch(int index) { return state().touches.at(static_cast<size_t>(index)); }

const std::vector<Touch>& Input::touches() { return state().touches; }

glm::vec2 Input::mousePosition() { return state().mouse; }

bool Input::getMouseButton(int button) { return validButton(button) && state().buttons[button]; }
bool Input::getMouseButtonDown(int button) { return validButton(button) && state().buttonsDown[button]; }
bool Input::getMouseButtonUp(int button) { return validButton(button) && state().buttonsUp[button]; }
float Input::mouseWheel() { return state().wheel; }

bool Input::getKey(Key key) { return state().keys[static_cast<int>(key)]; }
bool Input::getKeyDown(Key key) { return state().keysDown[static_cast<int>(key)]; }
bool Input::getKeyUp(Key key) { return state().keysUp[static_cast<int>(key)]; }
const std::string& Input::textInput() { return state().text; }
bool Input::mousePresent() { return state().mousePresent; }

void Input::setMousePosition(glm::vec2 position) { state().mouse = position; }

void Input::setMouseButton(int button, bool down) {
    if (!validButton(button)) return;
    InputState& s = state();
    if (down && !s.buttons[button]) s.buttonsDown[button] = true;
    if (!down && s.buttons[button]) s.buttonsUp[button] = true;
    s.buttons[button] = down;
}

void Input::addMouseWheel(float delta) { state().wheel += delta; }

void Input::setKey(Key key, bool down) {
    InputState& s = state();
    const int k = static_cast<int>(key);
    if (k < 0 || k >= kKeys) return;
    if (down && !s.keys[k]) s.keysDown[k] = true;
    if (!down && s.keys[k]) s.keysUp[k] = true;
    s.keys[k] = down;
}

void Input::addText(const std::string& text) { state().text += text; }

void Input::touchDown(int fingerId, glm::vec2 position) {
    if (Touch* t = findTouch(fingerId)) {
        t->deltaPosition = position - t->position;
        t->position = position;
        t->phase = TouchPhase::Moved;
        return;
    }
    state().touches.push_back(Touch{fingerId, TouchPhase::Began, position, {0, 0}});
}

void Input::touchMove(int fingerId, glm::vec2 position) {
    Touch* t = findTouch(fingerId);
    if (t == nullptr) {
        touchDown(fingerId, position);
        return;
    }
    t->deltaPosition += position - t->position;
    t->position = position;
    // A finger that began this frame keeps Began until the game has seen it once.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchUp(int fingerId, glm::vec2 position) {
    Touch* t = findTouch(fingerId);
    if (t == nullptr) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::setMousePresent(bool present) { state().mousePresent = present; }

void Input::endFrame() {
    InputState& s = state();
    s.buttonsDown.fill(false);
    s.buttonsUp.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.wheel = 0;
    s.text.clear();
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

void Input::reset() { state() = InputState{}; }

const InputFrame& Input::snapshot() { return state(); }
void Input::restore(const InputFrame& frame) { state() = frame; }

} // namespace platform
