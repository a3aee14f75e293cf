/*
 * Turns one scroll offset into cell positions. The wheel, drags and showCell() all go through
 * setScroll(), which keeps scroll_ between 0 and maxScroll(), and layout() then writes each cell's
 * RectTransform from it. Lengths are in layout units, so screen pixels are divided by scale() on
 * the way in. The horizontal flag swaps which axis runs along the scroll and which across it.
 */
#include "platform/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Resources.h"

namespace platform {

void ScrollList::read(const FieldReader& f) {
    cellSize = f.getVec2("cellSize", cellSize);
    spacing = f.getVec2("spacing", spacing);
    padding = f.getFloat("padding", padding);
    lines = f.getInt("lines", lines);
    if (lines < 0) f.fail("lines should be 0 (as many as fit) or more");
    if (cellSize.x <= 0 || cellSize.y <= 0) f.fail("cellSize should be above 0 both ways");
    wheelStep = f.getFloat("wheelStep", wheelStep);
    const std::string direction = f.getString("direction", horizontal ? "horizontal" : "vertical");
    if (direction != "vertical" && direction != "horizontal") f.fail("direction should be vertical or horizontal");
    horizontal = direction == "horizontal";
}

float ScrollList::scale() const {
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    const Canvas* c = rt != nullptr ? rt->canvas() : nullptr;
    // The floor keeps the divisions by scale() finite when the canvas factor drops to zero.
    return c != nullptr ? std::max(c->scaleFactor(), 1e-4f) : 1.0f;
}

Rect ScrollList::viewport() const {
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    return rt != nullptr ? rt->screenRect() : Rect{};
}

int ScrollList::activeCells() const {
    int n = 0;
    for (const auto& c : gameObject().children()) {
        if (c->activeSelf() && !c->isDestroyed()) ++n;
    }
    return n;
}

float ScrollList::stride() const { return horizontal ? cellSize.x + spacing.x : cellSize.y + spacing.y; }

float ScrollList::viewLength() const {
    const Rect v = viewport();
    return (horizontal ? v.width : v.height) / scale();
}

// n cells take n cells and n - 1 gaps, so one gap is added to the room before dividing. With a
// width of 440, padding 8, cells of 100 and gaps of 8: (424 + 8) / 108 = 4, where 424 / 108 would
// give only 3. The result is at least 1 because callers divide by it.
int ScrollList::cellsPerLine() const {
    if (lines > 0) return lines;
    const Rect v = viewport();
    const float across = (horizontal ? v.height : v.width) / scale() - 2 * padding;
    const float cell = horizontal ? cellSize.y : cellSize.x;
    const float gap = horizontal ? spacing.y : spacing.x;
    return std::max(1, static_cast<int>(std::floor((across + gap) / (cell + gap))));
}

float ScrollList::maxScroll() const {
    const int n = activeCells();
    if (n == 0) return 0;
    const int per = cellsPerLine();
    // Rounds up so a part-filled last line counts: 7 cells at 3 per line give (7 + 2) / 3 = 3
    // lines.
    const int count = (n + per - 1) / per;
    const float cell = horizontal ? cellSize.x : cellSize.y;
    const float gap = horizontal ? spacing.x : spacing.y;
    const float length = 2 * padding + static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
    return std::max(0.0f, length - viewLength());
}

void ScrollList::setScroll(float offset) {
    // std::clamp lets NaN through, and it would then stay in scroll_ through every later
    // scrollBy().
    if (!std::isfinite(offset)) return;
    scroll_ = std::clamp(offset, 0.0f, maxScroll());
}

void ScrollList::showCell(int index) {
    if (index < 0) return;
    const int line = index / cellsPerLine();
    const float start = padding + static_cast<float>(line) * stride();
    const float end = start + (horizontal ? cellSize.x : cellSize.y);
    if (start < scroll_) setScroll(start - padding);
    else if (end > scroll_ + viewLength()) setScroll(end + padding - viewLength());
}

void ScrollList::dragBy(glm::vec2 pixels) {
    // Content follows the finger: dragging up shows what lies below, dragging left what lies right.
    const float s = scale();
    if (horizontal) scrollBy(-pixels.x / s);
    else scrollBy(pixels.y / s);
}

void ScrollList::Update() {
    const float wheel = Input::mouseWheel();
    if (wheel == 0 || !std::isfinite(wheel)) return;
    // Only the list under the pointer, and only when nothing covers it there.
    const std::vector<GameObject*> hits = UI::raycastAll(Input::mousePosition());
    if (hits.empty()) return;
    // The topmost hit is often a widget inside a cell, so the list is looked for among its
    // ancestors.
    for (GameObject* o = hits.front(); o != nullptr; o = o->parent()) {
        if (o == &gameObject()) {
            scrollBy(-wheel * (wheelStep > 0 ? wheelStep : stride()));
            return;
        }
    }
}

void ScrollList::layout() {
    setScroll(scroll_);  // cells may have come or gone since the last scroll
    const int per = cellsPerLine();
    int index = 0;
    for (const auto& c : gameObject().children()) {
        if (!c->activeSelf() || c->isDestroyed()) continue;
        RectTransform* rt = c->getComponent<RectTransform>();
        if (rt == nullptr) continue;
        const int line = index / per;
        const int slot = index % per;
        ++index;
        // Anchors and pivot at the top left make anchoredPosition the offset between the two top
        // left corners. Screen y grows upwards, hence the negated values below.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = cellSize;
        const float along = padding + static_cast<float>(line) * stride() - scroll_;
        if (horizontal) {
            rt->anchoredPosition = {along, -(padding + static_cast<float>(slot) * (cellSize.y + spacing.y))};
        } else {
            rt->anchoredPosition = {padding + static_cast<float>(slot) * (cellSize.x + spacing.x), -along};
        }
    }
}

} // namespace platform
