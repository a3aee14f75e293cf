/*
 * Rolls guns, equipment and pets from their table rows and a quality, and rates each with a power
 * figure. The create methods look up the row, scale its numbers by quality and chance, draw
 * effects or skills, and compute the power last, since it depends on the values before it. Guns
 * and equipment draw from one effect table through takeEffect(). resetPetInfo() and
 * getCurGunProp() derive their values afresh, so they can be run again on an existing item. An
 * unknown model id is logged and gives a null pointer.
 */
#include "combat/GunManager.h"

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Log.h"

namespace {

/// The draw weight of an effect on a gun of this type (1, 2, 3; 0 for any other type).
int gunWeight(const ModelGunEft& row, int type) {
    switch (type) {
    case 1: return row.weightA;
    case 2: return row.weightB;
    case 3: return row.weightC;
    default: return 0;
    }
}

/// Whether the effect may appear on equipment of body slot `div` (any slot outside 1..7 admits all).
bool fitsSlot(const ModelGunEft& row, int div) {
    switch (div) {
    case 1: return row.c1 != 0;
    case 2: return row.c2 != 0;
    case 3: return row.c3 != 0;
    case 4: return row.c4 != 0;
    case 5: return row.c5 != 0;
    case 6: return row.c6 != 0;
    case 7: return row.c7 != 0;
    default: return true;
    }
}

/// Weighted pick: r = randomInt(0, sum), the first candidate whose running total exceeds r.
/// Returns the candidate's index, or -1 when nothing can be drawn (no candidate, zero sum).
int weightedPick(const std::vector<const ModelGunEft*>& candidates, const std::vector<int>& weights) {
    long sum = 0;
    for (int w : weights) sum += w;
    if (candidates.empty() || sum <= 0) return -1;
    const int r = DEF::randomInt(0, static_cast<float>(sum));
    long running = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        running += weights[i];
        // With weights 2, 0, 3 the sum is 5: r of 0 or 1 picks index 0, and 2 to 4 picks index 2.
        // The strict comparison means a weight of 0 is never picked. An r equal to the sum would
        // match nothing and end in -1.
        if (running > r) return static_cast<int>(i);
    }
    return -1;
}

/// Draws one effect by `weightOf` and takes it out of `candidates`, so no effect comes twice on a
/// piece; none, logged, when nothing can be drawn.
const ModelGunEft* takeEffect(std::vector<const ModelGunEft*>& candidates,
                              const std::function<int(const ModelGunEft&)>& weightOf) {
    // Rebuilt for every draw, because the list shrinks and weights and candidates must share their
    // indexes.
    std::vector<int> weights;
    for (const ModelGunEft* row : candidates) weights.push_back(weightOf(*row));
    const int picked = weightedPick(candidates, weights);
    if (picked < 0) {
        platform::Log::error("not random a eft of gun");
        return nullptr;
    }
    // The pointer is taken before the erase, which shifts the later entries. It refers to the
    // table row, so it outlives its place in the list.
    const ModelGunEft* row = candidates[static_cast<std::size_t>(picked)];
    candidates.erase(candidates.begin() + picked);
    return row;
}

std::vector<const ModelGunEft*> effectsUpToQuality(int quality) {
    std::vector<const ModelGunEft*> rows;
    for (const ModelGunEft& row : DataTableManager::guneftTable) {
        // These are pointers into the table, not copies, so they hold only while the table keeps
        // its rows in place.
        if (row.quality <= quality) rows.push_back(&row);
    }
    return rows;
}

/// Reads a special gun's "id:value#id:value" text. A malformed piece is a data error: logged
/// with the gun id and skipped.
std::vector<ExtInfo> parseFixedEffects(const std::string& text, int gunId) {
    std::vector<ExtInfo> out;
    std::stringstream pieces(text);
    std::string piece;
    // "3:10#7:25" gives the pairs 3, 10 and 7, 25. Empty pieces, as from a doubled '#', are
    // skipped without a log entry.
    while (std::getline(pieces, piece, '#')) {
        if (piece.empty()) continue;
        const auto colon = piece.find(':');
        // Caught per piece, so one bad pair does not cost the gun its other effects. Numbers too
        // large for an int end up here as well.
        try {
            if (colon == std::string::npos) throw std::invalid_argument("no ':'");
            std::size_t usedId = 0;
            std::size_t usedValue = 0;
            const std::string idText = piece.substr(0, colon);
            const std::string valueText = piece.substr(colon + 1);
            const int id = std::stoi(idText, &usedId);
            const int value = std::stoi(valueText, &usedValue);
            // stoi stops at the first character it cannot use and would read "12x" as 12;
            // comparing the used length rejects such text, and also a third part as in "3:10:5".
            if (usedId != idText.size() || usedValue != valueText.size()) throw std::invalid_argument("not an integer");
            out.emplace_back(id, value);
        } catch (const std::exception&) {
            platform::Log::error("data table \"gun\", gun " + std::to_string(gunId) + ", column \"eft\": piece \"" +
                                 piece + "\" is not two integers id:value");
        }
    }
    return out;
}

} // namespace

