#include "world/SceneManager.h"

#include "world/SceneMap.h"

SceneManager* SceneManager::inst = nullptr;
int SceneManager::curLevel = 0;
int SceneManager::deep = 1;
ModelChapter* SceneManager::mc = nullptr;
int SceneManager::nextStep = 0;
bool SceneManager::hadBoss = false;
int SceneManager::bossLevelId = 0;
int SceneManager::bossLevel = 0;
int SceneManager::isDeathCave = 0;
int SceneManager::isTower = 0;
int SceneManager::isTreasureRoom = 0;

void SceneManager::OnEnable() { inst = this; }

void SceneManager::OnDisable() {
    if (inst == this) inst = nullptr;
}

void SceneManager::update() {
    if (SceneMap* map = sceneMap.get()) map->updateEnemy();
}

void SceneManager::updateDeadEnemy() {
    if (SceneMap* map = sceneMap.get()) map->updateDeadEnemy();
}

void SceneManager::resetLevelState() {
    curLevel = 0;
    deep = 1;
    mc = nullptr;
    nextStep = 0;
    hadBoss = false;
    bossLevelId = 0;
    bossLevel = 0;
    isDeathCave = 0;
    isTower = 0;
    isTreasureRoom = 0;
}
