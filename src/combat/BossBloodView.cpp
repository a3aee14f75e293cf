#include "combat/BossBloodView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "combat/Enemy.h"
#include "core/Root.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/TextBillboard.h"

void BossBloodView::read(const platform::FieldReader& f) { f.objectRef("fill", fill); }

void BossBloodView::Awake() {
    if (!fill) fill.reset(gameObject().find("Fill"));
    if (!label) {
        if (platform::GameObject* n = gameObject().find("Name")) label.reset(n->getComponent<platform::TextBillboard>());
    }
}

void BossBloodView::setName(const std::string& text) {
    name = text;
    if (!label) Awake();  // set before the bar woke
    if (platform::TextBillboard* l = label.get()) l->text = text;
}

void BossBloodView::showNameIfInSight(const glm::vec3& camera) {
    platform::TextBillboard* l = label.get();
    if (l == nullptr) return;
    const glm::vec3 to = transform().position() - camera;
    const float d = glm::length(to);
    bool clear = true;
    if (d > 0.2f) {
        const auto hit = platform::Physics::raycast(platform::Ray{camera, to / d}, d - 0.2f);
        const Enemy* owner = gameObject().getComponentInParent<Enemy>();
        clear = !hit || hit->gameObject == nullptr || (owner != nullptr && hit->gameObject->getComponentInParent<Enemy>() == owner);
    }
    l->setEnabled(clear);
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
    if (!rested_) {
        restLocal_ = transform().localPosition;
        rested_ = true;
    }
    transform().localPosition = restLocal_;
    const platform::Transform& view = cam->transform();
    const glm::vec3 c = view.position();
    const glm::vec3 d = transform().position() - c;
    const float along = glm::dot(d, view.forward());
    if (along <= 0.1f) return;  // behind the camera: nothing to place
    // Close to a tall body the head is above the view: the bar comes down to the view's upper
    // edge (never below the middle of the body), so the player still reads it.
    // It also comes a step towards the player, out of the body it is lowered into.
    const float t = std::tan(glm::radians(cam->fieldOfView * 0.5f) * kTopOfView);
    if (glm::dot(d, view.up()) - t * along > 0) {
        glm::vec3 toCamera(-d.x, 0, -d.z);
        const float flat = glm::length(toCamera);
        glm::vec3 p = transform().position();
        if (flat > 1e-3f) p += toCamera / flat * std::min(1.0f, flat * 0.3f);
        const glm::vec3 e = p - c;
        const float over = glm::dot(e, view.up()) - t * glm::dot(e, view.forward());
        const float denominator = view.up().y - t * view.forward().y;
        if (over > 0 && denominator > 1e-3f)
            p.y -= std::min(over / denominator, restLocal_.y * 0.5f * transform().lossyScale().y);
        transform().setPosition(p);
    }
    // Square to the view, as the effects are, so it never shows edge-on from below.
    transform().setRotation(view.rotation());
    showNameIfInSight(c);
}
