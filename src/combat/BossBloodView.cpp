#include "combat/BossBloodView.h"

#include <algorithm>
#include <cmath>

#include "core/Root.h"
#include "platform/Resources.h"

void BossBloodView::read(const platform::FieldReader& f) {
    f.objectRef("fill", fill);
    fillWidth = f.getFloat("fillWidth", fillWidth);
}

void BossBloodView::setValue(float value) {
    bloodSlider = std::clamp(value, 0.0f, 1.0f);
    platform::GameObject* bar = fill.get();
    if (bar == nullptr) return;
    platform::Transform& t = bar->transform();
    t.localScale.x = std::max(bloodSlider, 0.001f) * fillWidth;
    // Shrinks towards its left end, as a slider does.
    t.localPosition.x = -(1 - bloodSlider) * fillWidth * 0.5f;
}

void BossBloodView::update() {
    platform::Camera* cam = Root::mainCamera.get();
    if (cam == nullptr) return;
    const glm::vec3 p = transform().position();
    const glm::vec3 c = cam->transform().position();
    const glm::vec3 forward(p.x - c.x, 0, p.z - c.z);
    if (std::abs(forward.x) + std::abs(forward.z) < 1e-5f) return;
    transform().lookAt(p + forward);
}
