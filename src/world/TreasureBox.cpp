/*
 * Opens a chest, plays its lid and sound, and pays one random reward into the profile. A tap comes
 * in through unlock, which hands over to OnGrassOver, and that calls giveReward with an edition
 * number that selects the odds and formulas. Amounts of coins and diamonds grow with the current
 * level, while equipment is drawn from the drop ranks of the current or an earlier chapter. The
 * profile is saved once, after the reward has been added.
 */
#include "world/TreasureBox.h"

#include <algorithm>
#include <cmath>

#include "combat/GameActor.h"
#include "combat/GameActorLinks.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "core/EventManager.h"
#include "core/Root.h"
#include "core/SoundNumbers.h"
#include "data/DataTableManager.h"
#include "data/WeightItems.h"
#include "platform/Animation.h"
#include "platform/Resources.h"
#include "profile/ProfileRecords.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"

void TreasureBox::read(const platform::FieldReader& f) {
    chestType = f.getInt("chestType", chestType);
    boxLevel = f.getInt("boxLevel", boxLevel);
}

void TreasureBox::Start() {
    platform::Animation* a = gameObject().getComponent<platform::Animation>();
    // The chest's own animation wins over one on a child. Neither may exist, so clips go through
    // playClip, which ignores a missing animation or clip.
    if (a == nullptr) a = gameObject().getComponentInChildren<platform::Animation>(true);
    ani.reset(a);
    unlocked = false;
}

const platform::Operations& TreasureBox::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"unlock", Ops::call(&TreasureBox::unlock)}, {"onOpen", Ops::call(&TreasureBox::onOpen)}};
    return ops;
}

void TreasureBox::playClip(const char* clip) {
    if (platform::Animation* a = ani.get(); a != nullptr && a->hasClip(clip)) a->play(clip);
}

void TreasureBox::unlock() {
    // The check on `isOpen` sits here; OnGrassOver has none and pays on every call.
    if (isOpen) return;
    playClip("Open");
    isOpen = true;
    OnGrassOver();
}

void TreasureBox::onOpen() {
    isOpen = !isOpen;
    playClip(isOpen ? "Open" : "Close");
}

void TreasureBox::OnGrassOver() {
    playClip("Open");
    links::playSound(SoundNumbers::SOUND_OPEN_BOX, &gameObject());
    unlocked = true;
    isOpen = true;
    // Any game version other than 11 is paid by the rules of edition 10.
    giveReward(DEF::GAME_VERSION == 11 ? 11 : 10);
}

int TreasureBox::rewardCoins(int level, int edition) {
    const double q = edition == 11 ? 1.07 : 1.06;
    // The sum is truncated once, at the end: level 10 in edition 10 gives about 17.9 + 10, and a
    // draw of 4 makes 31.9, paid as 31.
    return static_cast<int>(10 * std::pow(q, level) + 10 + DEF::randomInt(1, 10));
}

int TreasureBox::rewardDiamonds(int level, int edition) {
    const bool later = edition == 11;
    // The lower limit of 2 keeps the upper bound of the draw above its lower bound of 1 on early
    // levels. Level 10 in edition 10 gives 4, level 1 gives 0 and is raised to 2, and level 30 in
    // edition 11 gives 15 and is cut to 9.
    const int k = std::clamp(static_cast<int>(level * (later ? 0.5 : 0.4)), 2, later ? 9 : 8);
    return DEF::randomInt(1, static_cast<float>(k)) + (later ? 3 : 2);
}

