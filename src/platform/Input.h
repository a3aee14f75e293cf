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

constexpr int kMouseButtons = 3;
constexpr int kKeyCount = static_cast<int>(Key::Count);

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
};

/// The input model: touches, mouse and keys of the current frame. The desktop backend (or a test)
/// fills it before the frame; the frame driver calls `endFrame` afterwards to clear the edges.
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

    /// After the frame: edges cleared, ended touches dropped, the rest become Stationary.
    static void endFrame();
    static void reset();

    /// The whole input of this frame, and putting one back (replays).
    static const InputFrame& snapshot();
    static void restore(const InputFrame& frame);
};

} // namespace platform
