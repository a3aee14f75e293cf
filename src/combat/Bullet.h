#pragma once
#include <glm/vec3.hpp>

#include "combat/GameObj.h"

/// A spit projectile: ranged enemies spit it at the player or the pet, spitting pets at enemies.
/// It flies at `spd` every fixed step and lands once when it comes within 0.5 of its receiver; an
/// enemy's spit keeps its launch direction (so a moving target can dodge it), a pet's homes.
class Bullet : public platform::Component {
public:
    const char* typeName() const override { return "Bullet"; }
    void FixedUpdate() override;

    platform::Ref<GameObj> spender;
    platform::Ref<GameObj> receiver;
    float attack = 0;
    float spd = 6;
    glm::vec3 newPos{0, 0, 0};
    glm::vec3 direction{0, 0, 1};
    bool hadAttack = false;

    /// Called once right after creation by the scene manager.
    void setTarget(GameObj* from, float atk, GameObj* to, float speed, const glm::vec3& targetPos);
};
