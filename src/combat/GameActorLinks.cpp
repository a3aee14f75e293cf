/*
 * Passes the player actor's requests on to callbacks held in the shared `ActorPorts`, and reads
 * talents and the pet straight from their owners. It keeps no state of its own: each port call
 * fetches the ports again through `ports()`. Commands are handed to `send`, or to `tipOrLog` for
 * the two text tips, while the yes/no questions put to the ports test the callback themselves,
 * because they must return an answer.
 */
#include "combat/GameActorLinks.h"

#include "combat/ActorPorts.h"
#include "combat/GamePet.h"
#include "core/Root.h"
#include "platform/Log.h"
#include "profile/ProfileRecords.h"
#include "profile/Talents.h"

namespace links {

namespace {
ActorPorts& ports() { return ActorPorts::get(); }
} // namespace

void playSound(int id, platform::GameObject* at) { send(ports().sound.play, id, at); }
void playGun(int rig, int gunId) { send(ports().sound.playGun, rig, gunId); }
void stopGun() { send(ports().sound.stopGun); }
void playFoot(platform::GameObject* at, const std::string& clip) { send(ports().sound.playFoot, at, clip); }

// The callback is tested before it is called, so an unset one reads as "no conversation". The
// panel, story and fight questions below follow the same rule.
bool storyConversation() { return ports().scene.storyConversation && ports().scene.storyConversation(); }
bool panelOpen() { return ports().hud.panelOpen && ports().hud.panelOpen(); }
bool gotoStory(int id) { return ports().scene.gotoStory && ports().scene.gotoStory(id); }
bool fightInProgress() { return ports().scene.fightInProgress && ports().scene.fightInProgress(); }

float talentValue(int talent) { return Talents::getTalentValue(talent); }

// False without a pet in the scene or while the pet has no `petInfo`, so callers need no check of
// their own.
bool petHasSkill(int skill) {
    const GamePet* pet = Root::pet.get();
    if (pet == nullptr || !pet->petInfo) return false;
    const Pet& p = *pet->petInfo;
    return p.skill1 == skill || p.skill2 == skill || p.skill3 == skill;
}

// Both outputs are zeroed first, so they hold 0 rather than stale values when no callback is set.
bool enemyPoison(const GameObj& attacker, int& posionAtk, float& rate) {
    posionAtk = 0;
    rate = 0;
    return ports().scene.enemyPoison && ports().scene.enemyPoison(attacker, posionAtk, rate);
}

void aimTest() { send(ports().scene.aimTest); }
void stopBossMusic() { send(ports().sound.stopBoss); }

namespace hud {
void onHit() { send(ports().hud.onHit); }
void onDead() { send(ports().hud.onDead); }
void onPosion() { send(ports().hud.onPosion); }
void onPosionEnd() { send(ports().hud.onPosionEnd); }
void setAimCD(float seconds) { send(ports().hud.setAimCD, seconds); }
void setFireBtnActive(bool active) { send(ports().hud.setFireBtnActive, active); }
void setViceFireBtnActive(bool active) { send(ports().hud.setViceFireBtnActive, active); }
void refHp() { send(ports().hud.refHp); }
void updatePower() { send(ports().hud.updatePower); }
void checkRedPoint() { send(ports().hud.checkRedPoint); }
void addPetHp(float hp) { send(ports().hud.addPetHp, hp); }
// `pct` is a fraction, not a percentage: 0.05 with a `maxHp` of 200 sends 10. Without a pet
// nothing is sent.
void addPetHpPct(float pct) {
    if (const GamePet* pet = Root::pet.get()) addPetHp(pet->maxHp * pct);
}
} // namespace hud

namespace popup {
void showRedTip(const std::string& text) { tipOrLog(ports().hud.showRedTip, text); }
void showLevelUp() { send(ports().hud.showLevelUp); }
void showTip(const std::string& text) { tipOrLog(ports().hud.showTip, text); }
void setLoseBlootEft(int kind, int value, const glm::vec3& at, bool grey) {
    send(ports().hud.setLoseBlootEft, kind, value, at, grey);
}
void showStageClear(int coins) {
    // Until the popup layer has its stage-clear panel the offer is logged, where testers read it.
    if (ports().hud.showStageClear) ports().hud.showStageClear(coins);
    else platform::Log::info("stage clear: " + std::to_string(coins) + " coins");
}
} // namespace popup

} // namespace links
