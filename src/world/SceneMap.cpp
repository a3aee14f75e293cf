#include "world/SceneMap.h"

#include "core/Root.h"
#include "platform/Resources.h"
#include "world/SceneManager.h"

void SceneMap::read(const platform::FieldReader& f) {
    f.objectRef("enemyBornRoot", enemyBornRoot);
    f.objectRef("myTree", myTree);
}

void SceneMap::Start() {
    // Only a fight level with spawn points registers its map; the hall's stays out of the scene manager.
    const bool fightMap = SceneManager::curLevel != 0 && enemyBornRoot;
    if (fightMap && SceneManager::inst != nullptr) SceneManager::inst->sceneMap.reset(this);
    if (Root::inst != nullptr) {
        Root::inst->loadingMapFinish();
        Root::inst->showGunCamera();
    }
}

void SceneMap::OnDisable() {
    if (SceneManager::inst != nullptr && SceneManager::inst->sceneMap.get() == this) SceneManager::inst->sceneMap.reset();
}

void SceneMap::updateEnemy() {}

void SceneMap::updateDeadEnemy() {}
