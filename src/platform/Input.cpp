/*
 * Keeps one frame of input state for the whole process and answers the game's questions about it.
 * Setters turn key, mouse, pad and touch events into held flags plus one-frame down and up edges;
 * getters only read those arrays. Actions sit on top, joining a rebindable scancode with a fixed
 * pad control. The order matters: feed events, let the game read, then call `endFrame`, which
 * drops the edges and sums but keeps what is still held. Bindings, pointer capture and the last
 * device live apart from the frame, so `snapshot` and `restore` leave them out.
 */
#include "platform/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/KeyNames.h"

namespace platform {
namespace {

static_assert(kScancodes == KeyNames::SCANCODE_COUNT, "one count of scancodes");
constexpr int kActions = static_cast<int>(Action::Count);
constexpr int kKeypadEnter = 88;
constexpr int kF11 = 68;
constexpr float kStickDeadZone = 0.2f;   // worn sticks rest a little off centre
constexpr float kTriggerPressed = 0.5f;  // a trigger past half way is a press

// The scancode behind each fixed key, in the order of `Key`.
constexpr std::array<int, kKeyCount> kKeyScancodes = {
    26, 4, 22, 7, 20, 8, 21, 9,   // W A S D Q E R F
    44, 225, 41, 40, 42, 43, 53,  // Space LeftShift Escape Return Backspace Tab Backquote
    82, 81, 80, 79,               // Up Down Left Right
    58, 60, 69,                   // F1 F3 F12
    30, 31, 32, 33,               // 1 2 3 4
    75, 78,                       // PageUp PageDown
};

// Indexed by `Action`, so the order must follow that enum; the same goes for the names below.
constexpr std::array<int, kActions> kDefaultBindings = {26, 22, 4, 7, 9, 20, 8, 41};  // W S A D F Q E Escape
const std::array<const char*, kActions> kActionNames = {"forward", "back",      "left",  "right",
                                                        "fire",    "switchgun", "throw", "menu"};

/// What is not input of one frame: the bindings, the pointer capture, the last device used.
struct Controls {
    std::array<int, kActions> bindings = kDefaultBindings;
    // The wish and the reported result are separate flags: setting one does not change the other.
    bool captureWanted = false;
    bool captured = false;
    InputDevice device = InputDevice::Touch;
};

InputFrame& state() {
    // Built on first use, so callers in other static initialisers find it ready. Later reads and
    // writes take no lock.
    static InputFrame s;
    return s;
}

Controls& controls() {
    static Controls c;
    return c;
}

/// One held flag and its two edges.
struct EdgeRef {
    bool& held;
    bool& down;
    bool& up;
    // Only a change makes an edge, so key repeat (down while already held) adds no second `down`.
    // Edges pile up until `endFrame`: a press and release inside one frame leaves `held` false
    // with both `down` and `up` true, and a quick tap is not lost.
    void set(bool now) const {
        if (now && !held) down = true;
        if (!now && held) up = true;
        held = now;
    }
};

// One `N` for all three arrays makes the compiler reject a mix of, say, key and scancode arrays of
// different lengths. The index is not checked here; callers check it first.
template <size_t N>
EdgeRef edges(std::array<bool, N>& held, std::array<bool, N>& down, std::array<bool, N>& up, size_t i) {
    return EdgeRef{held[i], down[i], up[i]};
}

enum class Edge { Held, Down, Up };

template <size_t N>
bool read(const std::array<bool, N>& held, const std::array<bool, N>& down, const std::array<bool, N>& up, int i,
          Edge edge) {
    // This is also what makes an unbound action work: its binding is -1, which reads as not held
    // and without edges.
    if (i < 0 || i >= static_cast<int>(N)) return false;
    switch (edge) {
        case Edge::Held: return held[static_cast<size_t>(i)];
        case Edge::Down: return down[static_cast<size_t>(i)];
        case Edge::Up: return up[static_cast<size_t>(i)];
    }
    return false;
}

bool validButton(int button) { return button >= 0 && button < kMouseButtons; }
bool validScancode(int scancode) { return scancode >= 0 && scancode < kScancodes; }
// Indexes without a check, so the key must be in range; `setKey` tests it before calling.
int keyScancode(Key key) { return kKeyScancodes[static_cast<size_t>(key)]; }

/// The fixed key a scancode stands for (the keypad's Enter is Return), -1 for none.
int keyOfScancode(int scancode) {
    if (scancode == kKeypadEnter) return static_cast<int>(Key::Return);
    for (int k = 0; k < kKeyCount; ++k)
        if (kKeyScancodes[static_cast<size_t>(k)] == scancode) return k;
    return -1;
}

bool scancodeTest(int scancode, Edge edge) {
    InputFrame& s = state();
    return read(s.scancodes, s.scancodesDown, s.scancodesUp, scancode, edge);
}

bool padButtonTest(PadButton b, Edge edge) {
    InputFrame& s = state();
    return read(s.padButtons, s.padButtonsDown, s.padButtonsUp, static_cast<int>(b), edge);
}

/// The pad's fixed share of an action: the right trigger fires, Y switches the gun, the left
/// shoulder throws, Start opens the menu (the left stick walks, read apart).
bool padAction(Action action, Edge edge) {
    InputFrame& s = state();
    // A pad pulled out still reports its let-go, so a held fire ends.
    if (!s.padConnected && edge != Edge::Up) return false;
    switch (action) {
        // Index 1 is the right trigger, matching what `setPadAxis` writes; index 0 is the left.
        case Action::Fire: return read(s.triggers, s.triggersDown, s.triggersUp, 1, edge);
        case Action::SwitchGun: return padButtonTest(PadButton::Y, edge);
        case Action::Throw: return padButtonTest(PadButton::LeftShoulder, edge);
        case Action::Menu: return padButtonTest(PadButton::Start, edge);
        default: return false;
    }
}

bool actionTest(Action action, Edge edge) {
    const int a = static_cast<int>(action);
    if (a < 0 || a >= kActions) return false;
    // Key and pad are asked separately and either is enough, so an action with no key bound still
    // answers to its pad control.
    if (scancodeTest(controls().bindings[static_cast<size_t>(a)], edge)) return true;
    return padAction(action, edge);
}

// Skips finished touches, which stay listed until `endFrame`. A finger id used again within the
// same frame therefore gets a new entry instead of reviving the old one. The pointer goes into the
// vector and is good only until touches are added or removed.
Touch* findTouch(int fingerId) {
    for (Touch& t : state().touches) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
            return &t;
        }
    }
    return nullptr;
}

