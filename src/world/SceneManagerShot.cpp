#include "world/SceneManager.h"

#include "core/DEF.h"
#include "core/Root.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Resources.h"

namespace {
// The impact shown where a shot lands, until the scene's own effect templates take over.
const char* const kImpactEffect = "Prefabs/Player/HitWall";
constexpr float kImpactSeconds = 1;
} // namespace

void SceneManager::shotTarget(platform::GameObject* autoObj, glm::vec3 hitPoint, float /*dmgPct*/) {
    platform::Camera* cam = Root::mainCamera.get();
    if (cam == nullptr) return;
    if (autoObj == nullptr) {
        const platform::Ray ray = cam->screenPointToRay({Root::HALF_WIDTH, Root::HALF_HEIGHT});
        const auto hit = platform::Physics::raycast(ray, DEF::SHOT_RANGE);
        if (!hit) return;  // nothing within reach: the gun fired into the dark
        hitPoint = hit->point;
    }
    if (platform::GameObject* impact = platform::Resources::instantiate(kImpactEffect)) {
        impact->transform().setPosition(hitPoint);
        impact->transform().setRotation(cam->transform().rotation());
        platform::Engine::destroy(impact, kImpactSeconds);
    }
}
