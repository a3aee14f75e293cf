#include "world/HallManager.h"

#include <glm/geometric.hpp>

#include "combat/GameActor.h"
#include "core/Root.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"

HallManager* HallManager::inst = nullptr;

void HallManager::read(const platform::FieldReader& f) {
    f.objectRef("guideRoad", guideRoad);
    f.objectRef("pointHallToTomb", pointHallToTomb);
}

void HallManager::OnEnable() {
    inst = this;
    if (SceneManager::curLevel == 0) {
        if (GameActor* player = Root::actor.get()) player->openFlash(false);
    }
    if (StoreManager::actorInfo.chapterID > 1 && guideRoad) guideRoad->setActive(false);
}

void HallManager::OnDisable() {
    if (inst == this) inst = nullptr;
}

void HallManager::FixedUpdate() {
    GameActor* player = Root::actor.get();
    if (player == nullptr || !pointHallToTomb) return;
    stepGate(glm::distance(player->transform().position(), pointHallToTomb->transform().position()));
}

void HallManager::stepGate(float distance) {
    if (!onShowChapter) {
        if (distance < GATE_OPEN_DISTANCE) {
            onShowChapter = true;
            if (UIManager::inst != nullptr) UIManager::inst->popupPanel(0);
        }
    } else if (distance > GATE_REARM_DISTANCE) {
        onShowChapter = false;
    }
}

// Both are bound from the hall's characters and do nothing in this game.
void HallManager::lookAt(int /*npcId*/) {}

void HallManager::buyDailyCave() {}
