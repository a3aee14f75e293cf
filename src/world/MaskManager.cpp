/*
 * Shows a hint by remembering one interface element and laying dark panels, a frame and a hand
 * around it. maskItem only stores the target and switches the overlay on; FixedUpdate then repeats
 * the layout each step, so the hint follows an element that moves or resizes. placeHint converts
 * screen rectangles to layout units, and placeAround does the arithmetic on plain numbers. clear
 * ends the hint and switches the overlay off, which also stops the updates.
 */
#include "world/MaskManager.h"

#include "core/DEF.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

MaskManager* MaskManager::inst = nullptr;
bool MaskManager::onHint = false;

namespace {

void setShown(platform::GameObject* o, bool shown) {
    if (o != nullptr) o->setActive(shown);
}

template <class T>
void setShown(const platform::Ref<T>& c, bool shown) {
    if (c) c->gameObject().setActive(shown);
}

/// Centres `o` on `pos` with `size`, relative to the centre of its parent widget.
void placeWidget(platform::GameObject* o, glm::vec2 pos, glm::vec2 size) {
    if (o == nullptr) return;
    auto* rt = o->getComponent<platform::RectTransform>();
    if (rt == nullptr) return;
    // With anchors and pivot all at the middle, anchoredPosition is the offset between the two
    // centres and sizeDelta is the real size. This replaces whatever anchoring the scene had set.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
}

// Moves a widget but keeps its size, as the marker and the hands need.
void placeWidget(platform::GameObject* o, glm::vec2 pos) {
    if (o == nullptr) return;
    auto* rt = o->getComponent<platform::RectTransform>();
    if (rt == nullptr) return;
    placeWidget(o, pos, rt->sizeDelta);
}

/// The rectangle that stands for an element: its image's, else its label's, else its own.
platform::RectTransform* elementRect(platform::GameObject& element) {
    // An element without an image may have a rectangle unlike what is seen, so its label's is
    // preferred.
    if (element.getComponent<platform::Image>() == nullptr) {
        if (auto* label = element.getComponentInChildren<platform::Text>()) {
            if (auto* rt = label->gameObject().getComponent<platform::RectTransform>()) return rt;
        }
    }
    return element.getComponent<platform::RectTransform>();
}

} // namespace

void MaskManager::read(const platform::FieldReader& f) {
    f.objectRef("OBJ_HEAD", OBJ_HEAD);
    f.objectRef("OBJ_BTN_TREASURE", OBJ_BTN_TREASURE);
    f.objectRef("OBJ_BTN_MAKE_ARTIFACT", OBJ_BTN_MAKE_ARTIFACT);
    f.objectRef("OBJ_BTN_CLOSE_TREASURE", OBJ_BTN_CLOSE_TREASURE);
    f.objectRef("OBJ_BTN_ARTIFACT", OBJ_BTN_ARTIFACT);
    f.objectRef("OBJ_BTN_START_TOWER", OBJ_BTN_START_TOWER);
    f.componentRef("top", top);
    f.componentRef("bot", bot);
    f.componentRef("left", left);
    f.componentRef("right", right);
    f.objectRef("handLT", handLT);
    f.objectRef("handRT", handRT);
    f.objectRef("handLB", handLB);
    f.objectRef("handRB", handRB);
    f.objectRef("center", center);
    f.componentRef("desc", desc);
    f.componentRef("npcImage", npcImage);
    f.componentRef("imgFrame", imgFrame);
    f.objectRef("uiItemRoot", uiItemRoot);
    f.objectRef("popItemRoot", popItemRoot);
    handsW = f.getFloat("handsW", handsW);
    handsH = f.getFloat("handsH", handsH);
}

// The overlay hides itself at start, so it registers for its whole life, not while enabled.
void MaskManager::Awake() { inst = this; }

// The check leaves inst alone if another overlay has registered since.
void MaskManager::OnDestroy() {
    if (inst == this) inst = nullptr;
}

void MaskManager::Start() { clear(); }

const platform::Operations& MaskManager::operations() const {
    using Ops = platform::Operations;
    // Built on the first call and shared by all instances, which works because the entries name
    // methods and hold no object.
    static const Ops ops{
        {"maskNPC", Ops::withArgument(&MaskManager::maskNPC)},
        {"clear", Ops::call(&MaskManager::clear)},
        {"hideP", Ops::call(&MaskManager::hideP)},
    };
    return ops;
}

// The pieces are not placed here, so they appear with the next fixed step. With a null element
// nothing is laid out, because FixedUpdate needs an item.
void MaskManager::maskItem(platform::GameObject* element, const std::string& /*msg*/) {
    onHint = true;
    item.reset(element);
    gameObject().setActive(true);
}

void MaskManager::maskItem_2(platform::GameObject* element) { maskItem(element, ""); }