void TreasureBox::giveReward(int edition) {
    const int L = SceneManager::curLevel;
    const int a = DEF::randomInt(0, 100);
    ActorInfo& profile = StoreManager::actorInfo;
    const int coinBelow = edition == 11 ? 52 : 50;
    // While `firstDC` is set the reward is diamonds whatever was drawn. Otherwise, in edition 10,
    // draws below 50 pay coins, 50 to 79 experience, 80 to 89 equipment and the rest diamonds;
    // edition 11 moves the first limit to 52.
    if (profile.firstDC) {
        profile.firstDC = false;
        StoreManager::addDiamond(rewardDiamonds(L, edition));
    } else if (a < coinBelow) {
        StoreManager::addCoin(rewardCoins(L, edition));
    } else if (a < 80) {
        // With profile level 1, current level 1 and a draw of 3 this is 5 + 16.5 + 5 + 3 = 29.5,
        // and 29 is added.
        const double exp = std::pow(profile.level, 0.7) * 5 + std::pow(1.1, L) * 15 + 5 + DEF::randomInt(1, 10);
        const bool up = StoreManager::addExpAndShow(std::trunc(exp));
        if (GameActor* actor = Root::actor.get(); up && actor != nullptr && !actor->isDead) actor->onLevelUp();
        EventManager::getInstance().dispatchEvent(EventManager::EVENT_REF_USER_INFO);
    } else if (a < 90) {
        // The draw may come back empty; then nothing is added, but the save and the sound still
        // follow.
        if (std::shared_ptr<Equip> piece = initDropItem()) StoreManager::addEquip(piece);
    } else {
        StoreManager::addDiamond(rewardDiamonds(L, edition));
    }
    // Saving after the branches stores the cleared `firstDC` together with the reward it led to.
    StoreManager::save();
    links::playSound(SoundNumbers::SOUND_SUCCESS, nullptr);
}

int TreasureBox::getEquipByRank(int div, int rank) {
    for (const ModelEquip& e : DataTableManager::equipTable)
        if (e.div == div && e.rank == rank) return e.id;
    return -1;
}

namespace {
/// How many chapters back a chest's piece comes from: 0 (100), 1 (60), 2 (36, chapter 3 on), 3 (20, chapter 4 on).
int chestStepsBack(int chapterId) {
    std::vector<std::pair<int, int>> pool{{0, 100}, {1, 60}};
    // A step is offered only when it still lands on chapter 1 or later: two back needs chapter 3,
    // three back chapter 4. One back is always in the pool, so the caller must pass 2 or more.
    if (chapterId >= 3) pool.push_back({2, 36});
    if (chapterId >= 4) pool.push_back({3, 20});
    return WeightItems::pick(pool);
}

// `r` is a draw from 0 up to 100, and pieces from further back get better odds. A draw of 30 gives
// quality 1 for k = 0, 2 for k = 1 and k = 2, and 3 for k = 3.
int chestQuality(int k, int r) {
    switch (k) {
        case 0: return r < 3 ? 3 : r < 15 ? 2 : 1;
        case 1: return r < 12 ? 3 : r < 50 ? 2 : 1;
        case 2: return r < 3 ? 4 : r < 15 ? 3 : 2;
        default: return r < 15 ? 4 : r < 50 ? 3 : 2;
    }
}
} // namespace

std::shared_ptr<Equip> TreasureBox::initDropItem() {
    DEF::randomInt(0, 100);  // drawn and discarded: keeps the draw sequence of the other drops
    const ModelChapter* current = SceneManager::mc;
    if (current == nullptr) return nullptr;
    const ModelChapter* c = current;
    if (c->id > 1 && DEF::randomInt(0, 100) < 70) {
        if (const ModelChapter* previous = DataTableManager::chapterTable.get(c->id - 1)) c = previous;
    }
    int k = 0;
    const ModelChapter* from = current;
    if (c->id >= 2) {
        // Steps count from `c`, which may already be the previous chapter: from chapter 5 the
        // first roll can lead to 4 and three steps back then reach 1.
        k = chestStepsBack(c->id);
        from = DataTableManager::chapterTable.get(c->id - k);
        if (from == nullptr) from = c;
    }
    const int q = chestQuality(k, DEF::randomInt(0, 100));
    const int ranks[] = {from->drop1, from->drop2, from->drop3, from->drop4, from->drop5, from->drop6, from->drop7};
    std::vector<int> candidates;
    // Position n in the array is the equipment slot and the value the rank wanted there; 0 or less
    // means the chapter offers nothing for that slot. A rank without a record still enters the
    // draw as -1, and drawing it yields no piece.
    for (int n = 1; n <= 7; ++n)
        if (ranks[n - 1] > 0) candidates.push_back(getEquipByRank(n, ranks[n - 1]));
    if (candidates.empty()) return nullptr;
    const int id = candidates[DEF::randomInt(0, static_cast<float>(candidates.size()))];
    if (id < 0) return nullptr;
    return GunManager::createEquip(id, q);
}
