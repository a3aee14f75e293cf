// The rules of the gun, pet and equipment panels that hold without a screen: prices, the shops'
// rolls and timer, list orders, texts and the pet's revive wait.
#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "ui/EffectTexts.h"
#include "ui/EquipPanelView.h"
#include "ui/GunBagView.h"
#include "ui/PetBagView.h"
#include "ui/PetCard.h"
#include "ui/ShopOffers.h"

namespace {

using GearRules = testing_support::TablesAndNewProfile;

// The price is changed in the table's own row for id 101, which the piece refers to by its id, so
// the row is filled in before the piece is made. The level here is the record's, while the quality
// belongs to the piece.
TEST_F(GearRules, APiecesSellValueGrowsWithQualityAndLevel) {
    ModelEquip* record = DataTableManager::equipTable.get(101);
    ASSERT_NE(record, nullptr);
    struct Case {
        int quality, price, level, coins;
    };
    // A price of 100 brings 332 coins at quality 4 and level 3, but 48 at quality 0 and level 0.
    // Without a price the value is 0, even at level 5.
    const Case cases[] = {{4, 100, 3, 332}, {0, 100, 0, 48}, {2, 50, 1, 71}, {3, 10, 0, 19}, {1, 0, 5, 0}};
    for (const Case& c : cases) {
        record->price = c.price;
        record->level = c.level;
        Equip piece(101);
        piece.qlt = c.quality;
        EXPECT_EQ(EquipPanelView::getSellValue(piece), c.coins) << "quality " << c.quality << " price " << c.price;
    }
}

TEST_F(GearRules, TheShopRollsQualityAndPriceByItsThresholds) {
    struct Case {
        int b;
        bool gems;
        int quality;
        float factor;
    };
    // The values sit on both sides of each threshold. With coins the quality steps up at 300, 900
    // and 970; with gems at 300, 830 and 980, one quality higher from the start. So 299 gives
    // quality 0 for coins and 1 for gems, and only gems reach 4.
    const Case cases[] = {{0, false, 0, 0.5f},   {299, false, 0, 0.5f}, {300, false, 1, 0.8f}, {899, false, 1, 0.8f},
                          {900, false, 2, 1.0f}, {969, false, 2, 1.0f}, {970, false, 3, 1.8f}, {999, false, 3, 1.8f},
                          {299, true, 1, 0.8f},  {300, true, 2, 1.0f},  {829, true, 2, 1.0f},  {830, true, 3, 1.8f},
                          {979, true, 3, 1.8f},  {980, true, 4, 3.0f}};
    for (const Case& c : cases) {
        const ShopOffers::Roll r = ShopOffers::rollFor(c.b, 1.0f, c.gems);
        EXPECT_EQ(r.quality, c.quality) << "b " << c.b << (c.gems ? " diamond roll" : "");
        EXPECT_FLOAT_EQ(r.factor, c.factor) << "b " << c.b;
    }
    // Only rows of the shop's own kind and the profile's chapter are on offer.
    StoreManager::actorInfo.chapterID = 1;
    for (const ModelGunShop* row : ShopOffers::rowsOnOffer(ShopOffers::DIV_PET)) {
        EXPECT_EQ(row->div, ShopOffers::DIV_PET);
        // Both ends of a row's chapter range count, so a row from 1 to 1 is on offer in chapter 1.
        EXPECT_LE(row->chapterMin, 1);
        EXPECT_GE(row->chapterMax, 1);
    }
}

TEST_F(GearRules, TheFreeRenewalClockReadsMinutesAndTwoDigitSeconds) {
    // 125 = 2 * 60 + 5. The seconds are padded to two digits and the minutes are not.
    EXPECT_EQ(ShopOffers::clock(125), "2:05");
    EXPECT_EQ(ShopOffers::clock(180), "3:00");
    EXPECT_EQ(ShopOffers::clock(59), "0:59");
    EXPECT_EQ(ShopOffers::clock(10), "0:10");
    EXPECT_EQ(ShopOffers::clock(9), "0:09");
    // The stored time counts up towards the maximum, and reaching it exactly is enough for the
    // renewal.
    StoreManager::actorInfo.shopFreeTime = DEF::MAX_FREE_SHOP_TIME - 0.01;
    EXPECT_FALSE(ShopOffers::freeRenewalDue());
    StoreManager::actorInfo.shopFreeTime = DEF::MAX_FREE_SHOP_TIME;
    EXPECT_TRUE(ShopOffers::freeRenewalDue());
}

// The shops' renewal label: a red clock while the free renewal waits, then "Free" in gold in the
// player's language.
TEST_F(GearRules, TheFreeRenewalLabelIsAClockThenFreeInThePlayersLanguage) {
    platform::GameObject owner("FreeTime");
    auto* label = owner.addComponent<platform::Text>();
    // The label shows what is left and not what has passed: 65 seconds short of the maximum reads
    // 1:05.
    StoreManager::actorInfo.shopFreeTime = DEF::MAX_FREE_SHOP_TIME - 65;
    ShopOffers::showFreeTime(label, nullptr);
    EXPECT_EQ(label->text, "1:05");
    EXPECT_EQ(label->color, DEF::COLOR_RED);
    StoreManager::actorInfo.shopFreeTime = DEF::MAX_FREE_SHOP_TIME;
    const std::pair<const char*, const char*> languages[] = {{"en", "Free"}, {"ru", "Бесплатно"}, {"zh", "免费"}};
    for (const auto& [code, expected] : languages) {
        platform::Device::setLanguageCode(code);
        ShopOffers::showFreeTime(label, nullptr);
        EXPECT_EQ(label->text, expected) << code;
        EXPECT_EQ(label->color, DEF::COLOR_GOLD) << code;
    }
    // The language is a setting of the whole device, so it is put back for the tests that follow.
    platform::Device::setLanguageCode("en");
}

TEST_F(GearRules, ListsPutTheEquippedOrFightingFirstThenFallingPower) {
    auto gun = [](int power, bool equipped) {
        auto g = std::make_shared<Gun>(101);
        g->power = power;
        g->isEquip = equipped;
        return g;
    };
    // The equipped gun has the lowest power, so its first place can come only from the flag: 5, 9,
    // 1, 7 becomes 1, 9, 7, 5.
    std::vector<std::shared_ptr<Gun>> guns = {gun(5, false), gun(9, false), gun(1, true), gun(7, false)};
    GunBagView::sortGuns(guns);
    std::vector<int> order;
    for (const auto& g : guns) order.push_back(g->power);
    EXPECT_EQ(order, (std::vector<int>{1, 9, 7, 5}));

    auto pet = [](int power, bool fighting) {
        auto p = std::make_shared<Pet>(1);
        p->power = power;
        p->onFight = fighting;
        return p;
    };
    std::vector<std::shared_ptr<Pet>> pets = {pet(3, false), pet(2, true), pet(8, false)};
    // The second argument decides whether the fighting pet goes first. With it the order by power
    // is 2, 8, 3; without it the flag is ignored and 8 leads.
    PetCard::sortPets(pets, true);
    EXPECT_EQ(pets[0]->power, 2);
    EXPECT_EQ(pets[1]->power, 8);
    PetCard::sortPets(pets, false);  // the shop has no fighting pet
    EXPECT_EQ(pets[0]->power, 8);

    // Equipment: slots ascending (the record's div), within a slot power descending.
    auto piece = [](int id, int power) {
        auto e = std::make_shared<Equip>(id);
        e->power = power;
        return e;
    };
    // Ids 101 and 102 share one slot, 301 and 302 another. The strongest piece, 302 with power 9,
    // still comes after both pieces of the lower slot, since power only orders pieces within a
    // slot.
    std::vector<std::shared_ptr<Equip>> bag = {piece(301, 4), piece(101, 1), piece(302, 9), piece(102, 6)};
    EquipPanelView::sortEquip(bag);
    std::vector<int> ids;
    for (const auto& e : bag) ids.push_back(e->id);
    EXPECT_EQ(ids, (std::vector<int>{102, 101, 302, 301}));
}

TEST_F(GearRules, EquipmentTextsListPositiveStatsAndKnownEffects) {
    Equip piece(101);
    piece.atk = 5.25;
    piece.def = 3;
    piece.hp = 10.9;
    const std::string info = EquipPanelView::getEquipInfo(piece);
    // The attack keeps one decimal and a percent sign, while health loses its fraction: 10.9 reads
    // +10, not +11. Stats left unset get no line. The labels come from the game's own text table,
    // so the test does not depend on their wording.
    EXPECT_EQ(info, DEF::getLLStr(1095) + "+5.2%\n" + DEF::getLLStr(1073) + "+3\n" + DEF::getLLStr(1077) + "+10\n");
    // An unknown effect has no line, a counted one is at least 1, the last line break goes.
    const std::vector<ExtInfo> effects = {{1, 2.5}, {999, 4}, {20, 0.3}, {16, 0}};
    // Effect 999 is unknown and skipped, 0.3 of effect 20 is raised to +1, and effect 16 is a
    // label without a number.
    EXPECT_EQ(EquipPanelView::getEquipExtInfo(effects),
              DEF::getLLStr(1092) + "+2.5%\n" + DEF::getLLStr(1227) + "+1\n" + DEF::getLLStr(1107));
    EXPECT_EQ(EquipPanelView::getEquipExtInfo({}), "");
    EXPECT_EQ(EffectTexts::lines(effects).back(), '\n');  // the guns keep theirs
}

TEST_F(GearRules, APetRevivesAfterItsLevelPlusFiveSecondsAtMostThirty) {
    Pet young(1);
    young.level = 1;
    young.dead = true;
    young.maxHp = 80;
    young.hp = 0;
    young.onPosion = true;
    young.deadTime = Root::GetTimeStamp() - 2;
    // The wait is level + 5 seconds, here 1 + 5 = 6, less the time since the stamp.
    EXPECT_EQ(PetBagView::getReliveCD(young), 4);  // 6 s, 2 gone
    EXPECT_FALSE(PetBagView::reviveWhenDue(young));
    // Copied while young is still dead, so only the level and the stamp differ.
    Pet old = young;
    old.level = 33;
    old.deadTime = Root::GetTimeStamp();
    // 33 + 5 would be 38 seconds; the limit makes it 30.
    EXPECT_EQ(PetBagView::getReliveCD(old), 30);
    // Counted from the stamp, the wait runs on while no bag is open.
    young.deadTime = Root::GetTimeStamp() - 6;
    // Exactly the full 6 seconds have passed, which is enough. Reviving also fills the health up
    // to maxHp and clears the poison flag.
    EXPECT_TRUE(PetBagView::reviveWhenDue(young));
    EXPECT_FALSE(young.dead);
    EXPECT_FALSE(young.onPosion);
    EXPECT_EQ(young.hp, 80);
}

TEST_F(GearRules, ThePetsSpeedLineIsATenthHigherForEveryGenderButOne) {
    // Cuts the speed line out of the full text, from its label up to the line break. A missing
    // label would make substr throw, so the test fails instead of comparing the wrong line.
    auto speedLine = [](int gender) {
        StoreManager::actorInfo.gender = gender;
        Pet p(1);
        p.baseSpeed = 1;
        const std::string text = PetCard::statsText(p);
        const size_t at = text.find(DEF::getLLStr(1074) + " :  ");
        return text.substr(at, text.find('\n', at) - at);
    };
    const std::string label = DEF::getLLStr(1074) + " :  ";
    Pet probe(1);
    probe.baseSpeed = 1;
    // Works out the speed as the game does, so the expected texts follow its rules instead of a
    // fixed number.
    GunManager::resetPetInfo(probe);
    const double speed = probe.speed;
    // Gender 1 shows speed * 20. Gender 0 shows speed * 22 with the extra part in green: a speed
    // of 5 would read 100 for the first and 110 (+10) for the second.
    EXPECT_EQ(speedLine(1), label + DEF::formatFloat(speed * 20, 0));
    EXPECT_EQ(speedLine(0), label + DEF::formatFloat(speed * 22, 0) +
                                DEF::getGreenText("(+" + DEF::formatFloat(speed * 2, 0) + ")"));
}

} // namespace
