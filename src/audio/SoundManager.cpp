#include "audio/SoundManager.h"

#include "combat/ActorPorts.h"
#include "platform/Resources.h"

SoundManager* SoundManager::inst = nullptr;

void SoundManager::read(const platform::FieldReader& f) {
    f.componentRef("BG", BG);
    f.componentRef("BG_MAIN", BG_MAIN);
    f.componentRef("BOSS", BOSS);
}

void SoundManager::OnEnable() {
    inst = this;
    ActorPorts::get().sound.play = [this](int id, platform::GameObject* at) { play(at, id); };
    ActorPorts::get().sound.stopBoss = [this] { stopBoss(); };
}

void SoundManager::OnDisable() {
    if (inst != this) return;
    inst = nullptr;
    ActorPorts::get().sound.play = nullptr;
    ActorPorts::get().sound.stopBoss = nullptr;
}

void SoundManager::play(platform::GameObject*, int) {}

void SoundManager::playButton() {
    if (inst != nullptr) inst->play(nullptr, SOUND_BUTTON);
}

void SoundManager::playSuccess() {
    if (inst != nullptr) inst->play(nullptr, SOUND_SUCCESS);
}

void SoundManager::stopBG() {
    if (BG) BG->stop();
}

void SoundManager::stopBGMain() {
    if (BG_MAIN) BG_MAIN->stop();
}

void SoundManager::stopBoss() {
    if (BOSS) BOSS->stop();
}

void SoundManager::update() {}
