/*
 * A model is built, measured, scaled and centred while still unattached, then handed to stageRoot,
 * which owns it from then on; the stand keeps only a reference. Turning rotates stageRoot and not
 * the model, so the centring offset stays valid.
 */
#include "ui/PanelStand.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Log.h"
#include "platform/Resources.h"

void PanelStand::read(const platform::FieldReader& f) {
    f.objectRef("stageRoot", stageRoot);
    f.objectRef("stage", stage);
    turnSpeed = f.getFloat("turnSpeed", turnSpeed);
    fitSize = f.getFloat("fitSize", fitSize);
}

void PanelStand::setShown(bool shown) {
    if (platform::GameObject* s = stage.get()) s->setActive(shown);
}

void PanelStand::meshBounds(platform::GameObject& model, glm::vec3& lo, glm::vec3& hi) {
    // The limits start inside out, so the first corner replaces both.
    lo = glm::vec3(1e9f);
    hi = glm::vec3(-1e9f);
    // Cancels the model's own placement, so the box does not depend on where the model stands or
    // how it is scaled.
    const glm::mat4 toModel = model.transform().worldToLocal();
    std::vector<platform::MeshRenderer*> meshes;
    model.getComponentsInChildren<platform::MeshRenderer>(meshes);
    for (const platform::MeshRenderer* m : meshes) {
        // Half sizes of the unscaled shapes: 0.5 each way by default, a height of 2 for capsules
        // and cylinders, and a flat 10 by 10 for planes.
        glm::vec3 half(0.5f);
        if (m->mesh == platform::MeshShape::Capsule || m->mesh == platform::MeshShape::Cylinder) half.y = 1;
        if (m->mesh == platform::MeshShape::Plane) half = glm::vec3(5, 0, 5);
        const glm::mat4 place = toModel * m->transform().localToWorld();
        // Each bit of the number picks a side on one axis: corner 5 (binary 101) is +x, -y, +z.
        // All eight are needed because a rotated mesh can reach its extremes at any of them.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 c((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                              (corner & 4) ? half.z : -half.z);
            const glm::vec3 p(place * glm::vec4(c, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    // Without meshes the inside-out limits would remain and give a negative size, so the box
    // becomes a point.
    if (meshes.empty()) lo = hi = glm::vec3(0);
}

platform::GameObject* PanelStand::show(const std::string& resourcePath,
                                       const std::function<void(platform::GameObject&)>& prepare) {
    // The old model goes first, so a failed build leaves an empty stand and not the previous item.
    clear();
    platform::GameObject* root = stageRoot.get();
    if (root == nullptr) return nullptr;
    std::unique_ptr<platform::GameObject> built = platform::Resources::build(resourcePath);
    if (!built) {
        platform::Log::warn("stand: no model " + resourcePath);
        return nullptr;
    }
    built->transform().localPosition = glm::vec3(0);
    built->transform().localRotation = glm::quat(1, 0, 0, 0);
    built->transform().localScale = glm::vec3(1);
    glm::vec3 lo;
    glm::vec3 hi;
    meshBounds(*built, lo, hi);
    const glm::vec3 size = hi - lo;
    const float longest = std::max({size.x, size.y, size.z});
    // A model with almost no extent keeps scale 1, which avoids dividing by zero.
    const float scale = longest > 1e-4f ? fitSize / longest : 1.0f;
    built->transform().localScale = glm::vec3(scale);
    // The centre is scaled too, since the offset applies after scaling. A box from 0 to 2 on x
    // with fitSize 1 gets scale 0.5 and x position -(0 + 2) * 0.5 * 0.5 = -0.5.
    built->transform().localPosition = -(lo + hi) * 0.5f * scale;
    if (prepare) prepare(*built);
    platform::GameObject* shown = root->adoptChild(std::move(built));
    model.reset(shown);
    return shown;
}

void PanelStand::clear() {
    if (platform::GameObject* m = model.get()) {
        // Hidden at once, so its disappearance does not depend on when destroy takes effect.
        m->setActive(false);
        platform::Engine::destroy(m);
    }
    model.reset();
    // Side-on at first: guns point along their forward axis, pets walk along it.
    if (platform::GameObject* root = stageRoot.get()) root->transform().setLocalEulerAngles({0, 90, 0});
}

// At 36 degrees per second a full turn takes ten seconds.
void PanelStand::turn(float seconds) {
    if (platform::GameObject* root = stageRoot.get()) root->transform().rotate({0, turnSpeed * seconds, 0});
}
