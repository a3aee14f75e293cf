#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/GameObject.h"

class SceneMap;
class BornPoint;
class ModelChapter;
class Enemy;
class GameObj;
class GamePet;
class GameActor;

/// The controller of the playing field: the level state (process-wide, survives scene loads, not
/// saved), every floor and level transition, and the fight map of the loaded scene. The combat
/// services build on this.
class SceneManager : public platform::Component {
public:
    const char* typeName() const override { return "SceneManager"; }
    void OnEnable() override;
    void OnDisable() override;

    static SceneManager* inst;

    static int curLevel;      // 0 in the hall, else the enemy level of the floor
    static int deep;          // floor within the chapter, 1 the first; 0 while `goTomb` runs
    static ModelChapter* mc;  // the chapter being played (kept after returning to the hall)
    static int nextStep;      // 0 hall entry, 1 down entry (came up), 2 up entry (went down)
    static bool hadBoss;      // the current floor has placed its boss
    static int bossLevelId;   // > 0 the boss being fought on a boss level; -1 after gotoLevel
    static int bossLevel;     // enemy level of that boss level
    static int isDeathCave;   // 0, or the death cave (1, 2) being played
    static int isForgetTemple;  // 1 while the forgotten temple is played, set by its entry
    static int isTower;
    static int isTreasureRoom;
    /// The spawn points of the current map (filled by the map, read by the enemies).
    static std::vector<platform::Ref<BornPoint>> caveBornPoint;

    /// The fight map of the loaded scene, none between scenes and in the hall.
    platform::Ref<SceneMap> sceneMap;

    // Level transitions: each sets the level state, then has the game root change level.
    /// A chapter cell was tapped: floor 1 of chapter `c`.
    static void goTomb(ModelChapter& c);
    /// One floor down, same enemy level.
    static void goDown();
    /// One floor up: the enemy level drops by one; at 0 the hall is loaded.
    static void goUp();
    static void gotoHall();
    static void gotoTower(int max);
    static void gotoDeathCave(int dcid, int max);
    static void gotoForgetTemple(int max);
    static void gotoLevel(int level);
    /// A boss level for the enemy record `id`; nothing happens when there is no such record.
    static void gotoBossLevel(int id);
    static void gotoTreasureRoom(int max);

    /// The scene the level state points at: "hall1", "temple" while the forgotten temple is
    /// played, a chapter's own scene, a random floor ("2-1".."2-7", "n_1_1".."n_1_6"), or "" when
    /// the state points at none (no chapter, or a depth the chapter does not have). Random numbers
    /// come from `DEF::randomInt`.
    static std::string chooseScene(int curLevel, const ModelChapter* mc, int deep);

    /// Each fixed step (game root): the map's enemy step.
    void update();
    // ---- combat services (SceneManagerShot.cpp, SceneManagerFight.cpp) ----

    /// The aim rings: offsets in pixels from the screen centre, ring by ring.
    static const std::vector<std::vector<glm::vec2>> aimPoint;
    float offx = 0;  // the offset the last aim scan chose; the shot ray goes through it
    float offy = 0;
    float aimReward = 1;  // damage factor of the ring that found the target
    bool isBlack = false;
    bool lastMiss = true;  // the previous hit test was turned into a miss
    bool aimPressed = false;  // the aim scan holds the fire button down (automatic fire)

    // Effect templates (resource paths; a scene may set others).
    std::string bloodEftPref = "Prefabs/Effect/BloodHit";
    std::string bloodShotHeadPref = "Prefabs/Effect/BloodHead";
    std::string hitwallEftPref = "Prefabs/Player/HitWall";
    std::string iceEftPref = "Prefabs/Effect/Ice";
    std::string fireEftPref = "Prefabs/Effect/Burning";
    std::string wudiPref = "Prefabs/Effect/Wudi";
    std::string blastFirePref = "Prefabs/Effect/BlastFire";
    std::string curePref = "Prefabs/Effect/Cure";
    std::string bornEftPref = "Prefabs/Effect/Born";
    std::string spiderBullet = "Prefabs/Effect/SpiderBullet";
    std::string spiderBulletSuper = "Prefabs/Effect/SpiderBulletSuper";
    std::string lightningBullet = "Prefabs/Effect/LightningBullet";
    std::string chest_wood_pref = "Prefabs/item/chest_wood";