float deadZoned(float v) {
    if (!std::isfinite(v)) return 0;
    const float size = std::fabs(v);
    if (size < kStickDeadZone) return 0;
    // Rescaled so the stick still reaches 1 and starts from 0 at the edge of the dead zone.
    return std::copysign(std::min(1.0f, (size - kStickDeadZone) / (1 - kStickDeadZone)), v);
}

} // namespace

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

// `at` throws `std::out_of_range` for a bad index; a negative one becomes a huge `size_t` and
// throws too. The reference is into the live list, so don't keep it past the frame.
const Touch& Input::getTouch(int index) { return state().touches.at(static_cast<size_t>(index)); }

const std::vector<Touch>& Input::touches() { return state().touches; }

glm::vec2 Input::mousePosition() { return state().mouse; }

// The range check comes first and short-circuits, so a bad button number does not reach the array.
bool Input::getMouseButton(int button) { return validButton(button) && state().buttons[button]; }
bool Input::getMouseButtonDown(int button) { return validButton(button) && state().buttonsDown[button]; }
bool Input::getMouseButtonUp(int button) { return validButton(button) && state().buttonsUp[button]; }
float Input::mouseWheel() { return state().wheel; }

bool Input::getKey(Key key) {
    InputFrame& s = state();
    return read(s.keys, s.keysDown, s.keysUp, static_cast<int>(key), Edge::Held);
}
bool Input::getKeyDown(Key key) {
    InputFrame& s = state();
    return read(s.keys, s.keysDown, s.keysUp, static_cast<int>(key), Edge::Down);
}
bool Input::getKeyUp(Key key) {
    InputFrame& s = state();
    return read(s.keys, s.keysDown, s.keysUp, static_cast<int>(key), Edge::Up);
}
const std::string& Input::textInput() { return state().text; }
bool Input::mousePresent() { return state().mousePresent; }

bool Input::getScancode(int scancode) { return scancodeTest(scancode, Edge::Held); }
bool Input::getScancodeDown(int scancode) { return scancodeTest(scancode, Edge::Down); }

