/*
 * Flies one spit to its receiver in fixed steps and lands it at most once. `setTarget` records
 * both ends and the launch direction; `FixedUpdate` then advances its own `newPos`, copies it to
 * the transform and tests the distance. A hit on an enemy goes through the scene manager, any
 * other through the receiver's `underAttack`.
 */
#include "combat/Bullet.h"

#include <glm/geometric.hpp>

#include "combat/Enemy.h"
#include "combat/GamePet.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "world/SceneManager.h"

void Bullet::setTarget(GameObj* from, float atk, GameObj* to, float speed, const glm::vec3& targetPos) {
    spd = speed;
    spender.reset(from);
    receiver.reset(to);
    attack = atk;
    newPos = transform().position();
    const glm::vec3 d = targetPos - newPos;
    // Launched on top of the target point, it keeps the old direction: normalizing a zero vector
    // would give NaN.
    if (glm::length(d) > 1e-5f) direction = glm::normalize(d);
    transform().lookAt(newPos + direction);
    platform::Engine::destroy(&gameObject(), 2);
}

void Bullet::FixedUpdate() {
    GameObj* to = receiver.get();
    if (to == nullptr) {
        platform::Engine::destroy(&gameObject());
        return;
    }
    const glm::vec3 aim = to->transform().position();
    if (spender && spender->isPet) {
        const glm::vec3 d = aim - newPos;
        if (glm::length(d) > 1e-5f) direction = glm::normalize(d);
    }
    newPos += direction * spd * platform::Time::fixedDeltaTime;
    transform().setPosition(newPos);
    transform().lookAt(newPos + direction);
    if (hadAttack || glm::distance(newPos, aim) >= 0.5f) return;
    // Set before the delayed destroy, because further steps still run in that 0.1 s.
    hadAttack = true;
    auto* enemy = dynamic_cast<Enemy*>(to);
    auto* pet = dynamic_cast<GamePet*>(spender.get());
    if (enemy != nullptr) {
        if (pet != nullptr && SceneManager::inst != nullptr) SceneManager::inst->enemyUnderPetAttack(*enemy, *pet);
    } else {
        to->underAttack(spender.get(), attack);
    }
    platform::Engine::destroy(&gameObject(), 0.1f);
}
