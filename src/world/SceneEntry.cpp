/*
 * Links scenes through the static level state of SceneManager. At Start an entry compares its mode
 * with nextStep, which the last transition left behind, and hands its born point to the game root
 * when they match. After that FixedUpdate measures the player against the trigger point and calls
 * useEntry once the player is in reach. Emptying trigerPoint or setting fired_ keeps the following
 * steps from starting the transition again.
 */
#include "world/SceneEntry.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/GameActor.h"
#include "core/Root.h"
#include "platform/Resources.h"
#include "services/AnalyticsManager.h"
#include "world/SceneManager.h"

void SceneEntry::read(const platform::FieldReader& f) {
    mode = f.getInt("mode", mode);
    if (mode < MODE_DOWN || mode > MODE_HALL) f.fail("'mode' should be 0 (down), 1 (up) or 2 (hall)");
    f.objectRef("bornPoint", bornPoint);
    f.objectRef("trigerPoint", trigerPoint);
    f.objectRef("door", door);
    isDeathCave = f.getInt("isDeathCave", isDeathCave);
    range = f.getFloat("range", range);
    if (!(range > 0) || !std::isfinite(range)) f.fail("'range' should be a positive number");
}

// Directions cross over: goDown leaves nextStep at 2, so the player arrives at the new floor's up
// entry, while goUp leaves 1 for the down entry.
bool SceneEntry::placesPlayer(int mode, int nextStep) {
    switch (mode) {
        case MODE_HALL: return nextStep == 0;
        case MODE_DOWN: return nextStep == 1;
        case MODE_UP: return nextStep == 2;
        default: return false;
    }
}

float SceneEntry::rangeFor(int isDeathCave, float fallback) {
    if (isDeathCave == 1 || isDeathCave == 2) return 2;
    if (isDeathCave == 3) return 5;
    return fallback;
}

// The height test stops an entry from firing across storeys: with range 4, a player straight above
// the point by 1 is refused.
bool SceneEntry::inReach(const glm::vec3& player, const glm::vec3& point, float range) {
    return glm::distance(player, point) < range && std::fabs(player.y - point.y) < 0.5f;
}

void SceneEntry::Start() {
    range = rangeFor(isDeathCave, range);
    if (door) door->setActive(false);
    if (!bornPoint) return;
    if (Root::inst == nullptr) return;
    if (placesPlayer(mode, SceneManager::nextStep)) Root::inst->loadingSceneEntryFinish(bornPoint.get());
}

void SceneEntry::FixedUpdate() {
    if (!trigerPoint || fired_) return;
    GameActor* player = Root::actor.get();
    if (player == nullptr) return;
    // Hall entries place the player but start no transition.
    if (mode == MODE_HALL) return;
    if (!inReach(player->transform().position(), trigerPoint->transform().position(), range)) return;
    useEntry();
}

void SceneEntry::useEntry() {
    if (mode == MODE_DOWN && isDeathCave <= 0) {
        SceneManager::goDown();
        trigerPoint.reset();
    } else if (mode == MODE_DOWN) {
        fired_ = true;
        AnalyticsManager::chellangeDeathCave();
        // The arguments are the cave and the enemy level, so cave 2 is played at level 7.
        if (isDeathCave == 1) SceneManager::gotoDeathCave(1, 2);
        else if (isDeathCave == 2) SceneManager::gotoDeathCave(2, 7);
        else SceneManager::gotoForgetTemple(1);
    } else if (mode == MODE_UP) {
        SceneManager::goUp();
        trigerPoint.reset();
    }
}
