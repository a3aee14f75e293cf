#include "combat/GameActorLinks.h"

#include "audio/SoundManager.h"
#include "combat/GamePet.h"
#include "core/Root.h"
#include "platform/Log.h"
#include "profile/ProfileRecords.h"
#include "ui/PopupManager.h"
#include "ui/TalentPanelView.h"
#include "ui/UIManager.h"

namespace links {

void playSound(int id, platform::GameObject* at) {
    if (SoundManager* sound = SoundManager::inst) sound->play(at, id);
}

// The sound manager has no gun source yet: the gun is silent.
void playGun(int, int) {}
void stopGun() {}

// The sound manager has no footstep sources yet: steps are silent.
void playFoot(platform::GameObject*, const std::string&) {}

// There is no story dialogue yet, so none can be playing.
bool storyConversation() { return false; }

// The enemy queries of the combat services are not built yet; without them no enemy is active.
bool fightInProgress() { return false; }

float talentValue(int talent) { return TalentPanelView::getTalentValue(talent); }

bool petHasSkill(int skill) {
    const GamePet* pet = Root::pet.get();
    if (pet == nullptr || !pet->petInfo) return false;
    const Pet& p = *pet->petInfo;
    return p.skill1 == skill || p.skill2 == skill || p.skill3 == skill;
}

// There is no enemy actor yet, so no attacker carries poison.
bool enemyPoison(const GameObj&, int& posionAtk, float& rate) {
    posionAtk = 0;
    rate = 0;
    return false;
}

// The aim scan comes with the combat services of the scene manager.
void aimTest() {}

namespace hud {
// The HUD's death screen, aim cooldown, fire buttons, combat power and red dots come with its
// layout; the health read-out, the hurt flash and the poison tint work now.
void onHit() {
    if (UIManager* ui = UIManager::inst) ui->onHit();
}
void onDead() {}
void onPosion() {
    if (UIManager* ui = UIManager::inst) ui->onPosion();
}
void onPosionEnd() {
    if (UIManager* ui = UIManager::inst) ui->onPosionEnd();
}
void setAimCD(float) {}
void setFireBtnActive(bool) {}
void setViceFireBtnActive(bool) {}
void refHp() {
    if (UIManager* ui = UIManager::inst) ui->refHp();
}
void updatePower() {}
void checkRedPoint() {}
} // namespace hud

namespace popup {
void showRedTip(const std::string& text) {
    if (PopupManager* popups = PopupManager::inst) popups->showRedTips(text);
    else platform::Log::info("tip: " + text);  // before the popup layer is up, a tester still sees it
}
// The popup layer has no level-up banner yet.
void showLevelUp() {}
} // namespace popup

} // namespace links
