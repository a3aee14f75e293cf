#pragma once
#include <glm/vec3.hpp>

#include "combat/GameObj.h"

class Enemy;

/// An enemy's hate owner: adds hate per attacker to the enemy's hate table, picks the most hated
/// living attacker as the target, and delivers the enemy's blows to it (melee at once, or a spit).
class TargetEnemy {
public:
    platform::Ref<GameObj> tgt;  // current target (the player or the pet), none once destroyed

    /// Called by the sight test, damage, the kin call and the pet taunt.
    void addHate(Enemy& e, GameObj* o, float hate);
    /// The most hated living attacker (a later entry wins only with strictly more hate); drops the
    /// dead and destroyed from the table. Switching to a new target starts the chase. An empty
    /// table returns none and leaves `tgt` alone.
    GameObj* selectTarget(Enemy& e);
    /// The enemy's blow of `dmg`: a spit from `pos` for `atkMode` 1, else a hit at once.
    void underAttack(Enemy& e, float dmg, int atkMode, const glm::vec3& pos);
};
