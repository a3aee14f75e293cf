// Loot on the floor and the wooden chest: what a walk over a pick-up adds to the profile, what a
// full bag leaves lying, and a chest that pays once.
#include <algorithm>

#include "FightFixture.h"
#include "combat/ActorPorts.h"
#include "core/SoundNumbers.h"
#include "combat/GunManager.h"
#include "input/MouseControl.h"
#include "platform/Input.h"
#include "profile/ProfileNotices.h"
#include "world/DropedItem.h"
#include "world/TreasureBox.h"

using namespace fight_test;
using platform::Engine;

namespace {

// Puts a recorder in place of the sound port, so tests can count the sounds that drops and chests
// ask for. It is put in after the base SetUp, so sounds from the setup are not counted.
class DropsTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        ActorPorts::get().sound.play = [this](int id, platform::GameObject*) { sounds.push_back(id); };
    }
    void TearDown() override {
        // The callback holds `this`, so it must go before the fixture does, or a later sound would
        // write into a destroyed vector.
        ActorPorts::get().sound.play = nullptr;
        FightFixture::TearDown();
    }
    /// How many times sound `id` went out to the sound manager.
    int played(int id) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), id)); }
    std::vector<int> sounds;
    /// A coin pile made as a dying enemy makes it, lying at `at`.
    DropedItem* pileAt(glm::vec3 at, int coins) {
        platform::GameObject* o = platform::Resources::instantiate("Prefabs/item/3");
        EXPECT_NE(o, nullptr);
        o->transform().setPosition(at);
        DropedItem* d = o->getComponent<DropedItem>();
        // Gives the pile its content; until a setter like this has run, a drop cannot be picked
        // up.
        d->setCoin(coins);
        return d;
    }
    void standAt(glm::vec3 p) { actor->transform().setPosition(p); }
    /// Whether the drop is still in the world (a removal lands at the end of the step).
    static bool alive(const platform::Ref<DropedItem>& d) { return static_cast<bool>(d); }
};

TEST_F(DropsTest, TakenWithinTwoInHeightAndTwoAndAHalfAcross) {
    struct Case {
        glm::vec3 drop, player;
        bool taken;
    };
    // Both limits are checked just inside and at or past the edge. Height 2.0 is already out, so
    // that limit is exclusive. In the last case each axis is only 1.8, but the diagonal is what
    // counts: the root of 6.48 is about 2.55, over the 2.5 allowed.
    const Case cases[] = {
        {{0, 1.9f, 0}, {0, 0, 0}, true},   {{0, -1.9f, 0}, {0, 0, 0}, true},
        {{0, 2.0f, 0}, {0, 0, 0}, false},  {{2.4f, 0, 0}, {0, 0, 0}, true},
        {{1.8f, 0, 1.8f}, {0, 0, 0}, false},  // 2.55 across
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropedItem::withinReach(c.drop, c.player, 2.5f), c.taken) << c.drop.x << "," << c.drop.y << "," << c.drop.z;
}

TEST_F(DropsTest, WalkingOverACoinPileAddsItsCoinsAndTheBonus) {
    actor->m_add_coins = 3;
    const int before = StoreManager::actorInfo.coin;
    // Held through a Ref because the pick-up destroys the object: the Ref then tests false, where
    // a raw pointer would dangle.
    const platform::Ref<DropedItem> pile(pileAt({0, 0, 6}, 10));
    steps(5);
    EXPECT_EQ(StoreManager::actorInfo.coin, before);  // too far
    EXPECT_TRUE(alive(pile));
    // One unit from the pile and 0.9 in height, inside both limits. The pile's 10 and the player's
    // bonus of 3 make the 13 below.
    standAt({0, 0.9f, 5});
    steps(2);
    EXPECT_EQ(StoreManager::actorInfo.coin, before + 13);
    EXPECT_TRUE(StoreManager::saveFlag);
    EXPECT_FALSE(alive(pile));
    steps(5);
    EXPECT_EQ(StoreManager::actorInfo.coin, before + 13);  // taken once
    EXPECT_EQ(played(SoundNumbers::SOUND_SUCCESS), 1);
}

