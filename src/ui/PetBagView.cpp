/*
 * Runs the pet bag panel over the pet list of the saved profile. Opening sorts that list, then
 * build shows its first pet and makes the cells; closing takes the card down. The fight and
 * release buttons act on card.curPet, which showPet sets, so a choice has to pass through showPet
 * before a click can use it. Changes go into the shared Pet records first, then the card is drawn
 * again and the profile saved. The fixed step moves the stand pet and keeps the revive countdown
 * running.
 */
#include "ui/PetBagView.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

PetBagView* PetBagView::inst = nullptr;

void PetBagView::read(const platform::FieldReader& f) {
    card.read(f);
    f.componentRef("txtFight", txtFight);
    f.componentRef("txtState", txtState);
    f.componentRef("txtRankLevel", txtRankLevel);
    f.componentRef("expText", expText);
    f.componentRef("expSlider", expSlider);
    f.componentRef("r220", r220);
    f.componentRef("r221", r221);
    f.componentRef("r222", r222);
    f.componentRef("r223", r223);
    f.objectRef("btnFight", btnFight);
    f.objectRef("btnRelease", btnRelease);
    f.objectRef("notUseable", notUseable);
}

const platform::Operations& PetBagView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"closePanel", &UIManager::closeOpenPanel},
                         {"clickFight", Ops::call(&PetBagView::clickFight)},
                         {"releaseBtnClick", Ops::call(&PetBagView::releaseBtnClick)},
                         {"confirmReleasePet", Ops::call(&PetBagView::confirmReleasePet)}};
    return ops;
}

// The wait is the level plus 5 seconds, capped at 30: a level 10 pet waits 15 seconds, a level 25
// or level 40 pet 30. A level 10 pet that died 4 seconds ago gives 11. The result is not held at
// 0, so it goes negative once the wait is over.
int PetBagView::getReliveCD(const Pet& p) {
    return std::min(p.level + 5, 30) - static_cast<int>(Root::GetTimeStamp() - p.deadTime);
}

// Safe to call on each step: a living pet is turned away before its death time is read, and the
// profile is saved only when a pet really comes back.
bool PetBagView::reviveWhenDue(Pet& p) {
    if (!p.dead || getReliveCD(p) > 0) return false;
    p.dead = false;
    p.hp = p.maxHp;
    p.onPosion = false;
    StoreManager::save();
    return true;
}

void PetBagView::OnEnable() {
    closeRequested_ = false;
    ActorInfo& info = StoreManager::actorInfo;
    // With no pets the method leaves early, so inst and the release action stay unset and no cells
    // are built. Update then does the closing.
    if (info.petList.empty()) {
        if (PopupManager* p = PopupManager::inst) p->showTips("You don't have a pet yet!");
        closeRequested_ = true;  // a panel cannot hide itself while it is being shown
        return;
    }
    inst = this;
    if (PopupManager* p = PopupManager::inst) {
        // The stored action holds this panel's pointer, so OnDisable has to clear it before the
        // panel can go away.
        p->confirm.setAction(PopupManager::CONFIRM_MODE_RELEASE_PET, [this] { confirmReleasePet(); });
    }
    // This reorders the profile's own list, not a copy. build relies on the order: the front pet
    // it shows is the fighting one, or else the strongest.
    PetCard::sortPets(info.petList, true);
    StoreManager::save();
    card.stand.setShown(true);
    build();
}

void PetBagView::build() {
    const std::vector<std::shared_ptr<Pet>>& pets = StoreManager::actorInfo.petList;
    // The pet is shown before the cells are made, because list marks the cell whose pet equals
    // card.curPet.
    showPet(pets.empty() ? nullptr : pets.front());
    card.list(pets, false);
    card.scrollToStart();
}

void PetBagView::OnDisable() {
    // Cleared only if it still points here, so a panel that opened later keeps its own entry.
    if (inst == this) inst = nullptr;
    if (PopupManager* p = PopupManager::inst) p->confirm.clearAction(PopupManager::CONFIRM_MODE_RELEASE_PET);
    card.close();
}

void PetBagView::Update() {
    if (closeRequested_) {
        // The flag is lowered before closing, so one request closes the panel once.
        closeRequested_ = false;
        if (UIManager* ui = UIManager::inst) ui->closePanel();
        else gameObject().setActive(false);
        return;
    }
}

void PetBagView::FixedUpdate() {
    card.step(platform::Time::fixedDeltaTime);
    showState();
}

void PetBagView::showState() {
    Pet* p = card.curPet.get();
    // A living pet leaves the state text alone, which is why showPet blanks it before calling
    // here. Only the shown pet is checked; the others in the list are not revived by this method.
    if (p == nullptr || !p->dead) return;
    if (reviveWhenDue(*p)) {
        if (platform::Text* t = txtState.get()) t->text = "";
        // The fighting pet comes back into the fight at once.
        if (p->onFight && UIManager::inst != nullptr) UIManager::inst->changePet();
        return;
    }
    if (platform::Text* t = txtState.get()) {
        t->text = "Dead : Relive after " + std::to_string(getReliveCD(*p)) + " seconds.";
    }
}

