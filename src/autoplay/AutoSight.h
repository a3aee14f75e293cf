#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "autoplay/AutoHands.h"
#include "platform/GameObject.h"

class Enemy;
class DropedItem;
class TreasureBox;
class SceneEntry;

/// What the autoplay player may know: the enemies the radar shows, the loot and chests in plain
/// sight, the stairs and rooms of the floor (a player knows the map), its own health from the
/// HUD, and walks planned on the floor's navigation mesh.
namespace autosight {

/// The player's feet and eyes (the camera).
glm::vec3 feet();
glm::vec3 eye();

/// Living enemies on the radar (the player's floor, within its 25 units), nearest first.
std::vector<Enemy*> radarEnemies();
/// The map key of an enemy, as the log names it (-1 when not on the map).
int keyOf(const Enemy* e);
/// Whether nothing solid stands between the eyes and `point` (the player, its pet, enemies and
/// `target`'s own body do not count; an enemy `target` must be hit itself).
bool inSight(const glm::vec3& point, const platform::GameObject* target = nullptr);
/// Where to aim at `e`: its head when the head shows (a head shot hurts most), else its body.
glm::vec3 aimPoint(const Enemy& e);
/// Loot lying in sight within `range`, nearest first.
std::vector<DropedItem*> lootInSight(float range);
/// Closed chests in sight within `range`, nearest first.
std::vector<TreasureBox*> chestsInSight(float range);
/// The floor's entries of `mode` (stairs down or up) that can fire.
std::vector<SceneEntry*> entries(int mode);
/// Every place a trigger of the floor would take the player away.
bool nearATrigger(const glm::vec3& at, float margin, const SceneEntry* except);
/// The centres of the floor's rooms, on the mesh; on a floor without rooms, the places of the
/// mesh a walk reaches, a few metres apart.
std::vector<glm::vec3> roomCentres();
/// A walk on the mesh from the feet to `to`: its corners, the first being where the walk starts.
std::vector<glm::vec3> pathTo(const glm::vec3& to);
/// The way on the ground to step back from `threat`: straight away when the floor is open there,
/// else the nearest turn of it that is (a wall at the back is no way out).
/// A way the body was just seen not to move along (`blocked`, zero for none) is passed over.
glm::vec3 retreatFrom(const glm::vec3& threat, const glm::vec3& blocked = glm::vec3(0));
/// Yaw and pitch, in degrees, from the eyes toward `point`.
float yawTo(const glm::vec3& point);
float pitchTo(const glm::vec3& point);
/// Where `point` shows on the screen, pixels from the lower left; false when behind the eyes.
bool onScreen(const glm::vec3& point, glm::vec3& screen);

/// A widget shown on the screen, by its object's name, or none.
platform::GameObject* widget(const std::string& name);
/// The whole number a label shows (a price, a count), or -1.
int numberShown(const platform::GameObject* label);
/// The centre of a widget on the screen; false when it has no rectangle.
bool widgetCentre(const platform::GameObject* o, glm::vec2& at);
/// Taps the shown widget `name` (looked for under `within` when given). False when it is not
/// on the screen or a tap is already under way.
bool tapWidget(AutoHands& hands, const std::string& name, const platform::GameObject* within = nullptr);
bool tapWidget(AutoHands& hands, const std::string& name, const char* within);

} // namespace autosight
