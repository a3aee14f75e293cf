#include "combat/AgentSteering.h"

#include <glm/geometric.hpp>

#include "platform/Navigation.h"

namespace steering {

void agentOn(platform::NavAgent* a, float speed) {
    if (a == nullptr) return;
    a->speed = speed;
    a->isStopped = false;
    a->setEnabled(true);
}

void agentOff(platform::NavAgent* a) {
    if (a != nullptr) a->setEnabled(false);
}

void steerTo(platform::NavAgent* a, const glm::vec3& p) {
    if (a == nullptr || !a->enabled()) return;
    // Asking again for the same point only costs a path query; skip it while the target stands still.
    if (a->hasPath() && glm::distance(a->destination(), p) < 0.25f) return;
    a->setDestination(p);
}

} // namespace steering
