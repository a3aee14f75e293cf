#pragma once
#include "platform/GameObject.h"

class SceneMap;
struct ModelChapter;

/// The controller of the playing field: the level state (process-wide, survives scene loads, not
/// saved) and the fight map of the loaded scene. The level transitions and the combat services
/// build on this.
class SceneManager : public platform::Component {
public:
    const char* typeName() const override { return "SceneManager"; }
    void OnEnable() override;
    void OnDisable() override;

    static SceneManager* inst;

    static int curLevel;      // 0 in the hall, else the enemy level of the floor
    static int deep;          // floor within the chapter, 1 the first
    static ModelChapter* mc;  // the chapter being played (kept after returning to the hall)
    static int nextStep;      // 0 hall entry, 1 down entry (came up), 2 up entry (went down)
    static bool hadBoss;
    static int bossLevelId;
    static int bossLevel;
    static int isDeathCave;
    static int isTower;
    static int isTreasureRoom;

    /// The fight map of the loaded scene, none between scenes.
    platform::Ref<SceneMap> sceneMap;

    /// Each fixed step (game root): the map's enemy step.
    void update();
    /// Every 0.1 s (game root): the map's dead-enemy sweep.
    void updateDeadEnemy();

    /// Back to the initial level state (tests, a new run).
    static void resetLevelState();
};
