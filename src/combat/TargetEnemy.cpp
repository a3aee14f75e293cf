/*
 * Keeps the enemy's target in step with its hate table. addHate sums hate per attacker and
 * reselects at once, so a single call can change the target and start the chase. underAttack does
 * not reselect; it strikes the target chosen last.
 */
#include "combat/TargetEnemy.h"

#include <vector>

#include "combat/Enemy.h"
#include "combat/GameActorLinks.h"
#include "world/SceneManager.h"

void TargetEnemy::addHate(Enemy& e, GameObj* o, float hate) {
    if (o == nullptr) return;
    bool found = false;
    for (HateEntry& h : e.hateMap) {
        if (h.who.get() == o) {
            h.hate += hate;
            found = true;
            break;
        }
    }
    if (!found) e.hateMap.push_back({platform::Ref<GameObj>(o), hate});
    selectTarget(e);
}

GameObj* TargetEnemy::selectTarget(Enemy& e) {
    if (e.hateMap.empty()) return nullptr;
    GameObj* temp = nullptr;
    float maxHate = 0;
    std::vector<HateEntry> kept;
    for (const HateEntry& h : e.hateMap) {
        GameObj* who = h.who.get();
        if (who == nullptr || who->isDead) continue;  // gone or dead: dropped from the table
        kept.push_back(h);
        // The first living entry is taken whatever its hate, so zero or negative hate still gives
        // a target.
        if (temp == nullptr || h.hate > maxHate) {
            temp = who;
            maxHate = h.hate;
        }
    }
    e.hateMap = std::move(kept);
    if (temp != nullptr && temp != tgt.get()) {
        // Set before the state change, so the chase starts with the new target in place.
        tgt.reset(temp);
        e.changeStateCatchEnemy();
    }
    // Also clears the target when no entry was alive.
    tgt.reset(temp);
    return temp;
}

void TargetEnemy::underAttack(Enemy& e, float dmg, int atkMode, const glm::vec3& pos) {
    GameObj* target = tgt.get();
    if (target == nullptr || target->isDead || links::storyConversation()) return;
    if (atkMode == 1) {
        if (SceneManager* scene = SceneManager::inst) scene->bulletShot(&e, pos, dmg, target, e.bulletSpeed);
    } else {
        target->underAttack(&e, dmg);
    }
}
