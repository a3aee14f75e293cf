#pragma once
#include <string>

#include <glm/vec3.hpp>

namespace platform {
class GameObject;
}
class GameObj;

/// The calls the player actor makes into the rest of the game, in one place: the HUD, the popups
/// and the sound go through `ActorPorts`; the talents and the pet are read directly.
namespace links {

/// A one-shot effect (a sound number) from `at`.
void playSound(int id, platform::GameObject* at);
/// The gun sound for rig index `rig` (0 one-handed, 1 rifle, 2 shotgun) and gun kind `gunId`.
void playGun(int rig, int gunId);
void stopGun();
/// One footstep clip (resource path) from `at`.
void playFoot(platform::GameObject* at, const std::string& clip);

/// A story conversation plays: shots, damage and poison stand still.
bool storyConversation();
/// Plays the numbered story scene; false when no dialogue frame could play it.
bool gotoStory(int id);
/// A fight is in progress (an enemy is after the player or the pet).
bool fightInProgress();
/// A hall panel is open over the view.
bool panelOpen();
/// The current bonus of talent `t`.
float talentValue(int t);
/// The pet in the scene has this skill among its three.
bool petHasSkill(int skill);
/// The poison an attacking enemy carries: its kind's `posionAtk` and its `poisonRate`.
/// False when the attacker is no enemy.
bool enemyPoison(const GameObj& attacker, int& posionAtk, float& rate);
/// The scene's aim scan (every 0.1 s).
void aimTest();
/// The boss music stops (a boss died).
void stopBossMusic();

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
/// The pet regains `pct` of its maximum health (a killing bite with skill 19).
void addPetHpPct(float pct);
/// The pet regains `hp` (its life steal).
void addPetHp(float hp);
} // namespace hud

namespace popup {
/// A red refusal tip with this text.
void showRedTip(const std::string& text);
/// The level-up popup.
void showLevelUp();
/// A plain tip with this text.
void showTip(const std::string& text);
/// A floating combat text of `kind` with `value` over the world point `at`; grey for a black shot.
void setLoseBlootEft(int kind, int value, const glm::vec3& at, bool grey);
/// The stage-clear panel after a boss kill, offering `coins`.
void showStageClear(int coins);
} // namespace popup

} // namespace links
