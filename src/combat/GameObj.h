#pragma once
#include "platform/GameObject.h"

/// Base of every combat body (player, enemy, pet). All damage passes through `underAttack`.
class GameObj : public platform::Component {
public:
    bool isPet = false;
    bool isActor = false;
    bool isDead = false;
    bool isEnemy = false;
    float hp = 0;
    float maxHp = 0;

    /// `attacker` (may be none) hits this body for `damage`; the base ignores it.
    virtual void underAttack(GameObj* attacker, float damage);
};
