#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"

class SceneMap;
class BornPoint;
class ModelChapter;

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

    /// The scene the level state points at: "hall1", a chapter's own scene, a random floor
    /// ("2-1".."2-7", "n_1_1".."n_1_6"), or "" when the state points at none (no chapter, or a
    /// depth the chapter does not have). Random numbers come from `DEF::randomInt`.
    static std::string chooseScene(int curLevel, const ModelChapter* mc, int deep);

    /// Each fixed step (game root): the map's enemy step.
    void update();
    /// Resolves one player shot: with no `autoObj`, casts the aim ray from the main camera through
    /// the screen centre up to DEF::SHOT_RANGE. For now it only shows the impact where the ray
    /// lands; hit, damage and effects come with the combat services (SceneManagerShot.cpp).
    void shotTarget(platform::GameObject* autoObj, glm::vec3 hitPoint, float dmgPct);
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
