#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace platform {

/// A screen rectangle in pixels, origin at the lower-left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// The top of a widget tree: the screen. Sizes are given for `referenceResolution` and scaled
/// so that the layout keeps its proportions on any window: matched on height, or on width when
/// the window is narrower than the layout (portrait). The player's UI scale enlarges that, but
/// only as far as the window still holds `minimumSize` layout units: beyond it widgets would
/// run into one another or off the screen. A canvas inside another has its own scale.
class Canvas : public Component {
public:
    const char* typeName() const override { return "Canvas"; }
    void read(const FieldReader& f) override;
    glm::vec2 referenceResolution{1280, 720};
    /// The smallest area, in layout units, the layout holds without overlaps; 0 is the
    /// reference resolution (a layout that fills it and may not grow).
    glm::vec2 minimumSize{0, 0};
    int sortOrder = 0;
    /// Pixels per layout unit on the current screen.
    float scaleFactor() const;
    /// The player's size for every widget, 1 as laid out (the settings page: 0.75 to 2).
    static float uiScale;
};

/// Placement of a widget relative to its parent widget (or the canvas): anchors and pivot on 0..1,
/// offsets and size in layout units, like the layout files give them.
class RectTransform : public Component {
public:
    const char* typeName() const override { return "RectTransform"; }
    void read(const FieldReader& f) override;
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};
    /// The widget's rectangle on the screen now.
    Rect screenRect() const;
    Canvas* canvas() const;
};

/// Something drawn in a widget's rectangle; a raycast target can be hit by pointers.
class Graphic : public Component {
public:
    void read(const FieldReader& f) override;
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

/// A picture (sprite by resource path, or a plain colour when there is none), optionally partly filled.
class Image : public Graphic {
public:
    const char* typeName() const override { return "Image"; }
    void read(const FieldReader& f) override;
    std::string sprite;  // resource path without extension, e.g. "image/icon/101"; "" draws the colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1 of the picture shown, for fill methods other than None
    /// 0 rounds nothing; above 0, corner radius in layout units (panels and buttons).
    float cornerRadius = 0;
    /// Degrees counter-clockwise about the rectangle's centre (the radar's heading arrow).
    float rotation = 0;
};

/// Shows the picture a camera draws into (the camera's `targetTexture` of the same name): a
/// model on a turning stand inside a panel. Where nothing was drawn it stays clear.
class RawImage : public Graphic {
public:
    const char* typeName() const override { return "RawImage"; }
    void read(const FieldReader& f) override;
    std::string texture;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

/// A label. With `richText`, "<color=#RRGGBB>...</color>" spans draw in their colour.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    const char* typeName() const override { return "Text"; }
    void read(const FieldReader& f) override;
    std::string text;
    float fontSize = 24;  // layout units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool bold = false;
};

/// One run of text in one colour, after the colour tags are read.
struct TextSpan {
    std::string text;
    glm::vec4 color{1, 1, 1, 1};
};
/// Splits rich text into coloured runs; unknown or malformed tags stay as plain text.
std::vector<TextSpan> parseRichText(const std::string& text, glm::vec4 baseColor);

/// A label whose text does not fit its rectangle when it was last drawn.
struct TextOverflow {
    std::string widget;  // path of names from the top of the scene
    std::string text;
    Rect box;    // the widget's rectangle, pixels
    Rect drawn;  // what the laid-out text covers, pixels
};

/// What a pointer did, for the handlers of a widget.
struct PointerEvent {
    int pointerId = 0;  // a touch's finger id, or -1 for the left mouse button
    glm::vec2 position{0, 0};
    glm::vec2 pressPosition{0, 0};
    glm::vec2 delta{0, 0};
};

/// Components that react to pointers on their widget derive from this too.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
};

/// A named operation bound from a layout file: `call` on the object `target` (or on the button's
/// own object), passing `argument`.
struct UIBinding {
    Ref<GameObject> target;
    std::string call;
    std::string argument;
    /// Resolved when the file loads: the target's component that declares `call`, and the operation.
    Ref<Component> component;
    const Operations::Run* operation = nullptr;

    /// Runs the operation with `argument`; false when the target is gone. A binding built in code
    /// (never resolved) finds the operation by name on its target, or on `self` without one.
    bool run(GameObject& self, const std::string& argument) const;
};

/// A clickable widget; a click runs its bindings in order, then its code listeners.
class Button : public Component, public PointerHandler {
public:
    const char* typeName() const override { return "Button"; }
    void read(const FieldReader& f) override;
    void onPointerClick(const PointerEvent& e) override;
    bool interactable = true;
    std::vector<UIBinding> onClick;
    std::vector<std::function<void()>> listeners;
    /// Clicks the button as a pointer would (console, tests, the bot).
    void click();
};

/// A bar from `minValue` to `maxValue`; the `fill` child's right anchor follows the value. An
/// interactable one takes its value from where a pointer presses or drags along it, and tells
/// its listeners.
class Slider : public Component, public PointerHandler {
public:
    const char* typeName() const override { return "Slider"; }
    void read(const FieldReader& f) override;
    void LateUpdate() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    float value = 1;
    float minValue = 0;
    float maxValue = 1;
    bool interactable = false;
    Ref<GameObject> fill;
    std::vector<std::function<void(float)>> listeners;
    /// Value scaled to 0..1.
    float normalizedValue() const;
    /// Sets the value (kept within min..max) and tells the listeners, as a drag does.
    void setValue(float v);

private:
    void followPointer(glm::vec2 position);
};

/// A widget to draw, and the rectangle it is cut to when it sits in a scrolling list.
struct DrawItem {
    GameObject* object = nullptr;
    Rect clip;
    bool clipped = false;
};

/// The overlap of two rectangles (empty, width or height 0, when they do not meet).
Rect intersect(const Rect& a, const Rect& b);

/// Widget queries and pointer routing.
class UI {
public:
    /// Every active raycast target under the screen point, topmost first.
    static std::vector<GameObject*> raycastAll(glm::vec2 screenPoint);
    /// Widgets in drawing order (canvases by sort order, then tree order).
    static std::vector<GameObject*> drawList();
    /// The same, each with its clipping; cells of a scrolling list that lie wholly outside it are left out.
    static std::vector<DrawItem> drawItems();
    /// Sends this frame's touches and left mouse button to the widgets' pointer handlers.
    /// The engine calls it before the updates of every frame.
    static void processPointers();
    static void reset();

    /// The labels that overflowed in the last drawn frame (filled by the renderer, which alone
    /// knows the fonts; empty without a window).
    static const std::vector<TextOverflow>& textOverflows();
    static void clearTextOverflows();
    static void noteTextOverflow(const TextOverflow& overflow);
};

/// Registers the engine's own component types (widgets, cameras, renderers, lights, audio, physics)
/// and hooks its systems into the frame. Called once at start-up.
void registerEngineComponents();

} // namespace platform
