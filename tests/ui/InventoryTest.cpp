/*
 * Checks how StoreManager changes the player's profile and what each change leaves behind on the
 * screens. The fixture starts from a default profile with a bare popup layer and HUD, and counts
 * the user-info events. A typical test sets the profile directly, makes one call, then reads the
 * balance or bag together with saveFlag, the HUD's feed line, the queued reward banners and the
 * last tip. The last two tests turn to the popup layer itself and step it by hand, so that time
 * passes only as they say.
 */
#include "profile/ProfileFixture.h"
#include "ui/PopupManager.h"
#include "combat/GameActor.h"
#include "combat/GunManager.h"
#include "core/EventManager.h"
#include "platform/Device.h"
#include "platform/Time.h"
#include "ui/UIManager.h"

using profile_fixture::ProfileTest;

namespace {

class Inventory : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The profile is static and would carry one test's bag and balance into the next.
        StoreManager::actorInfo = ActorInfo();
        popup = platform::Engine::create("Popups")->addComponent<PopupManager>();
        hud = platform::Engine::create("Hud")->addComponent<UIManager>();
        // Kept as a member because removing the listener takes the same delegate that was added.
        listener = EventDelegate([this](const void*) { ++events; });
        EventManager::getInstance().addEventListener(EventManager::EVENT_REF_USER_INFO, listener);
    }
    void TearDown() override {
        // Removed before the fixture goes: the delegate captures this, and the event manager is a
        // shared instance that outlives the test.
        EventManager::getInstance().removeEventListener(EventManager::EVENT_REF_USER_INFO, listener);
        ProfileTest::TearDown();
    }

    ActorInfo& a() { return StoreManager::actorInfo; }
    // The newest line of the feed sits in the last slot.
    const std::string& lastFeedLine() const { return hud->status.tempTextGot[HudStatus::FEED_LINES - 1]; }
    // Puts a stack straight into the bag, past addItem, so no event, feed line, banner or save
    // request comes from the set-up.
    void give(int id, int num) { a().itemList.push_back(std::make_shared<Item>(id, num)); }

    PopupManager* popup = nullptr;
    UIManager* hud = nullptr;
    EventDelegate listener;
    int events = 0;
};

// Spending nothing returns false like a refused purchase, though it needs no money, so callers
// cannot take false to mean too poor.
TEST_F(Inventory, CoinsAndDiamondsIgnoreNothingAmounts) {
    for (int amount : {0, -5}) {
        StoreManager::addCoin(amount);
        StoreManager::addDiamond(amount);
        EXPECT_FALSE(StoreManager::costCoin(amount));
        EXPECT_FALSE(StoreManager::costDiamond(amount));
    }
    EXPECT_EQ(a().coin, 0);
    EXPECT_EQ(a().diamond, 0);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(StoreManager::saveFlag);
    EXPECT_TRUE(popup->popItemList.empty());
}

TEST_F(Inventory, AddingCurrencyShowsItRaisesTheEventAndAsksForASave) {
    StoreManager::addCoin(30);
    EXPECT_EQ(a().coin, 30);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(StoreManager::saveFlag);
    EXPECT_EQ(lastFeedLine(), "+ 30 " + DEF::getQualityString("coins", 0));
    // Nothing calls update here, so the banners stay queued and can be counted.
    ASSERT_EQ(popup->popItemList.size(), 1u);
    EXPECT_EQ(popup->popItemList[0].mode, PopItem::MODE_COIN);

    StoreManager::addDiamond(1);
    EXPECT_EQ(a().diamond, 1);
    EXPECT_EQ(lastFeedLine(), "+ 1 " + DEF::getQualityString("diamonds", 3)) << "diamonds always show their number";
    EXPECT_EQ(popup->popItemList.back().mode, PopItem::MODE_DIAMOND);
}

TEST_F(Inventory, CoinsStopAtTheCap) {
    // Nine short of the cap, so adding 100 has to be cut to 9.
    a().coin = 199999999 - 9;
    StoreManager::addCoin(100);
    EXPECT_EQ(a().coin, 199999999);
    // The sum of the cap and this amount does not fit an int, so the room left has to be worked
    // out before adding.
    StoreManager::addCoin(2147483647);
    EXPECT_EQ(a().coin, 199999999);
    // Only 47 below the largest int, so of the 1000 diamonds 47 are added.
    a().diamond = 2147483600;
    StoreManager::addDiamond(1000);
    EXPECT_EQ(a().diamond, 2147483647) << "no cap, but no overflow either";
}

