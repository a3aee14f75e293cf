/*
 * Gives every combat body a default hit reaction that changes nothing.
 */
#include "combat/GameObj.h"

void GameObj::underAttack(GameObj*, float) {}
