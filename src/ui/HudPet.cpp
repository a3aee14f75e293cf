#include "ui/HudPet.h"

#include "core/Root.h"

void HudPet::changePet() {
    if (Root::inst == nullptr) return;
    Root::inst->delPet();
    Root::inst->initPet();
}
