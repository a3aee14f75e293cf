#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen. Positions are pixels from the lower-left corner.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0, 0};
    glm::vec2 deltaPosition{0, 0};
};

enum class Key {
    W, A, S, D, Q, E, R, F, Space, LeftShift, Escape, Return, Backspace, Tab, Backquote,
    Up, Down, Left, Right, F1, F3, F12, Num1, Num2, Num3, Num4, PageUp, PageDown, Count
};

/// What the player does, whichever key or pad button does it. Keys are rebindable (`bind`); the
/// pad's buttons are fixed.
enum class Action { Forward, Back, Left, Right, Fire, SwitchGun, Throw, Menu, Count };

/// A game controller's buttons and axes, numbered as the desktop's controller interface does.
enum class PadButton { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
                       DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

/// Which kind of control the player used last (the HUD hides the touch controls for the others).
enum class InputDevice { Touch, MouseKeyboard, Pad };

constexpr int kMouseButtons = 3;
constexpr int kKeyCount = static_cast<int>(Key::Count);
constexpr int kScancodes = 512;
constexpr int kPadButtons = static_cast<int>(PadButton::Count);
constexpr int kPadAxes = static_cast<int>(PadAxis::Count);

/// Everything the input model holds for one frame, edges included: what a replay stores and
/// puts back so the game sees the very same input.
struct InputFrame {
    std::vector<Touch> touches;
    glm::vec2 mouse{0, 0};
    std::array<bool, kMouseButtons> buttons{};
    std::array<bool, kMouseButtons> buttonsDown{};
    std::array<bool, kMouseButtons> buttonsUp{};
    float wheel = 0;
    std::array<bool, kKeyCount> keys{};
    std::array<bool, kKeyCount> keysDown{};
    std::array<bool, kKeyCount> keysUp{};
    std::string text;
    bool mousePresent = true;
    // Every key by scancode (the fixed keys above are kept in step with theirs), the mouse's
    // movement, and the game controller.
    std::array<bool, kScancodes> scancodes{};
    std::array<bool, kScancodes> scancodesDown{};
    std::array<bool, kScancodes> scancodesUp{};
    glm::vec2 mouseDelta{0, 0};
    bool padConnected = false;
    std::array<float, kPadAxes> padAxes{};
    std::array<bool, kPadButtons> padButtons{};
    std::array<bool, kPadButtons> padButtonsDown{};
    std::array<bool, kPadButtons> padButtonsUp{};
    std::array<bool, 2> triggers{};  // left, right, pressed past half way
    std::array<bool, 2> triggersDown{};
    std::array<bool, 2> triggersUp{};
};

/// The input model: touches, mouse, keys (by scancode) and the game controller of the current
/// frame. The desktop backend (or a test) fills it before the frame; the frame driver calls
/// `endFrame` afterwards to clear the edges.
class Input {
public:
    // Reading, as the game does.
    static int touchCount();
    static const Touch& getTouch(int index);
    static const std::vector<Touch>& touches();
    static glm::vec2 mousePosition();
    /// Button 0 left, 1 right, 2 middle.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static float mouseWheel();
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);
    /// Text typed this frame (for the console).
    static const std::string& textInput();
    static bool mousePresent();

    /// Keys by scancode (KeyNames), for bindings and the rebinding page.
    static bool getScancode(int scancode);
    static bool getScancodeDown(int scancode);
    /// The first key pressed this frame, -1 when none.
    static int scancodePressed();

    /// Actions through the bindings and the pad.
    static bool getAction(Action action);
    static bool getActionDown(Action action);
    static bool getActionUp(Action action);
    /// "forward", "back", "left", "right", "fire", "switchgun", "throw", "menu".
    static const char* actionName(Action action);
    static Action actionFromName(const std::string& name);  // Count when unknown
    /// The scancode an action is bound to (-1 none); `bind` replaces it.
    static int binding(Action action);
    static void bind(Action action, int scancode);
    static int defaultBinding(Action action);
    /// Keys the window keeps for itself (console, read-out, full screen, screenshot): never bound.
    static bool reservedKey(int scancode);

    /// The game controller: connected, its sticks (dead zone applied, y up) and buttons.
    static bool padConnected();
    static float padAxis(PadAxis axis);
    static bool getPadButton(PadButton button);
    static bool getPadButtonDown(PadButton button);
    /// The left and right sticks, each -1..1 per axis, y up, zero inside the dead zone.
    static glm::vec2 padStick(bool right);

    /// Mouse movement this frame in pixels, y up (while the pointer is captured it is the only
    /// way the mouse moves).
    static glm::vec2 mouseDelta();
    /// The game asks for the pointer to be captured for mouse look; the window does it and says
    /// whether it is.
    static void wantPointerCaptured(bool captured);
    static bool pointerCaptureWanted();
    static void setPointerCaptured(bool captured);
    static bool pointerCaptured();
    static InputDevice lastDevice();

    // Feeding, as the backend or a test does.
    static void setMousePosition(glm::vec2 position);
    static void setMouseButton(int button, bool down);
    static void addMouseWheel(float delta);
    static void setKey(Key key, bool down);
    static void addText(const std::string& text);
    /// Starts, moves or ends the finger `fingerId`; a finger not moved in a frame is Stationary.
    static void touchDown(int fingerId, glm::vec2 position);
    static void touchMove(int fingerId, glm::vec2 position);
    static void touchUp(int fingerId, glm::vec2 position);
    static void setMousePresent(bool present);
    static void setScancode(int scancode, bool down);
    static void addMouseDelta(glm::vec2 delta);
    static void setPadConnected(bool connected);
    /// Raw axis value -1..1 (triggers 0..1); the dead zone is applied on reading.
    static void setPadAxis(PadAxis axis, float value);
    static void setPadButton(PadButton button, bool down);
    /// The window says what the player touched last.
    static void noteDevice(InputDevice device);

    /// After the frame: edges cleared, ended touches dropped, the rest become Stationary.
    static void endFrame();
    /// Back to a fresh start: nothing held, the default bindings, no capture.
    static void reset();

    /// The whole input of this frame, and putting one back (replays); the bindings, the capture
    /// and the last device are not part of it.
    static const InputFrame& snapshot();
    static void restore(const InputFrame& frame);
};

} // namespace platform