void MaskManager::maskNPC(const std::string& msg) {
    maskItem(npcImage ? &npcImage->gameObject() : nullptr, msg);
}

// The pieces are hidden one by one as well as the overlay itself. Otherwise the next maskItem
// would show them at the old element's place until the first layout.
void MaskManager::clear() {
    onHint = false;
    item.reset();
    gameObject().setActive(false);
    setShown(top, false);
    setShown(bot, false);
    setShown(left, false);
    setShown(right, false);
    setShown(desc, false);
    setShown(imgFrame, false);
    setShown(handLT.get(), false);
    setShown(handRT.get(), false);
    setShown(handLB.get(), false);
    setShown(handRB.get(), false);
    DEF::clearFlag();
}

// Only the children are switched off; the two roots stay active, so a panel can be shown again by
// itself.
void MaskManager::hideP() {
    for (platform::GameObject* root : {uiItemRoot.get(), popItemRoot.get()}) {
        if (root == nullptr) continue;
        for (const auto& child : root->children()) child->setActive(false);
    }
}

void MaskManager::hidePanels() {
    if (inst != nullptr) inst->hideP();
}

void MaskManager::FixedUpdate() {
    if (item) placeHint();
}

void MaskManager::placeHint() {
    platform::RectTransform* element = elementRect(*item);
    if (element == nullptr) return;
    float scale = 1;
    if (platform::Canvas* canvas = element->canvas()) scale = canvas->scaleFactor();
    // The whole screen stands in when the overlay has no rectangle of its own.
    platform::Rect hud{0, 0, static_cast<float>(platform::Device::screenWidth()),
                       static_cast<float>(platform::Device::screenHeight())};
    if (auto* own = gameObject().getComponent<platform::RectTransform>()) hud = own->screenRect();
    const platform::Rect r = element->screenRect();
    // Screen pixels become layout units through the canvas scale. At scale 2, an element centred
    // at (1000, 700) on an overlay centred at (960, 540) gives (20, 80).
    const glm::vec2 pos = (r.center() - hud.center()) / scale;
    placeWidget(center.get(), pos);
    placeAround(pos, glm::vec2(r.width, r.height) / scale, glm::vec2(hud.width, hud.height) / scale);
}

void MaskManager::placeAround(glm::vec2 pos, glm::vec2 size, glm::vec2 hud) {
    const float x = pos.x, y = pos.y, w = size.x, h = size.y, W = hud.x, H = hud.y;
    // These are the gaps from the element's edges to the top, bottom, left and right of the
    // overlay. For an 800 by 600 overlay and a 200 by 100 element at (100, 50) they are 200, 300,
    // 400 and 200, so that 200 + 100 + 300 = 600 and 400 + 200 + 200 = 800.
    const float t = H / 2 - y - h / 2;
    const float u = y + H / 2 - h / 2;
    const float l = x + W / 2 - w / 2;
    const float r = W / 2 - x - w / 2;
    // The top and bottom panels span the full width, while the side panels are only as tall as the
    // element. Together they cover the rest without overlapping, which would darken some parts
    // twice.
    if (top) placeWidget(&top->gameObject(), {0, y + h / 2 + t / 2}, {W, t});
    if (bot) placeWidget(&bot->gameObject(), {0, y - u / 2 - h / 2}, {W, u});
    if (left) placeWidget(&left->gameObject(), {x - l / 2 - w / 2, y}, {l, h});
    if (right) placeWidget(&right->gameObject(), {x + r / 2 + w / 2, y}, {r, h});
    if (imgFrame) placeWidget(&imgFrame->gameObject(), {x, y}, {w, h});
    setShown(top, true);
    setShown(bot, true);
    setShown(left, true);
    setShown(right, true);
    setShown(imgFrame, true);

    // One hand, diagonally inside from the element toward the screen centre.
    platform::GameObject* hand = nullptr;
    glm::vec2 handPos{0, 0};
    // Zero counts as right and as top, so a centred element still gets exactly one hand. In the
    // example above, handRT goes to (-45, -45), below and to the left of the element.
    if (x >= 0 && y >= 0) {
        hand = handRT.get();
        handPos = {x - handsW - w / 2, y - handsH - h / 2};
    } else if (x >= 0) {
        hand = handRB.get();
        handPos = {x - handsW - w / 2, y + handsH + h / 2};
    } else if (y >= 0) {
        hand = handLT.get();
        handPos = {x + handsW + w / 2, y - handsH - h / 2};
    } else {
        hand = handLB.get();
        handPos = {x + handsW + w / 2, y + handsH + h / 2};
    }
    for (platform::GameObject* o : {handLT.get(), handRT.get(), handLB.get(), handRB.get()}) setShown(o, o == hand);
    placeWidget(hand, handPos);
}
