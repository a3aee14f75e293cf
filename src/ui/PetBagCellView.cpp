/*
 * A cell is filled by setPet, which copies the pet's values into the pictures and texts and
 * remembers the pet and its selected state for the click. onClick then passes that pet to the shop
 * or the bag view, as shopMode says. The display is a snapshot, so setPet must run again after the
 * pet or the player's level changes.
 */
#include "ui/PetBagCellView.h"

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "ui/EffectTexts.h"
#include "ui/PetBagView.h"
#include "ui/PetShopView.h"
#include "ui/PetSkillView.h"

void PetBagCellView::read(const platform::FieldReader& f) {
    f.componentRef("name", name);
    f.componentRef("level", level);
    f.componentRef("icon", icon);
    f.componentRef("bg", bg);
    f.componentRef("s1", s1);
    f.componentRef("s2", s2);
    f.componentRef("s3", s3);
    f.objectRef("equipFlag", equipFlag);
    f.objectRef("selectFlag", selectFlag);
}

const platform::Operations& PetBagCellView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"onClick", Ops::call(&PetBagCellView::onClick)}};
    return ops;
}

void PetBagCellView::setPet(const std::shared_ptr<Pet>& p, bool selected, bool fighting) {
    pet = p;
    se = selected;
    // With no pet the old pictures stay as they were, but the cell ignores clicks because pet is
    // now null.
    if (!p) return;
    if (platform::GameObject* o = selectFlag.get()) o->setActive(selected);
    if (platform::Text* t = level.get()) {
        const std::string text = DEF::getLLStr(1066) + " " + std::to_string(p->level);
        // The level turns red when the pet is above the player: level 8 is red for a player at 5
        // and white for one at 8 or more.
        t->text = StoreManager::actorInfo.level < p->level ? DEF::getRedText(text) : DEF::getWhiteText(text);
    }
    if (platform::Text* t = name.get()) t->text = EffectTexts::powerLabel(p->power, p->quality);
    if (platform::GameObject* o = equipFlag.get()) o->setActive(fighting);
    // The lookup can give null for a model the table lacks, so it is tested before modelID is
    // read.
    const ModelPet* mp = DataTableManager::petTable.get(p->modelId);
    if (platform::Image* i = icon.get()) {
        i->sprite = mp != nullptr ? "image/icon/rewardIcon/p" + std::to_string(mp->modelID) : "";
    }
    if (platform::Image* i = bg.get()) i->sprite = "image/icon/q" + std::to_string(p->quality);
    const int skills[3] = {p->skill1, p->skill2, p->skill3};
    platform::Image* icons[3] = {s1.get(), s2.get(), s3.get()};
    for (int k = 0; k < 3; ++k) {
        // A missing picture skips only its own skill; the others are still filled.
        if (icons[k] == nullptr) continue;
        icons[k]->sprite = "image/icon/petSkill/" + std::to_string(skills[k]);
        // Pressing a skill's small picture tells what the skill does.
        if (auto* preview = icons[k]->gameObject().getComponent<PetSkillPreview>()) preview->setSkill(skills[k]);
        // Set both ways, so a cell given another pet shows a picture it had hidden. Skills 4, 0
        // and 7 show the first and third pictures.
        icons[k]->gameObject().setActive(skills[k] > 0);
    }
}

void PetBagCellView::onClick() {
    SoundManager::playButton();
    // Pressing the selected cell plays the sound but does not select it again.
    if (se || !pet) return;
    if (shopMode) {
        if (PetShopView* shop = PetShopView::inst) shop->select(pet);
    } else if (PetBagView* bag = PetBagView::inst) {
        bag->select(pet);
    }
}
