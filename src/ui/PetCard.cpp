/*
 * Draws one pet in detail and a list of pets beside it for the panel that owns the card. show sets
 * curPet, and list and redraw compare the cells' pets with it, so show has to run first for the
 * right cell to be marked. gamePet points into the model on the stand and is reset before that
 * model is replaced or removed. step moves the pet and the stand while the panel is open, and
 * close drops everything the card holds.
 */
#include "ui/PetCard.h"

#include <algorithm>

#include "combat/GamePet.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "platform/ScrollList.h"
#include "profile/StoreManager.h"
#include "ui/EffectTexts.h"
#include "ui/PetBagCellView.h"
#include "ui/PetSkillView.h"

void PetCard::read(const platform::FieldReader& f) {
    stand.read(f);
    f.objectRef("cRoot", cRoot);
    itemPref = f.getString("itemPref", itemPref);
    f.componentRef("gunName", gunName);
    f.componentRef("txtName", txtName);
    f.componentRef("gunInfo", gunInfo);
    f.componentRef("bagUsage", bagUsage);
    f.componentRef("skill1", skills[0]);
    f.componentRef("skill2", skills[1]);
    f.componentRef("skill3", skills[2]);
}

void PetCard::sortPets(std::vector<std::shared_ptr<Pet>>& list, bool fightingFirst) {
    // An exchange sort: after pass i, slot i holds the best of the remaining pets. Writing i + 1 <
    // size keeps an empty list from wrapping the unsigned count.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            const bool iFights = fightingFirst && list[i]->onFight;
            const bool jFights = fightingFirst && list[j]->onFight;
            // A fighting pet in slot i is never pushed out, and a fighting pet further on moves up
            // whatever its power. Powers 5, 9 and a fighting 7 end as 7, 9, 5. Equal powers do not
            // swap.
            if (!iFights && (jFights || list[j]->power > list[i]->power)) std::swap(list[i], list[j]);
        }
    }
}

namespace {

std::string number(double v) { return DEF::formatFloat(v, 0); }

} // namespace

std::string PetCard::statsText(Pet& p) {
    // Runs before any figure is read, and works on the pet itself, which is why the parameter is
    // not const.
    GunManager::resetPetInfo(p);
    const std::string sep = " :  ";
    std::string out = DEF::getLLStr(1072) + sep + number(p.atk_min) + "-" + number(p.atk_max);
    if (p.shownAtk > 0) {
        // The bonus is the points plus 0.4% of the base for each point: 10 points on a base of 50
        // give 10 + 2 = 12. Defence below follows the same formula.
        out += DEF::getGreenText("(+" + DEF::formatFloat(p.shownAtk + p.baseMaxAtk * p.shownAtk * 0.004, 1) + ")");
    }
    out += "\n" + DEF::getLLStr(1073) + sep + number(p.def);
    if (p.shownDef > 0) {
        out += DEF::getGreenText("(+" + DEF::formatFloat(p.shownDef + p.baseDef * p.shownDef * 0.004, 1) + ")");
    }
    out += "\n" + DEF::getLLStr(1074) + sep;
    // Gender 1 gets the plain speed, the other case 10% more. Speed 5 with 3 points reads 106 (+6)
    // for gender 1 and 116 (+16) otherwise. The second branch shows its green part even without
    // points, because the 10% is in it.
    if (StoreManager::actorInfo.gender == 1) {
        out += number(p.speed * 20 + 2.0 * p.shownSpd);
        if (p.shownSpd > 0) out += DEF::getGreenText("(+" + number(2.0 * p.shownSpd) + ")");
    } else {
        out += number(p.speed * 1.1 * 20 + 2.0 * p.shownSpd) +
               DEF::getGreenText("(+" + number(2.0 * p.shownSpd + p.speed * 0.1 * 20) + ")");
    }
    out += "\n" + DEF::getLLStr(1075) + sep + number(p.crit * 100) + "%";
    out += "\n" + DEF::getLLStr(1076) + sep + number(p.hate * 100) + "%";
    // Each point adds 3 to the shown maximum: 200 with 10 points reads 230, followed by (+30).
    out += "\n" + DEF::getLLStr(1077) + sep + number(p.hp) + "/" + number(p.maxHp + 3.0 * p.shownMaxHp);
    if (p.shownMaxHp > 0) out += DEF::getGreenText("(+" + number(3.0 * p.shownMaxHp) + ")");
    return out + "\n";
}

