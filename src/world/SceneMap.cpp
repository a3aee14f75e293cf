#include "world/SceneMap.h"

#include "core/Root.h"
#include "platform/Resources.h"
#include "world/SceneManager.h"

void SceneMap::read(const platform::FieldReader& f) {
    f.objectRef("enemyBornRoot", enemyBornRoot);
    f.objectRef("myTree", myTree);
}

void SceneMap::Start() {
    if (SceneManager::inst != nullptr && !SceneManager::inst->sceneMap) SceneManager::inst->sceneMap.reset(this);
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
