#include "combat/GameActor.h"

#include "core/Root.h"

void GameActor::Start() {
    isActor = true;
    Root::ready(1);
}

void GameActor::update() {}

void GameActor::testTarget() {}

void GameActor::loadProperty() {
    if (maxHp <= 0) maxHp = 100;
    if (hp > maxHp) hp = maxHp;
}

void GameActor::fireBtnUp() {
    onMain = false;
    onVice = false;
}

void GameActor::initGun() {}

void GameActor::changeStateIdle() { state = STATE_IDLE; }
