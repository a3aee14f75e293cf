/*
 * Lays out widgets, lists what is drawn, and turns touches and the mouse into widget events.
 * UI::drawItems() walks the top canvases into a back-to-front list, and UI::raycastAll() reads
 * that same list from its end, so hits follow the drawing order. UI::processPointers() feeds each
 * pointer to pointerDown, pointerMove and pointerUp, which share a PressState per pointer id from
 * press to release and pass events to PointerHandler components and drags to a ScrollList.
 * Rectangles are worked out from the parent chain on each request, in screen pixels.
 */
#include "platform/UI.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <cmath>
#include <map>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ScrollList.h"

namespace platform {

// ---- Canvas and RectTransform ----

void Canvas::read(const FieldReader& f) {
    referenceResolution = f.getVec2("referenceResolution", referenceResolution);
    minimumSize = f.getVec2("minimumSize", minimumSize);
    sortOrder = f.getInt("sortOrder", sortOrder);
}

float Canvas::uiScale = 1;

float Canvas::scaleFactor() const {
    // Matched on height in landscape; a window narrower than the layout's shape (a portrait
    // one) matches on width, so controls laid out apart at the sides stay apart and on screen.
    const float width = static_cast<float>(Device::screenWidth());
    const float height = static_cast<float>(Device::screenHeight());
    const float fitted = std::min(height / std::max(1.0f, referenceResolution.y), width / std::max(1.0f, referenceResolution.x));
    // Without a minimum size the room is the reference itself, so uiScale can shrink the layout
    // but not enlarge it.
    const glm::vec2 room = minimumSize.x > 0 && minimumSize.y > 0 ? minimumSize : referenceResolution;
    const float largest = std::min(height / std::max(1.0f, room.y), width / std::max(1.0f, room.x));
    // A 1600x900 window with a 1280x720 reference fits at 1.25. At uiScale 2 that asks for 2.5,
    // but a minimum size of 800x600 allows only min(900 / 600, 1600 / 800) = 1.5, which wins. The
    // inner max stops a minimum larger than the reference from pushing the factor below the fitted
    // one.
    return std::min(fitted * uiScale, std::max(fitted, largest));
}

void RectTransform::read(const FieldReader& f) {
    anchorMin = f.getVec2("anchorMin", anchorMin);
    anchorMax = f.getVec2("anchorMax", anchorMax);
    // The single "anchor" is read after the pair and overrides both, giving a point instead of a
    // span.
    if (f.has("anchor")) anchorMin = anchorMax = f.getVec2("anchor", anchorMin);
    pivot = f.getVec2("pivot", pivot);
    anchoredPosition = f.getVec2("position", anchoredPosition);
    sizeDelta = f.getVec2("size", sizeDelta);
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

// Recurses up through the parents' rectangles. A parent without a RectTransform does not pass its
// own parent's rectangle on: the child is then laid out against the whole screen.
Rect RectTransform::screenRect() const {
    Rect parentRect{0, 0, static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())};
    float scale = 1;
    if (Canvas* c = canvas()) scale = c->scaleFactor();
    // A top canvas is the screen; a canvas inside another is laid out like any widget.
    GameObject* p = gameObject().parent();
    if (p != nullptr) {
        const bool topCanvas = p->getComponent<Canvas>() != nullptr &&
                               (p->parent() == nullptr || p->parent()->getComponentInParent<Canvas>() == nullptr);
        RectTransform* pr = p->getComponent<RectTransform>();
        if (pr != nullptr && !topCanvas) parentRect = pr->screenRect();
    }
    const float x0 = parentRect.x + parentRect.width * anchorMin.x;
    const float x1 = parentRect.x + parentRect.width * anchorMax.x;
    const float y0 = parentRect.y + parentRect.height * anchorMin.y;
    const float y1 = parentRect.y + parentRect.height * anchorMax.y;
    // The anchor span is already in pixels, so only sizeDelta is scaled. With equal anchors
    // sizeDelta is the size itself; with spread ones it is the difference from the span. A parent
    // at x 100, 200 wide, anchors 0 to 1, sizeDelta -20 and scale 2 give 200 - 40 = 160, and a
    // centred pivot puts the left edge at 200 - 80 = 120.
    const float w = (x1 - x0) + sizeDelta.x * scale;
    const float h = (y1 - y0) + sizeDelta.y * scale;
    // The pivot sits at the anchor reference point moved by the anchored position.
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x * scale;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y * scale;
    return Rect{px - w * pivot.x, py - h * pivot.y, w, h};
}

// ---- Graphics ----

void Graphic::read(const FieldReader& f) {
    color = f.getColor("color", color);
    raycastTarget = f.getBool("raycastTarget", raycastTarget);
}

void RawImage::read(const FieldReader& f) {
    Graphic::read(f);
    texture = f.getString("texture", texture);
}

void Image::read(const FieldReader& f) {
    Graphic::read(f);
    sprite = f.getString("sprite", sprite);
    rotation = f.getFloat("rotation", rotation);
    const std::string method = f.getString("fillMethod", "");
    if (method == "horizontal") fillMethod = FillMethod::Horizontal;
    else if (method == "vertical") fillMethod = FillMethod::Vertical;
    else if (method == "radial") fillMethod = FillMethod::Radial;
    else if (method == "none" || method.empty()) fillMethod = method.empty() ? fillMethod : FillMethod::None;
    else f.fail("fillMethod should be none, horizontal, vertical or radial");
    fillAmount = f.getFloat("fillAmount", fillAmount);
    cornerRadius = f.getFloat("cornerRadius", cornerRadius);
}

void Text::read(const FieldReader& f) {
    Graphic::read(f);
    text = f.getString("text", text);
    fontSize = f.getFloat("fontSize", fontSize);
    richText = f.getBool("richText", richText);
    bold = f.getBool("bold", bold);
    static const std::map<std::string, TextAnchor> anchors = {
        {"upperLeft", TextAnchor::UpperLeft},     {"upperCenter", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},   {"middleLeft", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},     {"lowerCenter", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight},
    };
    if (f.has("alignment")) {
        auto it = anchors.find(f.getString("alignment", ""));
        if (it == anchors.end()) f.fail("alignment should be one of upperLeft ... lowerRight");
        alignment = it->second;
    }
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes color and tagEnd only when the whole tag is valid. On false the caller treats the '<' as
// an ordinary letter, so a malformed tag shows up in the text.
bool parseColorTag(const std::string& text, size_t at, glm::vec4& color, size_t& tagEnd) {
    static const std::string open = "<color=#";
    if (text.compare(at, open.size(), open) != 0) return false;
    const size_t close = text.find('>', at);
    if (close == std::string::npos) return false;
    const std::string hex = text.substr(at + open.size(), close - at - open.size());
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and is overwritten only by the fourth pair of an eight-digit colour. Each
    // pair is scaled from 0..255, so "80" becomes 128 / 255, about 0.5.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexValue(hex[i]);
        const int lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    color = {c[0], c[1], c[2], c[3]};
    tagEnd = close + 1;
    return true;
}
} // namespace

// Keeps a stack of colours whose top paints the current run. "a<color=#FF0000>b</color>c" gives
// three spans: a in the base colour, b in red, c in the base colour again. Tags may nest, and one
// left open lasts to the end of the text.
std::vector<TextSpan> parseRichText(const std::string& text, glm::vec4 baseColor) {
    std::vector<TextSpan> spans;
    std::vector<glm::vec4> stack{baseColor};
    std::string current;
    auto flush = [&] {
        // Has to run before the stack changes, since the finished run takes the colour on top.
        // Empty runs are dropped, so adjacent tags leave no empty spans.
        if (!current.empty()) spans.push_back(TextSpan{current, stack.back()});
        current.clear();
    };
    static const std::string closeTag = "</color>";
    size_t i = 0;
    while (i < text.size()) {
        glm::vec4 color;
        size_t end = 0;
        if (text[i] == '<' && parseColorTag(text, i, color, end)) {
            flush();
            stack.push_back(color);
            i = end;
        } else if (text[i] == '<' && stack.size() > 1 && text.compare(i, closeTag.size(), closeTag) == 0) {
            flush();
            stack.pop_back();
            i += closeTag.size();
        } else {
            current += text[i];
            ++i;
        }
    }
    flush();
    return spans;
}

// ---- Button and Slider ----

void Button::read(const FieldReader& f) {
    interactable = f.getBool("interactable", interactable);
    const nlohmann::json* list = f.raw("onClick");
    if (list == nullptr) return;
    if (!list->is_array()) f.fail("onClick should be a list of { \"target\", \"call\", \"argument\" }");
    // Sized once, before refByName() is given references to the entries' targets: growing the
    // vector later would move them.
    onClick.assign(list->size(), UIBinding{});
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& b = (*list)[i];
        if (!b.is_object() || !b.contains("call") || !b.at("call").is_string()) {
            f.fail("every onClick entry needs a \"call\"");
        }
        onClick[i].call = b.at("call").get<std::string>();
        if (b.contains("argument")) {
            const nlohmann::json& a = b.at("argument");
            // An argument that is not a text is kept as its JSON form, so the number 5 becomes "5"
            // and true becomes "true".
            onClick[i].argument = a.is_string() ? a.get<std::string>() : a.dump();
        }
    }
    // Targets are resolved with the rest of the file's references.
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& b = (*list)[i];
        if (!b.contains("target")) continue;
        if (!b.at("target").is_string()) f.fail("onClick target should name an object");
        f.refByName(b.at("target").get<std::string>(), "onClick", onClick[i].target);
    }
    for (UIBinding& binding : onClick) f.bindOperation("onClick", binding, gameObject());
}

