#pragma once
#include <memory>

#include "platform/GameObject.h"

struct Equip;

namespace platform {
class Animation;
}

/// A timed progress bar of the popups calls `OnGrassOver` on its item when it completes.
class PrograssItem : public platform::Component {
public:
    virtual void OnGrassOver() {}
};

/// A wooden chest of a fight level: a tap opens it once and pays coins, experience, a piece of
/// equipment or diamonds at once; later taps do nothing.
class TreasureBox : public PrograssItem {
public:
    const char* typeName() const override { return "TreasureBox"; }
    void read(const platform::FieldReader& f) override;
    void Start() override;
    const platform::Operations& operations() const override;

    static constexpr int CHEST_TYPE_1_BOSS_MAP = 1;
    static constexpr int CHEST_TYPE_2_TREASURE_MAP = 2;
    static constexpr int CHEST_TYPE_3_RANDOM_WOOD = 3;
    static constexpr int CHEST_TYPE_4_RANDOM_IRON = 4;

    platform::Ref<platform::Animation> ani;
    int chestType = CHEST_TYPE_3_RANDOM_WOOD;
    int boxLevel = 1;
    bool unlocked = false;
    bool isOpen = false;

    /// The tap: opens the chest and pays, once.
    void unlock();
    /// Toggles the lid without a reward.
    void onOpen();
    void OnGrassOver() override;

    /// The first equipment record of slot `div` and rank `rank` in table order, or -1.
    static int getEquipByRank(int div, int rank);
    /// The chest's equipment draw: a created piece, or none when no record matches.
    static std::shared_ptr<Equip> initDropItem();
    /// The coins, experience and diamonds of a chest on enemy level `level` in `edition`.
    static int rewardCoins(int level, int edition);
    static int rewardDiamonds(int level, int edition);

private:
    void playClip(const char* clip);
    void giveReward(int edition);
};
