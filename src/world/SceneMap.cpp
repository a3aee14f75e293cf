#include "world/SceneMap.h"

#include "core/Root.h"
#include "world/SceneManager.h"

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