    /// The aim scan, every 0.1 s from the player: finds an enemy under the aim (in automatic fire
    /// through the rings, pressing fire on a find and releasing it otherwise).
    void testTarget();
    /// Resolves one shot. With no `autoObj`, casts the aim ray through the scan's offset up to
    /// DEF::SHOT_RANGE. `dmgPct` 1 is a primary shot; anything else a chain-lightning hit.
    void shotTarget(platform::GameObject* autoObj, glm::vec3 hitPoint, float dmgPct);
    /// Whether the shot ray also crosses the enemy's head collider.
    bool shootHead(const Enemy& e) const;
    /// A pet's bite or spit lands on `e`.
    void enemyUnderPetAttack(Enemy& e, GamePet& p);
    void attrangeTarget(GamePet* pet, const glm::vec3& pos, float r, float dam, int crit, int stun);
    void attrangeTargetPct(GamePet* pet, const glm::vec3& pos, float r);
    void attrangeTargetPctByActor(const glm::vec3& pos, float pct, float dmg);
    void attrangeGroupByActor(const glm::vec3& pos, float dmg, const Enemy* except, float dis);
    /// Launches a spit projectile from `pos` at `recevier`.
    void bulletShot(GameObj* spender, const glm::vec3& pos, float atk, GameObj* recevier, float speed);

    // Enemy queries (dead enemies are skipped; none while no map is registered).
    Enemy* getActEnemy() const;
    /// True when a scene manager exists and an enemy is after the player or the pet.
    static bool isFightState();
    Enemy* getActortEnemy() const;
    Enemy* getScopeEnemy() const;
    Enemy* getRangeEnemy(const Enemy* t, int range) const;
    Enemy* getNearEnemy(const Enemy* mmm, int maxd) const;
    std::vector<Enemy*> getGroopEnemy(const glm::vec3& pos, float range, const Enemy* decide, int num) const;
    BornPoint* getTreasurePos() const;
    void clearHightHate(int high);
    bool setTargetToPet(GamePet* p, float hateDec);

    // Effects.
    void playCureEft(platform::GameObject* o);
    void playBlastFireEft(Enemy* e);
    void addWudiEft(Enemy* e);
    void playIceEft(platform::GameObject* o, float time);
    void playFireEft(platform::GameObject* o, float time);
    void playBornEft(platform::GameObject* o, float time);
    void initChest(const glm::vec3& pos);
    /// The looping boss cry stops (a temple boss lies dead).
    void stopBossCry();
    /// The living enemies of the registered map, in map order (empty without one).
    std::vector<Enemy*> livingEnemies() const;
    /// A hit that is an enemy's: the hit test, damage, effects and what a hit sets off.
    void hitEnemy(GameActor& actor, Enemy& e, bool head, const glm::vec3& hitPoint, float dmgPct);
    /// A chain-lightning bolt from `at` to `next`, carrying `dmgPct`.
    void launchLightning(const glm::vec3& at, Enemy& next, float dmgPct);
    /// An effect template at `at`, facing as the camera, destroyed after `seconds` (0 keeps it).
    /// None when the template does not exist (said once per path).
    platform::GameObject* playEffect(const std::string& path, const glm::vec3& at, float seconds,
                                     platform::GameObject* parent = nullptr);
    /// Every 0.1 s (game root): the map's dead-enemy sweep.
    void updateDeadEnemy();
    /// The map of a new fight scene registers itself.
    void regEnemyGroup(SceneMap* map);
    /// Forgets the map (the game root calls it before every scene change).
    void clear();

    /// Back to the initial level state (tests, a new run).
    static void resetLevelState();

private:
    static void changeLevel();
};
