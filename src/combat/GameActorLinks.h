#pragma once
#include <string>

namespace platform {
class GameObject;
}
class GameObj;

/// The calls the player actor makes into parts of the game that are built on their own: the HUD,
/// the popups, the sound manager's gun and footstep sources, the story dialogue, the talents, the
/// pet, the enemies and the aim scan. Each does what the game can do with the parts that exist
/// and says in its comment what it waits for; each is the one place to wire its part in.
namespace links {

/// A one-shot effect through the sound manager, from `at`.
void playSound(int id, platform::GameObject* at);
/// The gun sound for rig index `rig` (0 one-handed, 1 rifle, 2 shotgun) and gun kind `gunId`.
void playGun(int rig, int gunId);
void stopGun();
/// One footstep clip (resource path) from `at`.
void playFoot(platform::GameObject* at, const std::string& clip);

/// A story conversation plays: shots, damage and poison stand still.
bool storyConversation();
/// The scene manager reports a fight in progress (an enemy is after the player or the pet).
bool fightInProgress();
/// The current bonus of talent `t`.
float talentValue(int t);
/// The pet in the scene has this skill among its three.
bool petHasSkill(int skill);
/// The poison an attacking enemy carries: its kind's `posionAtk` and its `poisonRate`.
/// False when the attacker is no enemy.
bool enemyPoison(const GameObj& attacker, int& posionAtk, float& rate);
/// The scene manager's aim scan (every 0.1 s).
void aimTest();

namespace hud {
void onHit();
void onDead();
void onPosion();
void onPosionEnd();
void setAimCD(float seconds);
void setFireBtnActive(bool active);
void setViceFireBtnActive(bool active);
void refHp();
void updatePower();
/// The red dots of the bag buttons and the pet gift, after a level-up.
void checkRedPoint();
} // namespace hud

namespace popup {
/// A red refusal tip with this text.
void showRedTip(const std::string& text);
/// The level-up popup.
void showLevelUp();
} // namespace popup

} // namespace links