// A binding with a bound operation runs on its component and reports false once that component is
// gone, without falling back to the name. One without an operation is invoked by name on the
// target, or on the button's own object when no target is set.
bool UIBinding::run(GameObject& self, const std::string& argumentText) const {
    if (operation != nullptr) {
        Component* c = component.get();
        if (c == nullptr) return false;
        (*operation)(*c, argumentText);
        return true;
    }
    GameObject* to = target ? target.get() : &self;
    return to->invoke(call, argumentText);
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Bindings from the file run before listeners added in code, and one that fails is logged
    // without stopping the rest.
    for (const UIBinding& b : onClick) {
        if (!b.run(gameObject(), b.argument)) {
            Log::warn("button " + gameObject().name + ": operation '" + b.call + "' has no target any more");
        }
    }
    // Iterates a copy, so a listener may add or remove listeners during the click; the change
    // counts from the next click.
    const std::vector<std::function<void()>> copy = listeners;
    for (const auto& l : copy) l();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Slider::read(const FieldReader& f) {
    value = f.getFloat("value", value);
    minValue = f.getFloat("minValue", minValue);
    maxValue = f.getFloat("maxValue", maxValue);
    interactable = f.getBool("interactable", interactable);
    f.objectRef("fill", fill);
}

// Tells the listeners even when the value stays the same. An empty or reversed range gives
// minValue, because std::clamp needs its bounds in order.
void Slider::setValue(float v) {
    if (!std::isfinite(v)) return;
    value = maxValue > minValue ? std::clamp(v, minValue, maxValue) : minValue;
    const std::vector<std::function<void(float)>> copy = listeners;
    // Passes the field rather than v, so listeners see the clamped value, and later ones see the
    // newest value if an earlier one called setValue() again.
    for (const auto& l : copy) l(value);
}

void Slider::followPointer(glm::vec2 position) {
    if (!interactable || !isActiveAndEnabled()) return;
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    if (rt == nullptr) return;
    const Rect r = rt->screenRect();
    if (r.width <= 0) return;
    // The pointer may leave the track during a drag, so the fraction is held to 0..1. On a track
    // at x 100, 200 wide, a pointer at 150 gives 0.25, which is 2.5 in a range of 0 to 10.
    const float t = std::clamp((position.x - r.x) / r.width, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

void Slider::onPointerDown(const PointerEvent& e) { followPointer(e.position); }
void Slider::onDrag(const PointerEvent& e) { followPointer(e.position); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue <= minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::LateUpdate() {
    // Stretches the fill by moving only its right anchor. Doing this in LateUpdate also picks up a
    // value assigned straight to the field, without setValue().
    if (GameObject* f = fill.get()) {
        if (RectTransform* rt = f->getComponent<RectTransform>()) rt->anchorMax.x = normalizedValue();
    }
}

// ---- queries and pointer routing ----

namespace {

// Adds an object before its children, so children are drawn over it. An object with neither a
// RectTransform nor a Canvas is not listed, but its children are still visited. The clip counts
// only when `clipped` is true, which tells "no clip" apart from an empty one.
void collectDrawn(GameObject& o, std::vector<DrawItem>& out, const Rect& clip, bool clipped) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    if (o.getComponent<RectTransform>() != nullptr || o.getComponent<Canvas>() != nullptr) {
        out.push_back(DrawItem{&o, clip, clipped});
    }
    ScrollList* list = o.getComponent<ScrollList>();
    if (list == nullptr || !list->isActiveAndEnabled()) {
        for (const auto& c : o.children()) collectDrawn(*c, out, clip, clipped);
        return;
    }
    // The cells' rectangles are read just below, so they must first be placed for the current
    // scroll.
    list->layout();
    // A list inside another list shows only where both viewports overlap. The list's own item,
    // added above, keeps the outer clip.
    const Rect inner = clipped ? intersect(clip, list->viewport()) : list->viewport();
    for (const auto& c : o.children()) {
        const RectTransform* rt = c->getComponent<RectTransform>();
        if (rt == nullptr) continue;
        const Rect cell = intersect(rt->screenRect(), inner);
        // Skips the cell with everything under it, judged by the cell's own rectangle.
        if (cell.width <= 0 || cell.height <= 0) continue;  // scrolled out of sight
        collectDrawn(*c, out, inner, true);
    }
}

struct PressState {
    Ref<GameObject> pressed;  // the handler object the pointer went down on
    Ref<GameObject> scroller;  // the scrolling list the press began in, if any
    glm::vec2 pressPosition{0, 0};
    glm::vec2 last{0, 0};
    bool dragging = false;  // moved far enough to scroll: the release clicks nothing
};

// Pixels a press may wander before it becomes a drag of the list rather than a tap on a cell.
constexpr float kDragSlop = 10;

// The nearest enabled list wins, so with nested lists the inner one takes the drag.
GameObject* scrollerOf(GameObject* hit) {
    for (GameObject* o = hit; o != nullptr; o = o->parent()) {
        if (ScrollList* l = o->getComponent<ScrollList>(); l != nullptr && l->isActiveAndEnabled()) return o;
    }
    return nullptr;
}

// Keyed by finger id for touches, and by -1 for the mouse.
std::map<int, PressState>& presses() {
    static std::map<int, PressState> p;
    return p;
}

/// The nearest object, from the hit widget upwards, with a component that handles pointers.
GameObject* handlerObject(GameObject* hit) {
    for (GameObject* o = hit; o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<PointerHandler*>(c.get()) != nullptr && c->isActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}

void sendTo(GameObject* o, void (PointerHandler::*hook)(const PointerEvent&), const PointerEvent& e) {
    if (o == nullptr) return;
    // Collected before any hook runs, since a hook that adds a component would upset a loop over
    // components().
    std::vector<PointerHandler*> handlers;
    for (const auto& c : o->components()) {
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h != nullptr && c->isActiveAndEnabled()) handlers.push_back(h);
    }
    for (PointerHandler* h : handlers) (h->*hook)(e);
}

void pointerDown(int id, glm::vec2 pos) {
    const std::vector<GameObject*> hits = UI::raycastAll(pos);
    GameObject* target = hits.empty() ? nullptr : handlerObject(hits.front());
    PressState s;
    s.pressed.reset(target);
    s.scroller.reset(hits.empty() ? nullptr : scrollerOf(hits.front()));
    s.pressPosition = pos;
    s.last = pos;
    // Stored even when no handler was hit, so a drag can still scroll a list whose cells handle no
    // pointers. An older press under the same id is replaced.
    presses()[id] = s;
    sendTo(target, &PointerHandler::onPointerDown, PointerEvent{id, pos, pos, {0, 0}});
}

void pointerMove(int id, glm::vec2 pos) {
    auto it = presses().find(id);
    // Movement without a press, such as a mouse passing over, is ignored.
    if (it == presses().end()) return;
    PressState& s = it->second;
    // The mouse route calls this for as long as the button is held, so a still pointer must not
    // send empty drags.
    if (pos == s.last) return;
    const PointerEvent e{id, pos, s.pressPosition, pos - s.last};
    s.last = pos;
    if (GameObject* scroller = s.scroller.get()) {
        // After a press at (100, 100), a move to (100, 106) is 6 pixels and scrolls nothing. Going
        // on to (100, 112) makes 12, and the list moves by all 12 at once to catch up with the
        // pointer. From then on only each new step is added.
        if (!s.dragging && glm::length(pos - s.pressPosition) >= kDragSlop) {
            s.dragging = true;
            scroller->getComponent<ScrollList>()->dragBy(pos - s.pressPosition);  // the slop too
        } else if (s.dragging) {
            scroller->getComponent<ScrollList>()->dragBy(e.delta);
        }
    }
    // Sent whether or not a list is scrolling, so a slider inside a list follows the pointer too.
    sendTo(s.pressed.get(), &PointerHandler::onDrag, e);
}

void pointerUp(int id, glm::vec2 pos) {
    auto it = presses().find(id);
    if (it == presses().end()) return;
    // Copied and erased before any event goes out, so the press has ended by the time hooks run,
    // and a hook that clears the presses does not affect this one.
    const PressState s = it->second;
    presses().erase(it);
    const PointerEvent e{id, pos, s.pressPosition, pos - s.last};
    GameObject* pressed = s.pressed.get();
    sendTo(pressed, &PointerHandler::onPointerUp, e);
    if (pressed == nullptr || s.dragging) return;
    // A click needs the release to land on the same handler as the press, so sliding off a button
    // before letting go cancels it. The hit test is repeated because the pointer or the widgets
    // may have moved.
    const std::vector<GameObject*> hits = UI::raycastAll(pos);
    if (!hits.empty() && handlerObject(hits.front()) == pressed) sendTo(pressed, &PointerHandler::onPointerClick, e);
}

} // namespace

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a size of 0, never a negative one: spans 0..10 and 20..30
    // have x0 = 20 and x1 = 10, so the width is 0.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::vector<DrawItem> UI::drawItems() {
    std::vector<std::pair<int, GameObject*>> canvases;
    for (Canvas* c : Engine::findComponents<Canvas>()) {
        // Only top canvases: a canvas inside another is drawn with its parent.
        if (c->gameObject().parent() == nullptr || c->gameObject().parent()->getComponentInParent<Canvas>() == nullptr) {
            if (c->gameObject().activeInHierarchy()) canvases.emplace_back(c->sortOrder, &c->gameObject());
        }
    }
    // Stable, so canvases of equal sortOrder keep the order in which they were found instead of
    // swapping between calls.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DrawItem> out;
    for (const auto& [order, o] : canvases) collectDrawn(*o, out, Rect{}, false);
    return out;
}

std::vector<GameObject*> UI::drawList() {
    std::vector<GameObject*> out;
    for (const DrawItem& d : drawItems()) out.push_back(d.object);
    return out;
}

// Walks the draw list backwards, so the first hit is the topmost widget, which is the one callers
// use. Each call builds the list anew and so lays out the scrolling lists on the way.
std::vector<GameObject*> UI::raycastAll(glm::vec2 point) {
    std::vector<GameObject*> hits;
    const std::vector<DrawItem> drawn = drawItems();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        GameObject* o = it->object;
        const Graphic* g = o->getComponent<Graphic>();
        const RectTransform* rt = o->getComponent<RectTransform>();
        // Only an enabled Graphic that is a raycast target blocks the pointer; anything else lets
        // it through to what lies beneath.
        if (g == nullptr || rt == nullptr || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (it->clipped && !it->clip.contains(point)) continue;  // the part of a cell scrolled away
        if (rt->screenRect().contains(point)) hits.push_back(o);
    }
    return hits;
}

void UI::processPointers() {
    for (const Touch& t : Input::touches()) {
        switch (t.phase) {
            case TouchPhase::Began: pointerDown(t.fingerId, t.position); break;
            case TouchPhase::Moved: pointerMove(t.fingerId, t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: pointerUp(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
        }
    }
    // A captured pointer is the mouse look: its button fires, it presses no widget.
    if (Input::pointerCaptured()) {
        // Lets a press made before the capture still end, instead of leaving its entry behind.
        if (Input::getMouseButtonUp(0)) pointerUp(-1, Input::mousePosition());
        return;
    }
    const glm::vec2 mouse = Input::mousePosition();
    // Down, move, up in this order lets a press and release within one frame make a full click.
    if (Input::getMouseButtonDown(0)) pointerDown(-1, mouse);
    if (Input::getMouseButton(0)) pointerMove(-1, mouse);
    if (Input::getMouseButtonUp(0)) pointerUp(-1, mouse);
}

// Presses under way are dropped without a release event; their later moves and releases find no
// entry and do nothing.
void UI::reset() { presses().clear(); }

namespace {
// Grows with every note, repeats included, until clearTextOverflows() empties it.
std::vector<TextOverflow>& overflows() {
    static std::vector<TextOverflow> list;
    return list;
}
} // namespace

const std::vector<TextOverflow>& UI::textOverflows() { return overflows(); }
void UI::clearTextOverflows() { overflows().clear(); }
void UI::noteTextOverflow(const TextOverflow& overflow) { overflows().push_back(overflow); }

} // namespace platform