// When several keys went down in the same frame, the lowest scancode wins, not the earliest press.
// -1 means none did.
int Input::scancodePressed() {
    for (int i = 0; i < kScancodes; ++i)
        if (state().scancodesDown[static_cast<size_t>(i)]) return i;
    return -1;
}

bool Input::getAction(Action action) { return actionTest(action, Edge::Held); }
bool Input::getActionDown(Action action) { return actionTest(action, Edge::Down); }
bool Input::getActionUp(Action action) { return actionTest(action, Edge::Up); }

const char* Input::actionName(Action action) {
    const int a = static_cast<int>(action);
    return a >= 0 && a < kActions ? kActionNames[static_cast<size_t>(a)] : "";
}

Action Input::actionFromName(const std::string& name) {
    for (int a = 0; a < kActions; ++a)
        if (name == kActionNames[static_cast<size_t>(a)]) return static_cast<Action>(a);
    // `Count` stands for "no such action"; `bind`, `binding` and the action tests all refuse it,
    // so the result can be passed on unchecked.
    return Action::Count;
}

int Input::binding(Action action) {
    const int a = static_cast<int>(action);
    return a >= 0 && a < kActions ? controls().bindings[static_cast<size_t>(a)] : -1;
}

void Input::bind(Action action, int scancode) {
    const int a = static_cast<int>(action);
    if (a < 0 || a >= kActions) return;
    // An invalid or reserved scancode unbinds the action rather than keeping the old key: binding
    // Fire to 68 (`kF11`) stores -1. Nothing stops two actions from sharing a scancode.
    controls().bindings[static_cast<size_t>(a)] = validScancode(scancode) && !reservedKey(scancode) ? scancode : -1;
}

int Input::defaultBinding(Action action) {
    const int a = static_cast<int>(action);
    return a >= 0 && a < kActions ? kDefaultBindings[static_cast<size_t>(a)] : -1;
}

bool Input::reservedKey(int scancode) {
    return scancode == keyScancode(Key::Backquote) || scancode == keyScancode(Key::F3) || scancode == kF11 ||
           scancode == keyScancode(Key::F12);
}

bool Input::padConnected() { return state().padConnected; }

// Gives the stored value without a dead zone, and 0 while no pad is connected; `padStick` adds the
// dead zone and flips y.
float Input::padAxis(PadAxis axis) {
    const int a = static_cast<int>(axis);
    return a >= 0 && a < kPadAxes && state().padConnected ? state().padAxes[static_cast<size_t>(a)] : 0;
}

bool Input::getPadButton(PadButton button) { return state().padConnected && padButtonTest(button, Edge::Held); }
bool Input::getPadButtonDown(PadButton button) { return state().padConnected && padButtonTest(button, Edge::Down); }

glm::vec2 Input::padStick(bool right) {
    const float x = padAxis(right ? PadAxis::RightX : PadAxis::LeftX);
    const float y = padAxis(right ? PadAxis::RightY : PadAxis::LeftY);
    // The controller counts y down; the game counts it up.
    return {deadZoned(x), -deadZoned(y)};
}

glm::vec2 Input::mouseDelta() { return state().mouseDelta; }
void Input::wantPointerCaptured(bool captured) { controls().captureWanted = captured; }
bool Input::pointerCaptureWanted() { return controls().captureWanted; }
void Input::setPointerCaptured(bool captured) { controls().captured = captured; }
bool Input::pointerCaptured() { return controls().captured; }
InputDevice Input::lastDevice() { return controls().device; }

void Input::setMousePosition(glm::vec2 position) { state().mouse = position; }

void Input::setMouseButton(int button, bool down) {
    if (!validButton(button)) return;
    InputFrame& s = state();
    edges(s.buttons, s.buttonsDown, s.buttonsUp, static_cast<size_t>(button)).set(down);
}

void Input::addMouseWheel(float delta) { state().wheel += delta; }

// Goes through the scancode so that `keys` and `scancodes` agree, and actions, which read
// scancodes, see the press too.
void Input::setKey(Key key, bool down) {
    const int k = static_cast<int>(key);
    if (k < 0 || k >= kKeyCount) return;
    setScancode(keyScancode(key), down);
}

