#pragma once
#include <glm/vec3.hpp>

namespace platform {
class NavAgent;
}

/// The crowd-agent moves an enemy and the pet share.
namespace steering {
/// Switches the agent on at `speed`, moving.
void agentOn(platform::NavAgent* a, float speed);
void agentOff(platform::NavAgent* a);
/// Walks an enabled agent to `p`; a point within 0.25 of the current destination is not asked again.
void steerTo(platform::NavAgent* a, const glm::vec3& p);
} // namespace steering