std::shared_ptr<Gun> GunManager::createGun(int modelId, int q) {
    const ModelGun* m = DataTableManager::gunTable.get(modelId);
    if (m == nullptr) {
        platform::Log::error("createGun: gun " + std::to_string(modelId) + " is not in the gun table");
        return nullptr;
    }
    auto gun = std::make_shared<Gun>(modelId);
    gun->level = q > 2 ? m->level + 1 : m->level;
    gun->quality = q;
    // The factor is 0.8 at quality 0, 1 at quality 1 and 1.6 at quality 4. A table attack of 100
    // at quality 2 gives 1.2 * 100 times 0.85 to 1, so 102 to 120. Both attack values have their
    // own roll.
    const double f = q * 0.2 + 0.8;
    gun->minAtk = f * m->minAtk * DEF::random(0.85f, 1);
    gun->maxAtk = f * m->maxAtk * DEF::random(0.85f, 1);
    gun->hitRate = (q * 0.1 + 0.85) * m->hit * DEF::random(0.9f, 1);
    gun->shotSpd = m->shotSpd;
    gun->shotDis = m->shotDist;
    // Quality 0 gets no effects, and a gun with `isSuper` 1 takes its fixed ones from the table in
    // getCurGunProp(). That call must follow the stats and the effects, as its power figure
    // includes both.
    if (q > 0 && m->isSuper != 1) setGunWeightEft(*gun);
    getCurGunProp(*gun);
    return gun;
}

void GunManager::setGunWeightEft(Gun& gun) {
    gun.extInfoList->clear();
    const ModelGun* m = DataTableManager::gunTable.get(gun.modelId);
    // An unknown gun gets type 0, for which each weight is 0, so the first draw fails and the
    // effect list stays empty.
    const int type = m ? m->type : 0;
    std::vector<const ModelGunEft*> candidates = effectsUpToQuality(gun.quality);
    // As many effects as the quality, plus one more in about 30 of 100 cases. When the candidates
    // run out, the gun keeps those drawn so far.
    int count = gun.quality;
    if (DEF::randomInt(0, 100) < 30) count += 1;
    for (int n = 0; n < count; ++n) {
        const ModelGunEft* row = takeEffect(candidates, [type](const ModelGunEft& r) { return gunWeight(r, type); });
        if (row == nullptr) return;
        const double d = randomEftValue(0, *row, gun.quality);
        // An effect whose `max4` is 1 keeps its rolled value; others count double on guns, so a
        // roll of 4 is stored as 8.
        gun.extInfoList->emplace_back(row->id, row->max4 == 1 ? d : 2 * d);
    }
}

// The ranges of neighbouring qualities may overlap: with min 1 and maxima 2, 3, 4, 5, quality 3
// rolls 2 to 4 and quality 4 rolls 3 to 5.
double GunManager::randomEftValue(int /*type*/, const ModelGunEft& eft, int q) {
    switch (q) {
    case 1: return DEF::random(static_cast<float>(eft.min), eft.max1);
    case 2: return DEF::random(static_cast<float>(eft.min), eft.max2);
    case 3: return DEF::random(eft.max1, eft.max3);
    case 4: return DEF::random(eft.max2, eft.max4);
    default: return DEF::random(static_cast<float>(eft.min), 0);
    }
}