void PetCard::show(const std::shared_ptr<Pet>& pet) {
    curPet = pet;
    // Reset before the stand changes, so it never refers to a model that has been taken away.
    gamePet.reset();
    if (!pet) {
        stand.clear();
        return;
    }
    const ModelPet* mp = DataTableManager::petTable.get(pet->modelId);
    if (mp != nullptr) {
        platform::GameObject* shown =
            stand.show("Prefabs/Scenes/Pet/" + std::to_string(mp->modelID), [](platform::GameObject& model) {
                // On the stand it only walks in place: no agent, no fighting.
                if (GamePet* gp = model.getComponent<GamePet>()) gp->setShowMode(1);
            });
        // Stays empty when the model could not be shown or carries no GamePet; step then just
        // turns the stand.
        gamePet.reset(shown != nullptr ? shown->getComponent<GamePet>() : nullptr);
    } else {
        // A pet without a table row gets an empty stand and a blank name, but its statistics and
        // skills are still filled in below.
        stand.clear();
    }
    if (platform::Text* t = gunInfo.get()) t->text = DEF::getQualityString(statsText(*pet), pet->quality);
    const int ids[3] = {pet->skill1, pet->skill2, pet->skill3};
    for (int k = 0; k < 3; ++k) {
        if (PetSkillView* s = skills[static_cast<size_t>(k)].get()) s->setSkill(ids[k], pet->level, 1, true);
    }
    const std::string name = mp != nullptr ? mp->name : "";
    if (platform::Text* t = gunName.get()) {
        if (pet->quality == 4) DEF::setTextColorByQuality(*t, 4);
        t->text = DEF::getQualityString(
            DEF::getPetName(name + " (" + DEF::getLLStr(1318) + " " + std::to_string(pet->power) + ")", pet->quality),
            pet->quality);
    }
    if (platform::Text* t = txtName.get()) t->text = DEF::getQualityString(DEF::getPetName(name, pet->quality), pet->quality);
}

void PetCard::list(const std::vector<std::shared_ptr<Pet>>& pets, bool shopMode) {
    cells.clear();
    for (const std::shared_ptr<Pet>& p : pets) {
        platform::GameObject* o = cells.add(cRoot.get(), itemPref);
        PetBagCellView* cell = o != nullptr ? o->getComponent<PetBagCellView>() : nullptr;
        if (cell == nullptr) continue;
        // Set before setPet, and read again by redraw, so that the shop's cells never carry the
        // fighting mark.
        cell->shopMode = shopMode;
        cell->setPet(p, p == curPet, !shopMode && p->onFight);
    }
}

void PetCard::redraw() {
    // Each cell is drawn from the pet it already holds, so list must have given it one; a null pet
    // would be dereferenced here.
    for (PetBagCellView* c : cells.views<PetBagCellView>()) c->setPet(c->pet, c->pet == curPet, !c->shopMode && c->pet->onFight);
}

void PetCard::scrollToStart() {
    platform::GameObject* root = cRoot.get();
    if (platform::ScrollList* l = root != nullptr ? root->getComponent<platform::ScrollList>() : nullptr) l->setScroll(0);
}

void PetCard::step(float seconds) {
    if (GamePet* gp = gamePet.get()) gp->update();
    stand.turn(seconds);
}

void PetCard::close() {
    stand.setShown(false);
    // The reference goes before the model it points to, in the same order as in show.
    gamePet.reset();
    stand.clear();
    cells.clear();
    curPet.reset();
}
