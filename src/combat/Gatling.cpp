/*
 * Turns firing time into barrel rotation: a timer rises while the player fires and falls
 * otherwise, and its share of `SpinUpTime` sets the angle turned in each fixed step.
 */
#include "combat/Gatling.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "combat/GameActor.h"
#include "core/Root.h"
#include "platform/Resources.h"
#include "platform/Time.h"

void Gatling::read(const platform::FieldReader& f) {
    f.objectRef("Barrels", Barrels);
    SpinUpTime = f.getFloat("SpinUpTime", SpinUpTime);
    MaxSpinRate = f.getFloat("MaxSpinRate", MaxSpinRate);
}

void Gatling::FixedUpdate() {
    const float dt = platform::Time::fixedDeltaTime;
    const GameActor* actor = Root::actor.get();
    const bool firing = actor != nullptr && actor->state == GameActor::STATE_FIRE;
    SpinUpTimer = std::clamp(SpinUpTimer + (firing ? dt : -dt), 0.0f, SpinUpTime);
    // Half spun up, at 1500 and a step of 0.02 s, this gives 15 degrees. A zero `SpinUpTime` would
    // divide by zero.
    theta = SpinUpTime > 0 ? SpinUpTimer / SpinUpTime * MaxSpinRate * dt : 0;
    platform::GameObject* barrels = Barrels.get();
    if (barrels == nullptr || theta == 0) return;
    platform::Transform& t = barrels->transform();
    t.localRotation = t.localRotation * glm::angleAxis(glm::radians(theta), glm::vec3(0, 0, 1));
}
