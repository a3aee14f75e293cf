// The HUD's death screen and the revives that end it.
#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Log.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"

// Static, so the count does not depend on the HUD object and a new one does not reset it. `relife`
// raises it and `gobackHall` clears it.
int UIManager::relifeTime = 0;

namespace {

void setShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->setActive(shown);
}

// Gives 0 when the level has no table row, in which case the callers add no health.
float levelHp() {
    const ModelLevel* ml = DataTableManager::levelTable.get(StoreManager::actorInfo.level);
    return ml ? static_cast<float>(ml->hp) : 0.0f;
}

} // namespace

// The count holds the revives already used: at 0 or 1 the offers show, at 2 the screen comes up
// without them.
void UIManager::onDead() {
    deadShown = true;
    relifeOffered = relifeTime < MAX_RELIFE;
    setShown(gameUI, false);
    setShown(deadMask, true);
    setShown(btnRelife, relifeOffered);
    setShown(btnRelifeVideo, relifeOffered);
    if (Root* root = Root::inst) root->hideGunCamera();
    if (GameActor* a = Root::actor.get()) {
        a->setBlackWhite(true);
        a->loadProperty();
    }
    if (GamePet* p = Root::pet.get()) p->loadProperty();
    StoreManager::save();
    platform::Log::info(std::string("dead: revive ") + (relifeOffered ? "offered" : "not offered"));
}

void UIManager::clickDeadRilfe() {
    SoundManager::playButton();
    const ModelItem* stone = DataTableManager::itemTable.get(DEF::ITEM_ID_905_STONE_OF_LIFE);
    if (PopupManager::inst != nullptr) PopupManager::inst->showConfirmRelife(stone ? stone->name : "");
}

// The stone is paid first. If `costItem` refuses, nothing changes and the death screen stays up.
void UIManager::confirmRelife() {
    if (StoreManager::costItem(DEF::ITEM_ID_905_STONE_OF_LIFE, 1)) relife();
}

// The count goes up here and not in `confirmRelife`, so a revive that costs no stone uses up one
// of the offers too.
void UIManager::relife() {
    StoreManager::addHp(levelHp());
    deadShown = false;
    setShown(gameUI, true);
    setShown(deadMask, false);
    if (GameActor* a = Root::actor.get()) {
        // The poison flag goes here and the green picture in `onPosionEnd` below; both are needed,
        // or the player would stand up still marked as poisoned.
        a->onPosion = false;
        a->setBlackWhite(false);
        a->isDead = false;
    }
    onPosionEnd();
    if (Root* root = Root::inst) root->showGunCamera();
    ++relifeTime;
    AnalyticsManager::relife();
    StoreManager::save();
    refHp();
}

void UIManager::clickDeadGoHall() {
    SoundManager::playButton();
    SceneManager::gotoHall();
}

// Unlike `relife`, this clears the count instead of raising it, and it neither reports a revive
// nor saves.
void UIManager::gobackHall() {
    relifeTime = 0;
    StoreManager::addHp(levelHp());
    deadShown = false;
    setShown(gameUI, true);
    setShown(deadMask, false);
    if (GameActor* a = Root::actor.get()) {
        a->setBlackWhite(false);
        a->isDead = false;
    }
}
