#include "combat/BossBloodView.h"

#include <algorithm>
#include <cmath>

#include "core/Root.h"
#include "platform/Resources.h"

void BossBloodView::read(const platform::FieldReader& f) { f.objectRef("fill", fill); }

void BossBloodView::Awake() {
    if (!fill) fill.reset(gameObject().find("Fill"));
}

void BossBloodView::setValue(float value) {
    bloodSlider = std::clamp(value, 0.0f, 1.0f);
    platform::GameObject* bar = fill.get();
    if (bar == nullptr) return;
    // The fill's pivot is the bar's left end, so it shrinks towards it as a slider does.
    bar->transform().localScale.x = std::max(bloodSlider, 0.001f);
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