std::shared_ptr<Equip> GunManager::createEquip(int modelId, int q) {
    const ModelEquip* m = DataTableManager::equipTable.get(modelId);
    if (m == nullptr) {
        platform::Log::error("createEquip: equipment " + std::to_string(modelId) + " is not in the equipment table");
        return nullptr;
    }
    auto equip = std::make_shared<Equip>(modelId);
    equip->qlt = q;
    equip->level = m->level + (q > 2 ? 1 : 0);
    // One roll serves all stats of the piece, unlike guns, which roll each value apart. The ranges
    // do not overlap, so a higher quality always has the larger factor.
    float factor = 1;
    switch (q) {
    case 0: factor = DEF::random(0.65f, 0.8f); break;
    case 1: factor = DEF::random(0.85f, 1); break;
    case 2: factor = DEF::random(1.05f, 1.2f); break;
    case 3: factor = DEF::random(1.25f, 1.4f); break;
    case 4: factor = DEF::random(1.45f, 1.6f); break;
    default: factor = 1; break;
    }
    // A stat whose table value is not positive keeps what the new Equip started with. With a
    // factor of 1.1 a table def of 20 becomes 22.
    if (m->crit > 0) equip->crit = factor * m->crit;
    if (m->hp > 0) equip->hp = factor * m->hp;
    if (m->def > 0) equip->def = factor * m->def;
    if (m->hit > 0) equip->hit = factor * m->hit;
    if (m->speed > 0) equip->spd = factor * m->speed;
    if (m->atk > 0) equip->atk = factor * m->atk;
    if (m->rec > 0) equip->rec = factor * m->rec;
    equip->power = 0;
    if (q != 0) setEquipWeightEft(*equip);
    // Has to follow the effects, because their weights are part of the power.
    cacuEquipPower(*equip);
    return equip;
}

void GunManager::setEquipWeightEft(Equip& equip) {
    // Cleared before the lookup, so a piece with an unknown id ends with no effects rather than
    // its old ones.
    equip.extInfoList->clear();
    const ModelEquip* m = DataTableManager::equipTable.get(equip.id);
    if (m == nullptr) {
        platform::Log::error("setEquipWeightEft: equipment " + std::to_string(equip.id) + " is not in the equipment table");
        return;
    }
    std::vector<const ModelGunEft*> candidates;
    // Quality and body slot both limit the candidates, and equipment of every slot is then drawn
    // by `weightA`. Unlike guns there is no chance of an extra effect.
    for (const ModelGunEft* row : effectsUpToQuality(equip.qlt)) {
        if (fitsSlot(*row, m->div)) candidates.push_back(row);
    }
    for (int n = 0; n < equip.qlt; ++n) {
        const ModelGunEft* row = takeEffect(candidates, [](const ModelGunEft& r) { return r.weightA; });
        if (row == nullptr) return;
        equip.extInfoList->emplace_back(row->id, randomEquipEftValue(*m, *row, equip.qlt));
    }
}

double GunManager::randomEquipEftValue(const ModelEquip& record, const ModelGunEft& eft, int q) {
    // Each rank above the first lifts both ends of the range by 0.5: at rank 3, quality 2 with
    // maxima 2 and 3 rolls 3 to 4 instead of 2 to 3. Effects with a `max4` of 1 are not lifted.
    const float a = eft.max4 == 1 ? 0.0f : (record.rank - 1) * 0.5f;
    const float min = static_cast<float>(eft.min);
    switch (q) {
    case 1: return DEF::random(a + min, a + eft.max1);
    case 2: return DEF::random(a + eft.max1, a + eft.max2);
    case 3: return DEF::random(a + eft.max2, a + eft.max3);
    case 4: return DEF::random(a + eft.max3, a + eft.max4);
    default: return DEF::random(a + min, 0);
    }
}

void GunManager::cacuEquipPower(Equip& equip) {
    double p = 0;
    if (equip.crit > 0) p += equip.crit * 20;
    if (equip.hp > 0) p += equip.hp * 0.5;
    if (equip.def > 0) p += equip.def * 10;
    if (equip.hit > 0) p += equip.hit * 12;
    if (equip.spd > 0) p += equip.spd * 10;
    if (equip.atk > 0) p += equip.atk * 10;
    if (equip.rec > 0) p += equip.rec * 25;
    // A def of 22 and an hp of 30 give 220 + 15 = 235, to which the effects are added. The two
    // parts are cut to whole numbers separately.
    equip.power = static_cast<int>(p) + getExtPower(*equip.extInfoList);
}