void Input::setScancode(int scancode, bool down) {
    if (!validScancode(scancode)) return;
    InputFrame& s = state();
    edges(s.scancodes, s.scancodesDown, s.scancodesUp, static_cast<size_t>(scancode)).set(down);
    // The fixed keys are a second view of the same event. Scancode 88 sets its own flag and
    // `Key::Return`, while scancode 40 stays untouched; a scancode with no fixed key stops at the
    // first array.
    const int key = keyOfScancode(scancode);
    if (key >= 0) edges(s.keys, s.keysDown, s.keysUp, static_cast<size_t>(key)).set(down);
}

void Input::addMouseDelta(glm::vec2 delta) {
    // One NaN would spoil the whole frame's sum, so such a delta is dropped.
    if (std::isfinite(delta.x) && std::isfinite(delta.y)) state().mouseDelta += delta;
}

void Input::setPadConnected(bool connected) {
    InputFrame& s = state();
    s.padConnected = connected;
    if (connected) return;
    // A pad pulled out mid-press must not leave the gun firing.
    s.padAxes.fill(0);
    // Cleared through `set(false)` rather than `fill`, so held buttons record an `up` edge, which
    // `padAction` still reports with the pad gone.
    for (size_t b = 0; b < s.padButtons.size(); ++b) edges(s.padButtons, s.padButtonsDown, s.padButtonsUp, b).set(false);
    for (size_t t = 0; t < s.triggers.size(); ++t) edges(s.triggers, s.triggersDown, s.triggersUp, t).set(false);
}

void Input::setPadAxis(PadAxis axis, float value) {
    const int a = static_cast<int>(axis);
    // A value that is not finite is ignored and the axis keeps its last reading.
    if (a < 0 || a >= kPadAxes || !std::isfinite(value)) return;
    InputFrame& s = state();
    s.padAxes[static_cast<size_t>(a)] = std::clamp(value, -1.0f, 1.0f);
    // Triggers are kept both as an axis and as a button. Readings of 0.3, 0.7, 0.4 give a `down`
    // at 0.7 and an `up` at 0.4; exactly 0.5 is not a press.
    if (axis == PadAxis::TriggerLeft) edges(s.triggers, s.triggersDown, s.triggersUp, 0).set(value > kTriggerPressed);
    if (axis == PadAxis::TriggerRight) edges(s.triggers, s.triggersDown, s.triggersUp, 1).set(value > kTriggerPressed);
}

void Input::setPadButton(PadButton button, bool down) {
    const int b = static_cast<int>(button);
    if (b < 0 || b >= kPadButtons) return;
    InputFrame& s = state();
    edges(s.padButtons, s.padButtonsDown, s.padButtonsUp, static_cast<size_t>(b)).set(down);
}

void Input::noteDevice(InputDevice device) { controls().device = device; }

void Input::addText(const std::string& text) { state().text += text; }

void Input::touchDown(int fingerId, glm::vec2 position) {
    // A second down for a finger still on the screen counts as a move, so one id has at most one
    // live touch.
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
        // A move for an unknown finger starts a touch there.
        touchDown(fingerId, position);
        return;
    }
    // Summed, since several moves can arrive in one frame: x going 10, 14, 20 gives 4 + 6 = 10.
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
    // The entry stays until `endFrame` so the game can see the end. A touch that begins and ends
    // within one frame is seen only as `Ended`.
    t->phase = TouchPhase::Ended;
}

void Input::setMousePresent(bool present) { state().mousePresent = present; }

// Call once per frame, after the game has read its input; earlier, and presses vanish unseen. Held
// flags, pad axes and the mouse position carry over.
void Input::endFrame() {
    InputFrame& s = state();
    s.buttonsDown.fill(false);
    s.buttonsUp.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.scancodesDown.fill(false);
    s.scancodesUp.fill(false);
    s.padButtonsDown.fill(false);
    s.padButtonsUp.fill(false);
    s.triggersDown.fill(false);
    s.triggersUp.fill(false);
    s.wheel = 0;
    s.mouseDelta = {0, 0};
    s.text.clear();
    // Must run before the loop below, which would turn ended touches into `Stationary` ones and
    // keep them in the list.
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

// Also puts back the default bindings and clears both capture flags. Held keys are simply
// forgotten, without an `up` edge.
void Input::reset() {
    state() = InputFrame{};
    controls() = Controls{};
}

// A reference to the live frame, not a copy: copy it to keep this moment for `restore`.
const InputFrame& Input::snapshot() { return state(); }

void Input::restore(const InputFrame& frame) { state() = frame; }

} // namespace platform
