#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/GameObject.h"

class Enemy;
class BornPoint;

/// The fight map of a scene (every scene holds one, the hall included). In a fight level it reads
/// the scene's spawn points, places chests, the enemies, the elites and the chapter's boss, and
/// keeps the floor's enemies; the scene manager steps them and has the map sweep its dead.
class SceneMap : public platform::Component {
public:
    const char* typeName() const override { return "SceneMap"; }
    void read(const platform::FieldReader& f) override;
    void Start() override;
    void OnDisable() override;

    // Set in the scene.
    platform::Ref<platform::GameObject> enemyBornRoot;  // parent of the spawn points; none spawns nothing
    platform::Ref<platform::GameObject> myTree;         // decoration shown with high graphics quality

    static SceneMap* inst;
    static std::string BORN_SCENE_NAME;  // the hall's name, set when a map starts

    /// The floor's living and recently dead enemies, by a key unique to each enemy (spawn order).
    std::map<int, platform::Ref<Enemy>> enemyMap;
    std::vector<platform::Ref<BornPoint>> enemyGroupBornPoints;
    std::vector<int> remList;
    int dead = 0;  // deaths handled on this map

    /// Shows `myTree` exactly when the profile's quality flag is on.
    void setQuality();
    /// Spawns the floor: chests, enemies, elites, the boss (nothing in the hall).
    void initFightMap();
    /// The base enemy count of a spawn point at the current level.
    static int getEnemyNum();
    /// Each fixed step, through the scene manager: steps every enemy.
    void updateEnemy();
    /// Every 0.1 s, through the scene manager: hands the newly dead to their death handling once
    /// and forgets enemies dead for more than 3 s.
    void updateDeadEnemy();
    /// The lit spawn point nearest the enemy's own, within 20 and 1 in height, or none.
    BornPoint* getNearBornPoint(const Enemy& e) const;
    /// Adds an enemy made elsewhere; registers this map with the scene manager when none is.
    void addEnemy(Enemy* en);
    /// In a fight level, the enemies placed in the scene itself (those naming their kind with
    /// `enemyId`, not yet set up) are set up for the level, kept home where they stand, and added.
    void addPlacedEnemies();
    /// Makes an enemy of kind `id` from its template at `at` with spawn box half extents `hx`, `hz`.
    /// None, logged, when the record or the template is missing.
    Enemy* spawnEnemy(int id, bool elite, bool boss, const glm::vec3& at, float hx, float hz);

    /// The enemies still existing, in map order.
    std::vector<Enemy*> enemies() const;

    /// The spawn box of a point: half its scale along x and z, swapped when it is turned (yaw
    /// remainder of 180 at least 10 degrees either way).
    static glm::vec2 spawnBox(const glm::vec3& scale, float yawDegrees);

private:
    void spawnAt(BornPoint& p, float& chestChance);
    int nextKey_ = 0;
};