std::shared_ptr<Pet> GunManager::createPet(int modelId, int q) {
    const ModelPet* m = DataTableManager::petTable.get(modelId);
    if (m == nullptr) {
        platform::Log::error("createPet: pet " + std::to_string(modelId) + " is not in the pet table");
        return nullptr;
    }
    auto pet = std::make_shared<Pet>(modelId);
    std::vector<int> skills;
    // Unreadable skill text is logged and leaves the list empty; the pet is still created, without
    // skills.
    try {
        skills = DEF::stringToList(m->skills);
    } catch (const std::exception&) {
        platform::Log::error("data table \"pet\", pet " + std::to_string(modelId) + ", column \"skills\": \"" +
                             m->skills + "\" is not a list of integers");
    }
    const std::vector<int> drawn = DEF::randomList(skills, 3);
    // A list shorter than three fills the remaining slots with 0, which GamePet::activateSkill()
    // ignores.
    pet->skill1 = drawn.size() > 0 ? drawn[0] : 0;
    pet->skill2 = drawn.size() > 1 ? drawn[1] : 0;
    pet->skill3 = drawn.size() > 2 ? drawn[2] : 0;
    pet->quality = q;
    pet->level = m->level + (q > 2 ? 1 : 0);
    const double f = q * 0.2 + 0.8;
    // The draws happen in this order, so a seeded run rolls the same pet.
    pet->baseMaxAtk = f * m->atk_max * DEF::random(0.85f, 1);
    pet->baseMinAtk = f * m->atk_min * DEF::random(0.85f, 1);
    pet->baseSpeed = (q * 0.15 + 0.9) * m->runSpeed * DEF::random(0.9f, 1);
    pet->baseDef = f * m->def * DEF::random(0.85f, 1);
    pet->hate = q * 0.1 + DEF::random(1, 1.3f);
    pet->baseHP = f * m->hp * DEF::random(0.85f, 1);
    // Sets `maxHp` from `baseHP`, so it must run before the health is filled up to it.
    resetPetInfo(*pet);
    pet->hp = pet->maxHp;
    return pet;
}

// Overwrites the live values from the base ones and leaves health, death, level and skills alone.
// Without a table row the work goes on with a crit of 0.
void GunManager::resetPetInfo(Pet& pet) {
    const ModelPet* m = DataTableManager::petTable.get(pet.modelId);
    if (m == nullptr) platform::Log::error("resetPetInfo: pet " + std::to_string(pet.modelId) + " is not in the pet table");
    const double crit = m ? m->crit : 0;
    pet.speed = pet.baseSpeed;
    pet.howlPct = 1;
    pet.atk_max = pet.baseMaxAtk;
    pet.atk_min = pet.baseMinAtk;
    pet.def = pet.baseDef;
    pet.maxHp = pet.baseHP;
    pet.rec = 3;
    pet.blood = 0;
    pet.bloodO = 0;
    pet.evd = 0;
    pet.crit = crit;
    // Uses the base values, so skills do not change the power. Crit 0.05, HP 200, def 10, speed 5
    // and attacks of 20 and 30 give 5 + 100 + 100 + 0.5 + 300 = 505.5, stored as 505.
    pet.power = static_cast<int>(crit * 100 + pet.baseHP * 0.5 + pet.baseDef * 10 + pet.baseSpeed * 0.1 +
                                 (pet.baseMaxAtk + pet.baseMinAtk) * 0.5 * 12);
}

int GunManager::extPowerWeight(int id) {
    // Power weight of effects 1..25, by id.
    static const int weights[26] = {0, 4, 0, 0, 5, 5, 2, 1, 3, 1, 2, 5, 1, 1, 4, 0, 0, 2, 3, 3, 50, 45, 55, 1, 45, 60};
    // The range test also protects the array access; entry 0 is there so that ids can be used as
    // indexes.
    return (id >= 1 && id <= 25) ? weights[id] : 0;
}

int GunManager::getExtPower(const std::vector<ExtInfo>& extInfoList) {
    double sum = 0;
    for (const ExtInfo& e : extInfoList) sum += e.value * extPowerWeight(e.id);
    // Cut to a whole number once, after adding: two effects of weight 2 and value 1.25 give 5,
    // where cutting each would give 4.
    return static_cast<int>(sum);
}

void GunManager::getCurGunProp(Gun& gun) {
    const ModelGun* m = DataTableManager::gunTable.get(gun.modelId);
    if (m == nullptr) {
        platform::Log::error("getCurGunProp: gun " + std::to_string(gun.modelId) + " is not in the gun table");
        return;
    }
    if (m->isSuper == 1) {
        // Rebuilt from the table on each call; without the clear, repeated calls would pile up the
        // same effects.
        gun.extInfoList->clear();
        for (const ExtInfo& e : parseFixedEffects(m->eft, m->id)) gun.extInfoList->push_back(e);
    }
    gun._maxAtk = 0;
    gun._shotSpd = 0;
    gun._hitRate = 0;
    gun._shotDis = 0;
    // Attacks of 10 and 20, a `shotSpd` of 2 and a `shotDis` of 6 give 630 + 24 = 654. For type 1
    // that times 1.4 is 915.6, stored as 915; type 2 is halved first and ends at 457. The type
    // factors cover the distance part too, but not the effects.
    double p = (gun.minAtk + gun.maxAtk) * gun.shotSpd * 0.7 * 15 + gun.shotDis * 4;
    if (m->type == 2) p *= 0.5;
    if (m->type == 3) p *= 1.1;
    p *= 1.4;
    gun.power = static_cast<int>(p) + getExtPower(*gun.extInfoList);
}
