#pragma once
#include <map>

#include "combat/GameObj.h"
#include "platform/GameObject.h"

/// The fight map of a scene (every scene holds one, the hall included). This first part registers
/// the map and reports the arrival to the game root; spawning from the scene's spawn points and
/// the enemy bodies come with the fight-map work, so `enemyMap` stays empty until then.
class SceneMap : public platform::Component {
public:
    const char* typeName() const override { return "SceneMap"; }
    void read(const platform::FieldReader& f) override;
    void Start() override;
    void OnDisable() override;

    // Set in the scene.
    platform::Ref<platform::GameObject> enemyBornRoot;  // parent of the spawn points; none spawns nothing
    platform::Ref<platform::GameObject> myTree;         // decoration shown with high graphics quality

    /// The floor's enemies by id.
    std::map<int, platform::Ref<GameObj>> enemyMap;

    /// Each fixed step, through the scene manager: steps the living enemies.
    void updateEnemy();
    /// Every 0.1 s, through the scene manager: hands the dead to their death handling.
    void updateDeadEnemy();
};
