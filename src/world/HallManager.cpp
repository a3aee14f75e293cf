/*
 * Runs the hall while its component is enabled: enabling it announces the arrival and resets the
 * scene, and each fixed step then measures how far the player is from the gate. onShowChapter
 * carries the gate's state between steps.
 */
#include "world/HallManager.h"

#include <glm/geometric.hpp>

#include "combat/GameActor.h"
#include "core/PanelIds.h"
#include "core/Ports.h"
#include "core/Root.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"
#include "world/WorldPorts.h"

HallManager* HallManager::inst = nullptr;

void HallManager::read(const platform::FieldReader& f) {
    f.objectRef("guideRoad", guideRoad);
    f.objectRef("pointHallToTomb", pointHallToTomb);
}

void HallManager::OnEnable() {
    inst = this;
    // Arrival in the hall: the screen stands the player up again.
    send(WorldPorts::get().gobackHall);
    if (SceneManager::curLevel == 0) {
        if (GameActor* player = Root::actor.get()) player->openFlash(false);
    }
    // The guide goes once the profile is past chapter 1.
    if (StoreManager::actorInfo.chapterID > 1 && guideRoad) guideRoad->setActive(false);
}

void HallManager::OnDisable() {
    // The check keeps a hall that was enabled later from losing its registration.
    if (inst == this) inst = nullptr;
}

void HallManager::FixedUpdate() {
    GameActor* player = Root::actor.get();
    if (player == nullptr || !pointHallToTomb) return;
    stepGate(glm::distance(player->transform().position(), pointHallToTomb->transform().position()));
}

// The gap between the two distances prevents repeated opening at the edge. Distances of 1.9, 2.5,
// 3.1 and 1.9 open the list, do nothing, re-arm, and open it again.
void HallManager::stepGate(float distance) {
    if (!onShowChapter) {
        if (distance < GATE_OPEN_DISTANCE) {
            onShowChapter = true;
            send(WorldPorts::get().popupPanel, PanelIds::PANEL_CHAPTER);
        }
    } else if (distance > GATE_REARM_DISTANCE) {
        onShowChapter = false;
    }
}

// Both are bound from the hall's characters and do nothing in this game.
void HallManager::lookAt(int /*npcId*/) {}

void HallManager::buyDailyCave() {}
