#include "core/DEF.h"

#include "profile/StoreManager.h"
#include "world/SceneManager.h"

// The shared queries of the profile and the level state, apart from the rest of the shared
// definitions so the table loader, which uses those, does not depend on the profile or the world.

int DEF::getDarkTombLevel() {
    if (SceneManager::curLevel > 0 && SceneManager::isDeathCave <= 0 && SceneManager::bossLevelId <= 0 &&
        SceneManager::isTreasureRoom <= 0) {
        return SceneManager::curLevel;
    }
    return -1;
}

float DEF::getEquipPro(int type) {
    if (type < EQUIP_ATK || type > EQUIP_HP) return 0;
    float sum = 0;
    for (const std::shared_ptr<Equip>& worn : StoreManager::actorInfo.equipOnList) {
        if (!worn) continue;
        const Equip& e = *worn;
        switch (type) {
            case EQUIP_ATK: sum += static_cast<float>(e.atk); break;
            case EQUIP_DEF: sum += static_cast<float>(e.def); break;
            case EQUIP_CRIT: sum += static_cast<float>(e.crit); break;
            case EQUIP_HIT: sum += static_cast<float>(e.hit); break;
            case EQUIP_REC: sum += static_cast<float>(e.rec); break;
            case EQUIP_SPD: sum += static_cast<float>(e.spd); break;
            case EQUIP_HP: sum += static_cast<float>(e.hp); break;
            default: break;
        }
    }
    return sum;
}
