#pragma once
#include <glm/vec3.hpp>

#include "platform/GameObject.h"

class Enemy;

/// The chain-lightning bolt a player's hit may release: it flies to an enemy, lands a secondary
/// shot on it, and jumps on to a neighbour at most `life` times.
class BulletLightning : public platform::Component {
public:
    const char* typeName() const override { return "BulletLightning"; }
    void FixedUpdate() override;

    platform::Ref<Enemy> target;
    glm::vec3 newPos{0, 0, 0};
    float spd = 5;
    int life = 2;  // further jumps allowed
    int loop = 0;  // hits made
    float min = 0; // distance at launch
    float dmgPct = 1;
    float d = 0;

    /// Called once after creation at the hit point by the shot resolution.
    void setTarget(Enemy* t, float pct);
};