void PetBagView::select(const std::shared_ptr<Pet>& pet) {
    // showPet goes first because redraw compares the cells with the current pet it sets.
    showPet(pet);
    card.redraw();
}

void PetBagView::showPet(const std::shared_ptr<Pet>& pet) {
    card.show(pet);
    // With no pet, card.show has already emptied the stand and curPet; the texts below need a pet
    // and keep what they had.
    if (!pet) return;
    const ActorInfo& info = StoreManager::actorInfo;
    const ModelPet* mp = DataTableManager::petTable.get(pet->modelId);
    const bool canSell = mp != nullptr && mp->canSell == 1;
    // The button shows only when a release would pass: a sellable kind, not fighting, and at least
    // one other pet left. releaseBtnClick and confirmReleasePet test the same rules again.
    if (platform::GameObject* o = btnRelease.get()) o->setActive(canSell && !pet->onFight && info.petList.size() > 1);
    if (platform::Text* t = card.bagUsage.get()) {
        t->text = std::to_string(info.petList.size()) + "/" + std::to_string(DEF::MAX_PET_BAG_SIZE);
    }
    if (platform::Text* t = txtFight.get()) t->text = DEF::getLLStr(pet->onFight ? 1266 : 1019);
    if (platform::Text* t = txtState.get()) t->text = "";
    showState();
    if (platform::Text* t = txtRankLevel.get()) t->text = DEF::getLLStr(1066) + " " + std::to_string(pet->level);
    const ModelLevel* ml = DataTableManager::levelTable.get(pet->level);
    // A level without a table row needs 0 experience; the slider then stays at 0 instead of
    // dividing by zero.
    const int need = ml != nullptr ? ml->exp : 0;
    if (platform::Text* t = expText.get()) t->text = DEF::formatFloat(pet->exp, 0) + "/" + std::to_string(need);
    if (platform::Slider* s = expSlider.get()) s->value = need > 0 ? static_cast<float>(pet->exp / need) : 0;
    const std::string lv = "/" + std::to_string(pet->level);
    if (platform::Text* t = r220.get()) t->text = std::to_string(pet->shownSpd) + lv;
    if (platform::Text* t = r221.get()) t->text = std::to_string(pet->shownMaxHp) + lv;
    if (platform::Text* t = r222.get()) t->text = std::to_string(pet->shownAtk) + lv;
    if (platform::Text* t = r223.get()) t->text = std::to_string(pet->shownDef) + lv;
    // A pet may not be above the player's level: a level 10 player can field a level 10 pet but
    // not a level 11 one. Exactly one of the two objects below is active.
    const bool tooLow = info.level < pet->level;
    if (platform::GameObject* o = btnFight.get()) o->setActive(!tooLow);
    if (platform::GameObject* o = notUseable.get()) o->setActive(tooLow);
}

void PetBagView::clickFight() {
    SoundManager::playButton();
    const std::shared_ptr<Pet> pet = card.curPet;
    if (!pet) return;
    // The fight state changes first, since the button text, the release button and the cell marks
    // below are drawn from onFight. The list is not sorted again here, so the cells keep their
    // places.
    StoreManager::setPetFight(pet, !pet->onFight);
    showPet(pet);
    card.redraw();
    if (UIManager* ui = UIManager::inst) {
        ui->showPetUI();
        ui->changePet();
    }
    StoreManager::save();
}

// Only asks the question; the pet leaves the list in confirmReleasePet. An unsellable kind is
// ignored without a word, while the last pet and the fighting pet each get a tip.
void PetBagView::releaseBtnClick() {
    const std::shared_ptr<Pet> pet = card.curPet;
    if (!pet) return;
    const ModelPet* mp = DataTableManager::petTable.get(pet->modelId);
    if (mp == nullptr || mp->canSell != 1) return;
    SoundManager::playButton();
    PopupManager* popups = PopupManager::inst;
    if (StoreManager::actorInfo.petList.size() < 2) {
        if (popups != nullptr) popups->showTips(DEF::getLLStr(1112));
        return;
    }
    if (pet->onFight) {
        if (popups != nullptr) popups->showTips(DEF::getLLStr(1113));
        return;
    }
    if (popups != nullptr) popups->showConfirmReleasePet(releasePrice(*pet));
}

void PetBagView::confirmReleasePet() {
    // This own share keeps the pet alive after the erase, when its price is still read, and while
    // build replaces card.curPet.
    const std::shared_ptr<Pet> pet = card.curPet;
    if (!pet) return;
    const ModelPet* mp = DataTableManager::petTable.get(pet->modelId);
    std::vector<std::shared_ptr<Pet>>& pets = StoreManager::actorInfo.petList;
    // The same rules as the button: the yes answer may come after the pet was sent to fight.
    if (mp == nullptr || mp->canSell != 1 || pets.size() < 2 || pet->onFight) return;
    // The search compares pointers, so it finds this very pet and not a similar one. A pet no
    // longer in the list pays nothing.
    const auto it = std::find(pets.begin(), pets.end(), pet);
    if (it == pets.end()) return;
    pets.erase(it);
    // Half the coin price, rounded down: a pet priced 101 brings 50.
    StoreManager::addCoin(releasePrice(*pet));
    StoreManager::save();
    build();
}