TEST_F(DropsTest, APileWithoutContentIsNotTakenYet) {
    // Built without pileAt, so setCoin never runs. The drop stays uninitialised and stepping near
    // it changes nothing.
    platform::GameObject* o = platform::Resources::instantiate("Prefabs/item/3");
    o->transform().setPosition({0, 0, 1});
    const int before = StoreManager::actorInfo.coin;
    steps(3);
    EXPECT_EQ(StoreManager::actorInfo.coin, before);
    EXPECT_FALSE(o->getComponent<DropedItem>()->inited);
}

TEST_F(DropsTest, AFullBagLeavesTheDropAndSaysSo) {
    int tips = 0;
    // Captures a local by reference, so the callback has to be cleared before this test returns.
    ProfileNotices::get().tip = [&](const std::string&) { ++tips; };
    // The slots all share one Equip, which is enough here because only the size of the bag
    // decides.
    StoreManager::actorInfo.equipList.assign(DEF::MAX_EQUIP_BAG_SIZE, std::make_shared<Equip>());
    platform::GameObject* o = platform::Resources::instantiate("Prefabs/item/0");
    o->transform().setPosition({0, 0, 1});
    const platform::Ref<DropedItem> piece(o->getComponent<DropedItem>());
    piece->setEquip(std::make_shared<Equip>());
    steps(3);
    EXPECT_TRUE(alive(piece));
    EXPECT_EQ(StoreManager::actorInfo.equipList.size(), static_cast<size_t>(DEF::MAX_EQUIP_BAG_SIZE));
    EXPECT_GE(tips, 1);
    EXPECT_EQ(played(SoundNumbers::SOUND_SUCCESS), 0) << "nothing taken, nothing heard";
    // One free slot is enough: the same piece, still lying there, is taken on a later step and the
    // bag is full again.
    StoreManager::actorInfo.equipList.pop_back();
    steps(2);
    EXPECT_FALSE(alive(piece));
    EXPECT_EQ(played(SoundNumbers::SOUND_SUCCESS), 1);
    EXPECT_EQ(StoreManager::actorInfo.equipList.size(), static_cast<size_t>(DEF::MAX_EQUIP_BAG_SIZE));

    // A gun on a full gun bag: the tip every step while the player stands on it.
    StoreManager::actorInfo.gunList.assign(DEF::MAX_GUN_BAG_SIZE, std::make_shared<Gun>());
    platform::GameObject* g = Engine::create("GunDrop");
    g->transform().setPosition({0, 0, 1});
    const platform::Ref<DropedItem> gun(g->addComponent<DropedItem>());
    gun->setGun(std::make_shared<Gun>());
    // Counting afresh, so that four steps must give exactly four tips.
    tips = 0;
    steps(4);
    EXPECT_EQ(tips, 4);
    EXPECT_TRUE(alive(gun));
    // Guns are announced with their own sound, not the SOUND_SUCCESS used for coins and equipment.
    EXPECT_EQ(played(SoundNumbers::SOUND_PICK_UP), 0);
    StoreManager::actorInfo.gunList.pop_back();
    steps(2);
    EXPECT_FALSE(alive(gun));
    EXPECT_EQ(played(SoundNumbers::SOUND_PICK_UP), 1);
    ProfileNotices::get().tip = nullptr;
}

TEST_F(DropsTest, TheFirstChestGivesThreeDiamondsThenASecondTapPaysNothing) {
    SceneManager::curLevel = 1;
    DEF::GAME_VERSION = 10;
    // Marks the first chest as still to come. It pays diamonds only, and paying clears the flag.
    StoreManager::actorInfo.firstDC = true;
    platform::GameObject* chest = platform::Resources::instantiate("Prefabs/item/chest_wood");
    ASSERT_NE(chest, nullptr);
    chest->transform().setPosition({0, 0, 1.5f});
    steps(1);
    // A full copy, so the amounts compared below do not move with the live profile.
    const ActorInfo before = StoreManager::actorInfo;
    auto* box = chest->getComponent<TreasureBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(chest->invoke("unlock"));
    EXPECT_TRUE(box->isOpen);
    EXPECT_EQ(played(SoundNumbers::SOUND_OPEN_BOX), 1);
    EXPECT_EQ(played(SoundNumbers::SOUND_SUCCESS), 1);
    EXPECT_EQ(StoreManager::actorInfo.diamond, before.diamond + 3);
    EXPECT_EQ(StoreManager::actorInfo.coin, before.coin);
    EXPECT_FALSE(StoreManager::actorInfo.firstDC);
    const ActorInfo paid = StoreManager::actorInfo;
    // The box is already open. The amounts are compared with the copy taken after the first
    // payment, so any second reward would show.
    chest->invoke("unlock");
    EXPECT_EQ(StoreManager::actorInfo.diamond, paid.diamond);
    EXPECT_EQ(StoreManager::actorInfo.coin, paid.coin);
    EXPECT_EQ(StoreManager::actorInfo.exp, paid.exp);
    EXPECT_EQ(StoreManager::actorInfo.equipList.size(), paid.equipList.size());
    EXPECT_EQ(played(SoundNumbers::SOUND_OPEN_BOX), 1) << "a second tap is silent too";
}

