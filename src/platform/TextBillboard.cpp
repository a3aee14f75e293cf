#include "platform/TextBillboard.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/Camera.h"
#include "platform/Resources.h"

namespace platform {

namespace {
std::vector<TextBillboard*>& registry() {
    static std::vector<TextBillboard*> list;
    return list;
}

void forget(TextBillboard* b) {
    auto& list = registry();
    list.erase(std::remove(list.begin(), list.end(), b), list.end());
}
} // namespace

TextBillboard::~TextBillboard() { forget(this); }

void TextBillboard::read(const FieldReader& f) {
    text = f.getString("text", text);
    color = f.getColor("color", color);
    height = f.getFloat("height", height);
    maxDistance = f.getFloat("maxDistance", maxDistance);
    if (!(height > 0)) f.fail("'height' should be above 0");
}

void TextBillboard::OnEnable() {
    auto& list = registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void TextBillboard::OnDisable() { forget(this); }

const std::vector<TextBillboard*>& TextBillboard::live() { return registry(); }

std::vector<BillboardLabel> billboardLabels(const Camera& camera, int screenWidth, int screenHeight) {
    std::vector<BillboardLabel> out;
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (const TextBillboard* b : TextBillboard::live()) {
        if (b->text.empty() || !b->isActiveAndEnabled()) continue;
        const glm::vec3 p = camera.worldToScreenPoint(b->transform().position());
        if (p.z <= 0.05f || p.z > b->maxDistance) continue;
        const float pixels = b->height * static_cast<float>(screenHeight) / (2 * p.z * tanHalf);
        if (pixels < kBillboardMinPixels) continue;
        const int size = std::min(static_cast<int>(std::lround(pixels)), kBillboardMaxPixels);
        // The centre may sit a little off the sides while a part of the line still shows; a line
        // cut by the top edge (a name above a close head, where the screen's own titles are) or
        // the bottom one is left out.
        const float margin = pixels * 4;
        if (p.x < -margin || p.x > screenWidth + margin || p.y < size * 0.7f || p.y > screenHeight - size * 0.7f) continue;
        BillboardLabel label;
        label.spans = parseRichText(b->text, b->color);
        label.pixelSize = size;
        label.centre = {p.x, p.y};
        label.depth = p.z;
        out.push_back(std::move(label));
    }
    std::sort(out.begin(), out.end(), [](const BillboardLabel& a, const BillboardLabel& b) { return a.depth > b.depth; });
    return out;
}

} // namespace platform
