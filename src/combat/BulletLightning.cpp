/*
 * Carries a lightning bolt from enemy to enemy: `setTarget` starts the flight, and `FixedUpdate`
 * closes in, strikes and picks the next target from the scene manager, or destroys the bolt.
 */
#include "combat/BulletLightning.h"

#include <glm/geometric.hpp>

#include "combat/Enemy.h"
#include "combat/GameActorLinks.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "world/SceneManager.h"

void BulletLightning::setTarget(Enemy* t, float pct) {
    target.reset(t);
    newPos = transform().position();
    min = t != nullptr ? glm::distance(newPos, t->getLoseBloodPos()) : 0;
    dmgPct = pct;
}

void BulletLightning::FixedUpdate() {
    if (links::storyConversation()) return;
    Enemy* t = target.get();
    if (t == nullptr) {
        platform::Engine::destroy(&gameObject());
        return;
    }
    const glm::vec3 aim = t->getLoseBloodPos();
    d = glm::distance(newPos, aim);
    const float step = spd * platform::Time::fixedDeltaTime;
    // A target nearer than one step counts as reached, so the bolt cannot overshoot.
    if (d >= step) {
        newPos += (aim - newPos) / d * step;
        transform().setPosition(newPos);
        transform().lookAt(aim);
        return;
    }
    loop += 1;
    SceneManager* scene = SceneManager::inst;
    if (!t->isDead && scene != nullptr) scene->shotTarget(&t->gameObject(), newPos, dmgPct * 0.7f);
    // `loop` already counts this hit: with `life` 2, hits 1 and 2 may jump on and hit 3 ends the
    // chain.
    Enemy* next = loop <= life && scene != nullptr ? scene->getRangeEnemy(t, 6) : nullptr;
    if (next == nullptr) {
        platform::Engine::destroy(&gameObject());
        return;
    }
    target.reset(next);
}