TEST_F(DropsTest, ChestRewardsFollowTheLevel) {
    // Edition 10 diamonds: k = L * 0.4 clamped to 2..8, then 1..k-1 plus 2.
    platform::Random::seed(3);
    // The seed makes each run draw the same numbers, so a range check cannot pass once and fail
    // the next time.
    for (int i = 0; i < 50; ++i) {
        const int d = TreasureBox::rewardDiamonds(1, 10);
        // Level 1 gives 0.4, raised to 2, so the draw is from 1 to 1 and the result is 3 whatever
        // the seed.
        EXPECT_EQ(d, 3);
        // Level 40 gives 16, clamped to 8. Edition 10 would then pay 3 to 9; edition 11 has its
        // own range, 4 to 11.
        const int deep = TreasureBox::rewardDiamonds(40, 11);
        EXPECT_GE(deep, 4);
        EXPECT_LE(deep, 11);
        const int coins = TreasureBox::rewardCoins(0, 10);
        EXPECT_GE(coins, 21);
        EXPECT_LE(coins, 29);
    }
    // Chapter 1 always gives a piece of chapter 1's drop, quality 1 to 3.
    auto e = std::make_unique<ModelEquip>();
    e->id = 500;
    e->div = 1;
    e->rank = 1;
    // The table takes ownership and leaves `e` empty, so the fields have to be filled in before
    // this call.
    DataTableManager::equipTable.add(500, std::move(e));
    for (int i = 0; i < 40; ++i) {
        std::shared_ptr<Equip> piece = TreasureBox::initDropItem();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->id, 500);
        EXPECT_GE(piece->qlt, 1);
        EXPECT_LE(piece->qlt, 3);
    }
}

TEST_F(DropsTest, AClickOnAChestOpensItAndPaysOnce) {
    SceneManager::curLevel = 1;
    // Leaves out the fixed first-chest reward, so what this chest pays may vary and the test only
    // asks that something changed.
    StoreManager::actorInfo.firstDC = false;
    platform::GameObject* chest = platform::Resources::instantiate("Prefabs/item/chest_wood");
    ASSERT_NE(chest, nullptr);
    // On a ledge at eye height straight ahead: the view's own angles hold the camera level.
    chest->transform().setPosition({0, 1.3f, 2.5f});
    // This component turns the mouse input into a tap on the chest; the test never calls unlock
    // itself.
    Root::mainCamera->gameObject().addComponent<MouseControl>();
    steps(1);
    // Press and release each get their own step. Without the step after the release, the second
    // click would look like a button still held down.
    const auto click = [] {
        platform::Input::setMousePresent(true);
        platform::Input::setMousePosition({640, 360});
        platform::Input::setMouseButton(0, true);
        steps(1);
        platform::Input::setMouseButton(0, false);
        steps(1);
    };
    // Gathers each kind of reward, so a change in any one of them makes the tuples differ. Level
    // stands beside exp because gained experience may be turned into a level.
    const auto wealth = [] {
        const ActorInfo& a = StoreManager::actorInfo;
        return std::make_tuple(a.coin, a.diamond, a.level, a.exp, a.equipList.size());
    };
    const auto before = wealth();
    click();
    EXPECT_TRUE(chest->getComponent<TreasureBox>()->isOpen);
    const auto paid = wealth();
    EXPECT_NE(paid, before);
    EXPECT_TRUE(StoreManager::saveFlag);
    click();
    EXPECT_EQ(wealth(), paid);
}

} // namespace
