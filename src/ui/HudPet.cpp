/*
 * Keeps the profile's fighting pet, its portrait and its body in the scene in step. showPetUI
 * picks curPet, which the other methods rely on, so it has to run before changePet when another
 * pet is chosen. Repeated calls of updatePetHp drive revival and regeneration. Healing goes
 * through addPetHp, which changes the profile's record and copies the result to the scene's pet.
 */
#include "ui/HudPet.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "ui/PetBagView.h"
#include "ui/PopupManager.h"
#include "world/SceneManager.h"

namespace {

// The floating number's kind for a pet's healing.
constexpr int PET_HEAL_TEXT = 99;

void setShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->setActive(shown);
}

} // namespace

void HudPet::read(const platform::FieldReader& f) {
    f.objectRef("petHeadInfo", petHeadInfo);
    f.componentRef("txtPetHp", txtPetHp);
    f.componentRef("txtPetReliveCD", txtPetReliveCD);
    f.objectRef("petJInzhiIcon", petJInzhiIcon);
}

void HudPet::showPetUI() {
    curPet = StoreManager::getFightPet();
    petUIShown = curPet != nullptr;
    setShown(petHeadInfo, petUIShown);
    // Without a fighting pet the portrait has just been hidden, and the rest would have no record
    // to read.
    if (!curPet) return;
    const ModelPet* model = DataTableManager::petTable.get(curPet->modelId);
    if (platform::GameObject* head = petHeadInfo.get()) {
        if (auto* picture = head->getComponent<platform::Image>(); picture != nullptr && model != nullptr)
            picture->sprite = "image/icon/rewardIcon/p" + std::to_string(model->modelID);
    }
    setShown(petJInzhiIcon, !StoreManager::actorInfo.fight);
    if (curPet->dead) {
        if (platform::Text* t = txtPetHp.get()) t->text = DEF::getLLStr(1141);
    } else {
        showHealth(*curPet);
    }
}

void HudPet::changePet() {
    if (Root::inst == nullptr) return;
    // The old pet leaves the scene even when curPet is empty, so having no fighting pet means none
    // is left there. The player's properties are loaded last, after the swap.
    Root::inst->delPet();
    if (curPet) Root::inst->initPet();
    if (GameActor* a = Root::actor.get()) a->loadProperty();
}

void HudPet::relivePet(const std::shared_ptr<Pet>& p) {
    // Compared by pointer: another pet that revives does not disturb the scene.
    if (p && p == curPet) changePet();
}

void HudPet::clickJinzhiBtn() {
    SoundManager::playButton();
    ActorInfo& info = StoreManager::actorInfo;
    // Flipped first, because the icon, the tip and the saved profile below all use the new value.
    info.fight = !info.fight;
    setShown(petJInzhiIcon, !info.fight);
    if (PopupManager::inst != nullptr) PopupManager::inst->showTips(DEF::getLLStr(info.fight ? 1139 : 1140));
    StoreManager::save();
    if (GamePet* pet = Root::pet.get()) pet->setFight();
}

void HudPet::showHealth(const Pet& p) {
    platform::Text* t = txtPetHp.get();
    if (t == nullptr || p.maxHp <= 0) return;
    // Rounded up, so 1 of 300 health reads 1% and a living pet does not show 0%.
    t->text = std::to_string(static_cast<int>(std::ceil(p.hp / p.maxHp * 100))) + "%";
}

void HudPet::addPetHp(GamePet& pet, float amount, bool showHint) {
    if (!pet.petInfo) return;
    Pet& p = *pet.petInfo;
    // A pet at full health gets no floating number either.
    if (p.hp >= p.maxHp) return;
    // The minimum is applied before the cap: at 99.5 of 100, an amount of 0.2 becomes 1 and the
    // health stops at 100.
    amount = std::max(1.0f, amount);
    p.hp = std::min(p.maxHp, p.hp + amount);
    pet.hp = static_cast<float>(p.hp);
    if (showHint && PopupManager::inst != nullptr) {
        const glm::vec3 at = pet.gameObject().transform().position() + glm::vec3(0, 0.5f, 0);
        PopupManager::inst->setLoseBlootEft(PET_HEAL_TEXT, static_cast<int>(amount), at);
    }
    // The portrait follows only the pet it shows. Arena pets leave it alone, and while curPet is
    // empty any other healed pet may write to it.
    if (!pet.isArena && p.maxHp > 0 && (!curPet || curPet.get() == &p)) showHealth(p);
}

void HudPet::addPetHpPct(GamePet& pet, float pct) {
    // The share is a fraction, not a percentage: 0.2 of 150 health heals 30.
    addPetHp(pet, std::max(1.0f, pet.maxHp * pct), true);
}

void HudPet::updatePetHp() {
    if (!curPet) return;
    Pet& p = *curPet;
    if (p.dead) {
        if (platform::Text* t = txtPetReliveCD.get()) t->gameObject().setActive(true);
        const int left = PetBagView::getReliveCD(p);
        // A countdown of exactly 0 is still displayed; revival waits until the value is negative.
        if (left < 0) {
            // The record is made alive and full before changePet puts the pet back into the scene,
            // and the save comes after both.
            p.dead = false;
            p.hp = p.maxHp;
            p.onPosion = false;
            changePet();
            StoreManager::save();
            return;
        }
        if (platform::Text* t = txtPetHp.get()) t->text = DEF::getLLStr(1141);
        if (platform::Text* t = txtPetReliveCD.get()) t->text = std::to_string(left);
        return;
    }
    if (platform::Text* t = txtPetReliveCD.get()) t->gameObject().setActive(false);
    if (p.hp < p.maxHp) {
        GamePet* pet = Root::pet.get();
        // The wait between two heals, in seconds. Skill 8 shortens it by a fifth, so a rec of 5
        // gives 4.
        updealy = static_cast<float>(p.rec) * (pet != nullptr && pet->skill(8) ? 0.8f : 1.0f);
        if (platform::Time::time - lastUpTime > updealy) {
            // Slower mending while something fights.
            const float share = SceneManager::isFightState() ? 0.01f : 0.03f;
            // With 200 full health this heals 2 in a fight and 6 otherwise. The minimum in
            // addPetHp lifts smaller shares to 1, such as the 0.5 of a pet with 50.
            if (pet != nullptr) addPetHp(*pet, static_cast<float>(p.maxHp) * share, false);
            lastUpTime = platform::Time::time;
            return;
        }
    }
    showHealth(p);
}