TEST_F(Inventory, SpendingMoreThanOwnedIsRefusedWithTheRedTopTip) {
    a().coin = 10;
    a().diamond = 2;
    EXPECT_FALSE(StoreManager::costCoin(11));
    EXPECT_EQ(popup->lastTip, DEF::getRedText("Not enough coins!"));
    EXPECT_FALSE(StoreManager::costDiamond(3));
    EXPECT_EQ(popup->lastTip, DEF::getRedText("Not enough diamonds!"));
    EXPECT_EQ(a().coin, 10);
    EXPECT_EQ(a().diamond, 2);
    // A refusal raises no event, so the single one counted further down comes from the purchase
    // that went through.
    EXPECT_EQ(events, 0);

    EXPECT_TRUE(StoreManager::costCoin(10));
    EXPECT_EQ(a().coin, 0);
    EXPECT_EQ(lastFeedLine(), "\xE2\x88\x92 10 " + DEF::getQualityString("Coin", 0));
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(StoreManager::saveFlag);
}

// Each case sets level and exp afresh. At level 1, 250 points pay for two levels of 100 and leave
// 50 at level 3. At 39 with 90, ten points finish the level and the remaining 490 are cut to 100,
// as level 40 is the last.
TEST_F(Inventory, ExperienceLevelsUpAndStopsAtTheTop) {
    struct Case {
        int level;
        double exp;
        double add;
        bool levelled;
        int wantLevel;
        double wantExp;
    };
    // Every level of the small table needs 100.
    const Case cases[] = {
        {1, 0, 0, false, 1, 0},       // nothing added
        {1, 0, -3, false, 1, 0},
        {1, 20, 50, false, 1, 70},
        {1, 20, 80, true, 2, 0},      // exactly the level's need
        {1, 0, 250, true, 3, 50},     // two levels at once
        {39, 90, 500, true, 40, 100}, // reaches 40, cut to the level-40 need
        {40, 80, 500, false, 40, 100},
        {40, 10, 5, false, 40, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.exp) + " + " + std::to_string(c.add));
        a().level = c.level;
        a().exp = c.exp;
        // Cleared for each case, since showRT is expected to be set just when a level is gained.
        a().showRT = false;
        EXPECT_EQ(StoreManager::addExp(c.add), c.levelled);
        EXPECT_EQ(a().level, c.wantLevel);
        EXPECT_EQ(a().exp, c.wantExp);
        EXPECT_EQ(a().showRT, c.levelled);
    }
    // Neither value may reach the stored experience: exp keeps the 15 of the last case.
    EXPECT_FALSE(StoreManager::addExp(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(StoreManager::addExp(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(a().exp, 15);
    a().level = 39;
    EXPECT_TRUE(StoreManager::canAddExp());
    a().level = 40;
    EXPECT_FALSE(StoreManager::canAddExp());
}

// A pile holds 99 and the surplus is lost: 95 + 10 gives 99, and so does 150 into a new stack. No
// second stack is opened for the rest.
TEST_F(Inventory, ItemsStackUpToTheirPile) {
    give(905, 95);
    StoreManager::addItem(905, 10);
    EXPECT_EQ(StoreManager::ownItemNum(905), 99);
    StoreManager::addItem(111, 150);
    EXPECT_EQ(StoreManager::ownItemNum(111), 99);
    EXPECT_EQ(a().itemList.size(), 2u);
    StoreManager::addItem(111, 1);
    EXPECT_EQ(a().itemList.size(), 2u) << "one stack per id";
    EXPECT_TRUE(hud->panels.redBagBag);
    EXPECT_TRUE(StoreManager::saveFlag);
    EXPECT_EQ(lastFeedLine(), "+ " + DEF::getQualityString("Iron", 1));

    // Cleared by hand, so that a marker set by the next call would show.
    hud->panels.redBagBag = false;
    StoreManager::addItem(101, 5, 1);
    EXPECT_FALSE(hud->panels.redBagBag) << "another bag than the item bag: no marker";
    StoreManager::addItem(424242, 1);
    EXPECT_FALSE(StoreManager::ownItemID(424242)) << "an unknown item never enters the bag";
    StoreManager::addItem(905, 0);
    EXPECT_EQ(StoreManager::ownItemNum(905), 99);
}

TEST_F(Inventory, CurrencyItemsChangeTheCurrencyAndMakeNoStack) {
    StoreManager::addItem(3, 50);
    EXPECT_EQ(a().coin, 50);
    StoreManager::addItem(1, 4);
    EXPECT_EQ(a().diamond, 4);
    // Zero experience still counts as 1, whereas zero of an ordinary item adds nothing.
    StoreManager::addItem(2, 0);
    EXPECT_EQ(a().exp, 1) << "experience is at least 1";
    EXPECT_TRUE(a().itemList.empty());
    ASSERT_EQ(popup->popItemList.size(), 3u);
    EXPECT_EQ(popup->popItemList[2].mode, PopItem::MODE_EXP);
    EXPECT_EQ(popup->popItemList[2].num, 1);
}

// Currencies are reported by their item id like any other stack, although they never enter the
// bag.
TEST_F(Inventory, EveryStackOfAListIsReportedInOrder) {
    StoreManager::addItem(std::vector<Item>{Item(905, 1), Item(3, 10), Item(111, 2)});
    EXPECT_EQ(platform::localAnalytics().sent(),
              (std::vector<std::string>{"gotItem_905", "gotItem_3", "gotItem_111"}));
    // The record keeps growing, so it is emptied to leave only the spending reports.
    platform::localAnalytics().clearSent();
    EXPECT_TRUE(StoreManager::costItem(std::vector<Item>{Item(905, 1), Item(111, 1)}));
    EXPECT_EQ(platform::localAnalytics().sent(), (std::vector<std::string>{"useItem_905", "useItem_111"}));
}

TEST_F(Inventory, SpendingItemsIsAllOrNothing) {
    give(905, 1);
    give(111, 3);
    EXPECT_TRUE(StoreManager::costItem(905, 1));
    EXPECT_FALSE(StoreManager::ownItemID(905)) << "an empty stack leaves the bag";
    EXPECT_EQ(lastFeedLine(), "\xE2\x88\x92 1 " + DEF::getQualityString("Stone of life", 2));

    struct Case {
        const char* name;
        std::vector<Item> list;
    };
    // Each list must leave the three of item 111 untouched. The first would lose one if stacks
    // were taken before the whole list was checked. In the last, either entry fits alone, but
    // together they ask for 4 of 3, so equal ids have to be added up.
    const Case refused[] = {
        {"not owned", {Item(111, 1), Item(905, 1)}},
        {"too few", {Item(111, 4)}},
        {"the same id twice, more than the stack", {Item(111, 2), Item(111, 2)}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Without this the tip of an earlier refusal could satisfy the check below.
        popup->lastTip.clear();
        EXPECT_FALSE(StoreManager::ownAndCostItem(c.list));
        EXPECT_EQ(StoreManager::ownItemNum(111), 3);
        EXPECT_NE(popup->lastTip.find("Not enough <color="), std::string::npos) << popup->lastTip;
    }
    EXPECT_TRUE(StoreManager::ownAndCostItem({Item(111, 2), Item(111, 1)}));
    EXPECT_FALSE(StoreManager::ownItemID(111));
}

TEST_F(Inventory, TheFirstPetFightsAndTheSecondDoesNot) {
    // The first pet goes into the fight by itself, with its health filled to maxHp.
    auto first = std::make_shared<Pet>(2);
    first->maxHp = 80;
    StoreManager::addPet(first);
    EXPECT_TRUE(first->onFight);
    EXPECT_EQ(first->hp, 80);
    EXPECT_TRUE(hud->pet.petUIShown);
    EXPECT_TRUE(hud->panels.redPetBag);
    auto second = std::make_shared<Pet>(3);
    StoreManager::addPet(second);
    EXPECT_FALSE(second->onFight);
    EXPECT_EQ(StoreManager::getFightPet(), first);
    EXPECT_TRUE(StoreManager::hadPet(3));
    EXPECT_FALSE(StoreManager::hadPet(4));

    StoreManager::saveFlag = false;
    // Sending one pet out calls the other back, so no two fight at once.
    StoreManager::setPetFight(second, true);
    EXPECT_FALSE(first->onFight);
    EXPECT_EQ(StoreManager::getFightPet(), second);
    EXPECT_TRUE(StoreManager::saveFlag);
    // Calling back the fighting pet sends no other in its place, so getFightPet may return null.
    StoreManager::setPetFight(second, false);
    EXPECT_EQ(StoreManager::getFightPet(), nullptr);
}

TEST_F(Inventory, GunsAndEquipmentJoinTheirBagsWithoutASizeTest) {
    auto gun = std::make_shared<Gun>(201);
    gun->quality = 3;
    StoreManager::addGun(gun);
    EXPECT_EQ(a().gunList.back(), gun);
    EXPECT_TRUE(hud->panels.redGunBag);
    EXPECT_EQ(lastFeedLine(), "+ " + DEF::getQualityString("Rifle", 3));
    EXPECT_EQ(popup->popItemList.back().mode, PopItem::MODE_GUN);

    StoreManager::saveFlag = false;
    // Leaves one slot free. The final count of 49, one over the limit, puts the limit at 48, so 47
    // pieces go in here.
    for (int i = 0; i < DEF::MAX_EQUIP_BAG_SIZE - 1; ++i) StoreManager::addEquip(std::make_shared<Equip>(1));
    EXPECT_TRUE(StoreManager::saveFlag) << "a new piece is saved with the profile";
    EXPECT_TRUE(hud->panels.redArtBag);
    // True means that a piece still fits, and false that the bag is full, the reverse of what the
    // name suggests.
    EXPECT_TRUE(StoreManager::checkEquipBagFull());
    EXPECT_TRUE(popup->canAddEquip());
    StoreManager::addEquip(std::make_shared<Equip>(2));
    popup->lastTip.clear();
    EXPECT_FALSE(StoreManager::checkEquipBagFull());
    EXPECT_EQ(popup->lastTip, "The bag is full.");
    popup->lastTip.clear();
    EXPECT_FALSE(popup->canAddEquip());
    EXPECT_EQ(popup->lastTip, "The bag is full.");
    // Callers have to ask for room before they add, since addEquip goes past the limit without a
    // word.
    StoreManager::addEquip(std::make_shared<Equip>(2));
    EXPECT_EQ(a().equipList.size(), 49u) << "the add itself does not test";
}

TEST_F(Inventory, TheBagChecksOfThePopupLayer) {
    // Filled directly rather than through addGun and addPet, so no banner or feed line is made.
    // One slot stays free in each bag, and the checks must pass without showing a tip.
    for (int i = 0; i < DEF::MAX_GUN_BAG_SIZE - 1; ++i) a().gunList.push_back(std::make_shared<Gun>(101));
    for (int i = 0; i < DEF::MAX_PET_BAG_SIZE - 1; ++i) a().petList.push_back(std::make_shared<Pet>(2));
    EXPECT_TRUE(popup->canAddGun());
    EXPECT_TRUE(popup->canAddPet());
    EXPECT_EQ(popup->lastTip, "");
    a().gunList.push_back(std::make_shared<Gun>(101));
    a().petList.push_back(std::make_shared<Pet>(2));
    EXPECT_FALSE(popup->canAddGun());
    EXPECT_FALSE(popup->canAddPet());
    EXPECT_EQ(popup->lastTip, "The bag is full.");
}

TEST_F(Inventory, HealthOfThePlayerStaysWithinItsBounds) {
    StoreManager::addHp(10);  // no player: nothing to heal
    GameActor* actor = platform::Engine::create("Player")->addComponent<GameActor>();
    Root::actor.reset(actor);
    actor->maxHp = 100;
    actor->hp = 95;
    StoreManager::addHp(10);
    EXPECT_EQ(actor->hp, 100);
    StoreManager::remHp(30);
    EXPECT_EQ(actor->hp, 70);
    StoreManager::remHp(500);
    EXPECT_EQ(actor->hp, 0);
    // NaN compares false with every number, so a plain test for zero or less would let it through
    // to the health.
    for (float nothing : {0.0f, -4.0f, std::numeric_limits<float>::quiet_NaN()}) {
        StoreManager::addHp(nothing);
        StoreManager::remHp(nothing);
    }
    EXPECT_EQ(actor->hp, 0);
    EXPECT_EQ(hud->status.txtHp, "0/100");
}

// The reward display: three things gained in one step come one after another, each entering from
// the right, holding near the centre and leaving to the left.
TEST_F(Inventory, RewardBannersShowOneAtATimeInTheOrderGained) {
    // The width sets the path of the banners: they start 100 beyond the right edge at 1100, rest
    // near 500 and end beyond -100 on the left.
    platform::Device::setScreenSize(1000, 600);
    StoreManager::addItem(std::vector<Item>{Item(111, 1), Item(2, 5), Item(3, 7)});
    ASSERT_EQ(popup->popItemList.size(), 3u);
    std::vector<int> shownModes;
    std::vector<std::string> icons;
    int steps = 0;
    // The step limit turns a banner that never leaves into a failed check instead of an endless
    // loop.
    while ((popup->curPopItem || !popup->popItemList.empty()) && steps < 1000) {
        const bool had = popup->curPopItem.has_value();
        popup->update();
        ++steps;
        // An entry was just taken from the queue. It becomes visible only in the next update, so
        // that one is run here to read its starting place and picture.
        if (!had && popup->curPopItem) {
            EXPECT_FALSE(popup->popItemShown) << "taking an entry is a step of its own";
            popup->update();
            ++steps;
            EXPECT_EQ(popup->popItemX, 1100) << "enters from the right";
            shownModes.push_back(popup->curPopItem->mode);
            icons.push_back(popup->popItemIcon);
        }
        // Picks out one moment of the hold; the test on popItemX leaves out banners already well
        // to the left.
        if (popup->popState == 2 && popup->popDelay == 91 && popup->popItemX > 400) {
            EXPECT_NEAR(popup->popItemX, 500, 20) << "holds near the centre";
        }
    }
    EXPECT_EQ(shownModes, (std::vector<int>{PopItem::MODE_ITEM, PopItem::MODE_EXP, PopItem::MODE_COIN}));
    // The number in an item's picture comes from its table row, not its id: item 111 shows picture
    // 41.
    EXPECT_EQ(icons, (std::vector<std::string>{"image/icon/item/41", "image/icon/rewardIcon/exp",
                                               "image/icon/rewardIcon/coin"}));
    EXPECT_FALSE(popup->popItemShown);
    // Three banners of more than 92 steps each, 276 in all, which could not be reached if they ran
    // side by side.
    EXPECT_GT(steps, 3 * 92);
    EXPECT_LT(popup->popItemX, -100);

    // Queued directly, id 2 shows a different picture from the experience one that addItem gave it
    // above.
    popup->addPopitem(Item(2, 3));
    popup->update();
    popup->update();
    EXPECT_EQ(popup->popItemIcon, "image/icon/rewardIcon/bloodGem");
    popup->addPopBullet(1, 30);
    EXPECT_EQ(popup->popItemList.back().id, 101);
}

TEST_F(Inventory, TipsHideAfterFourSeconds) {
    popup->showTips("first");
    // Each step counts as 0.02 s, so 150 steps are 3 s, still within the first tip's time. The
    // second tip starts the clock again: 200 steps make exactly 4 s and it still shows, and 5 more
    // take it past the end.
    platform::Time::deltaTime = 0.02f;
    for (int i = 0; i < 150; ++i) popup->FixedUpdate();
    EXPECT_TRUE(popup->tipsTop.shown);
    popup->showRedTips("second");
    EXPECT_EQ(popup->tipsTop.msgTxt, DEF::getRedText("second"));
    for (int i = 0; i < 200; ++i) popup->FixedUpdate();
    EXPECT_TRUE(popup->tipsTop.shown) << "a new tip is shown a full 4 s again";
    for (int i = 0; i < 5; ++i) popup->FixedUpdate();
    EXPECT_FALSE(popup->tipsTop.shown);
    EXPECT_TRUE(platform::Log::sawLine("tip: first"));
}

} // namespace
