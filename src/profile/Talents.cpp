/*
 * Works on the one talent list in the saved profile, where each entry holds the points put into
 * that talent. A bonus lookup repairs a short list first, then uses the points as the step into
 * the talent's record.
 */
#include "profile/Talents.h"

#include <numeric>

#include "data/DataTableManager.h"
#include "profile/StoreManager.h"

void Talents::checkPoint() {
    std::vector<int>& list = StoreManager::actorInfo.talentList;
    if (list.size() > 8) return;
    list.assign(TALENT_COUNT, 0);
    // Points in a short list are dropped, so the whole level counts as free again.
    StoreManager::save();
}

int Talents::getFreePoint() {
    const std::vector<int>& list = StoreManager::actorInfo.talentList;
    // Level 12 with 3 and 4 points spent leaves 5.
    return StoreManager::actorInfo.level - std::accumulate(list.begin(), list.end(), 0);
}

float Talents::getTalentValue(int t) {
    checkPoint();
    if (StoreManager::actorInfo.talentList.empty()) return 0;
    return static_cast<float>(Talents::getTalentPoint(t));
}

int Talents::getResetValue() { return StoreManager::actorInfo.level + 10; }

int Talents::getTalentPoint(int t) {
    const std::vector<int>& list = StoreManager::actorInfo.talentList;
    if (t < 0 || t >= static_cast<int>(list.size())) return 0;
    // Records count from 1: talent 0 reads record 1.
    const ModelPoint* record = DataTableManager::pointTable.get(t + 1);
    if (record == nullptr) return 0;
    return bonusAtStep(*record, list[static_cast<size_t>(t)]);
}

int Talents::bonusAtStep(const ModelPoint& record, int step) {
    switch (step) {
        case 1: return record.p1;
        case 2: return record.p2;
        case 3: return record.p3;
        case 4: return record.p4;
        case 5: return record.p5;
        case 6: return record.p6;
        case 7: return record.p7;
        case 8: return record.p8;
        case 9: return record.p9;
        case 10: return record.p10;
        default: return 0;
    }
}
