#include "combat/GamePet.h"

#include "data/DataTableManager.h"
#include "profile/ProfileRecords.h"

void GamePet::setPetInfo(const std::shared_ptr<Pet>& p) {
    if (!p) return;
    isPet = true;
    isDead = p->dead;
    petInfo = p;
    p->blood = 0;
    mp = DataTableManager::petTable.get(p->modelId);
    hp = static_cast<float>(p->hp);
    maxHp = static_cast<float>(p->maxHp);
}

void GamePet::update() {}
