/*
 * Checks how GunManager builds guns, equipment and pets, from random draws as well as from fixed
 * table rows. Each test gets the small tables and a freshly seeded generator from the SetUp of
 * ProfileTest, creates or rolls pieces, and compares them with figures worked out from those rows.
 * The effect rows have equal lower and upper bounds, so chance decides which effects appear but
 * not what they are worth. Where variety matters, a loop collects what turned up and the whole set
 * is compared at the end.
 */
#include <map>
#include <set>

#include "ProfileFixture.h"
#include "combat/GunManager.h"

using profile_fixture::ProfileTest;

namespace {

// Repeated ids collapse into one entry holding the last value, so a map smaller than its list
// means that an effect was drawn twice.
std::map<int, double> effectsOf(const std::vector<ExtInfo>& list) {
    std::map<int, double> out;
    for (const ExtInfo& e : list) out[e.id] = e.value;
    return out;
}

class GunRolls : public ProfileTest {};

// Two hundred empty lists cannot be luck: at the three-in-ten chance of a direct roll they would
// have probability 0.7 to the power 200. Quality 0 has to bypass the roll inside createGun.
TEST_F(GunRolls, AShopGunOfQualityZeroGetsNoEffectRoll) {
    for (int n = 0; n < 200; ++n) EXPECT_TRUE(GunManager::createGun(101, 0)->extInfoList->empty());
}

TEST_F(GunRolls, AQualityZeroGunRolledDirectlyGetsOneEffectThreeTimesInTen) {
    Gun gun(101);
    int withEffect = 0;
    const int rolls = 2000;
    for (int n = 0; n < rolls; ++n) {
        // The same gun is rolled again each time, so the limit of one effect also shows that a
        // roll replaces the earlier list instead of adding to it.
        GunManager::setGunWeightEft(gun);
        ASSERT_LE(gun.extInfoList->size(), 1u);
        if (gun.extInfoList->empty()) continue;
        ++withEffect;
        const int id = gun.extInfoList->at(0).id;
        EXPECT_TRUE(id == 4 || id == 6) << "only effects of quality 0, got " << id;
    }
    // The expected 600 hits have a standard deviation of about 20, so the accepted band of 520 to
    // 680 leaves roughly four deviations on either side.
    EXPECT_NEAR(withEffect / double(rolls), 0.30, 0.04);
}

TEST_F(GunRolls, AQualityFourGunGetsFourOrFiveDifferentEffects) {
    std::set<std::size_t> counts;
    for (int n = 0; n < 300; ++n) {
        std::shared_ptr<Gun> gun = GunManager::createGun(301, 4);
        const std::size_t count = gun->extInfoList->size();
        EXPECT_TRUE(count == 4 || count == 5) << count;
        EXPECT_EQ(effectsOf(*gun->extInfoList).size(), count) << "the same effect twice";
        counts.insert(count);
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{4, 5}));
}

TEST_F(GunRolls, GunEffectValuesAreDoubledUnlessTheirTopBoundIsOne) {
    // Quality 1 draws among effects 4 (value 2, top 2), 6 (value 1, top 1) and 14 (value 3, top 3).
    std::set<int> seen;
    for (int n = 0; n < 200; ++n) {
        std::shared_ptr<Gun> gun = GunManager::createGun(101, 1);
        for (const auto& [id, value] : effectsOf(*gun->extInfoList)) {
            seen.insert(id);
            // Effect 4 goes from 2 to 4 and effect 14 from 3 to 6, while effect 6 stays at 1. An
            // unexpected id is also held to 6 here, but the set comparison after the loop catches
            // it.
            const double expected = id == 4 ? 4 : id == 6 ? 1 : 6;
            EXPECT_EQ(value, expected) << "effect " << id;
        }
    }
    EXPECT_EQ(seen, (std::set<int>{4, 6, 14}));
}

TEST_F(GunRolls, EquipmentValuesAreRaisedByRankNeverDoubled) {
    // Helmet: slot 1, rank 3, so values rise by (3 - 1) * 0.5 = 1 unless the top bound is 1.
    std::set<int> seen;
    for (int n = 0; n < 200; ++n) {
        std::shared_ptr<Equip> helmet = GunManager::createEquip(1, 1);
        ASSERT_EQ(helmet->extInfoList->size(), 1u);
        const ExtInfo e = helmet->extInfoList->at(0);
        seen.insert(e.id);
        // Effect 4 gives 2 + 1 = 3 and effect 14 gives 3 + 1 = 4. The -1 equals no raised value,
        // so any other effect fails.
        const double expected = e.id == 4 ? 3 : e.id == 14 ? 4 : -1;
        EXPECT_EQ(e.value, expected) << "effect " << e.id;
    }
    EXPECT_EQ(seen, (std::set<int>{4, 14})) << "effect 6 does not fit slot 1";

    // Boots: slot 2 admits only effect 6 (top bound 1: no rank raise). A second draw finds nothing.
    std::shared_ptr<Equip> boots = GunManager::createEquip(2, 2);
    EXPECT_EQ(effectsOf(*boots->extInfoList), (std::map<int, double>{{6, 1}}));
    EXPECT_TRUE(platform::Log::sawLine("not random a eft of gun"));
}

TEST_F(GunRolls, PowerDependsOnTheGunTypeAndIgnoresNamedEffects) {
    const std::pair<int, int> typeAndPower[] = {{101, 967}, {201, 483}, {301, 1064}};
    for (const auto& [modelId, power] : typeAndPower) {
        Gun gun(modelId);
        // (10 + 21) x 2 x 0.7 x 15 + 10 x 4 = 691, then x 1.4: 967.4 (x 0.5 for type 2, x 1.1 for type 3)
        gun.minAtk = 10;
        gun.maxAtk = 21;
        gun.shotSpd = 2;
        gun.shotDis = 10;
        // With no effects in the list, the stale nines must come back as zero, which shows that
        // these four sums are rebuilt on each call rather than carried over.
        gun._maxAtk = gun._shotSpd = gun._hitRate = gun._shotDis = 9;
        GunManager::getCurGunProp(gun);
        // The power is cut, not rounded: 483.7 becomes 483 and 1064.14 becomes 1064.
        EXPECT_EQ(gun.power, power) << modelId;
        EXPECT_EQ(gun._maxAtk + gun._shotSpd + gun._hitRate + gun._shotDis, 0);
        gun.extInfoList->emplace_back(101, 500);
        gun.extInfoList->emplace_back(113, 500);
        GunManager::getCurGunProp(gun);
        EXPECT_EQ(gun.power, power) << "effects 101 to 113 add nothing";
    }
    EXPECT_EQ(GunManager::getExtPower({ExtInfo(1, 2.5), ExtInfo(25, 1), ExtInfo(2, 7), ExtInfo(20, 0.01)}), 70);
    EXPECT_EQ(GunManager::extPowerWeight(22), 55);
    EXPECT_EQ(GunManager::extPowerWeight(0), 0);
    EXPECT_EQ(GunManager::extPowerWeight(26), 0);
}

TEST_F(GunRolls, ASpecialGunHasItsFixedEffectsOnly) {
    std::shared_ptr<Gun> relic = GunManager::createGun(901, 4);
    ASSERT_EQ(relic->extInfoList->size(), 2u);
    EXPECT_EQ(relic->extInfoList->at(0).id, 104);
    EXPECT_EQ(relic->extInfoList->at(0).value, 20);
    EXPECT_EQ(relic->extInfoList->at(1).id, 101);
    EXPECT_EQ(relic->extInfoList->at(1).value, 3);
    EXPECT_EQ(relic->level, 11);

    // Entries are split at # and each one at the colon. "x:3" is logged and dropped, "7" and the
    // empty entry yield nothing, and 105 is still read after them. Effect 101 disappears because
    // the list is rebuilt from the row. The edited row lasts until the next SetUp loads the tables
    // again.
    DataTableManager::gunTable.get(901)->eft = "104:20#x:3#7##105:1";
    GunManager::getCurGunProp(*relic);
    EXPECT_EQ(effectsOf(*relic->extInfoList), (std::map<int, double>{{104, 20}, {105, 1}}));
    EXPECT_TRUE(platform::Log::sawLine("\"x:3\" is not two integers"));
}

TEST_F(GunRolls, GunStatisticsFollowTheQuality) {
    for (int q = 0; q <= 4; ++q) {
        SCOPED_TRACE(q);
        std::shared_ptr<Gun> gun = GunManager::createGun(201, q);
        // The factor runs from 0.8 at quality 0 to 1.6 at quality 4. At quality 4 the lower attack
        // of 8 therefore lands between 12.8 * 0.85 = 10.88 and 12.8.
        const double f = q * 0.2 + 0.8;
        EXPECT_EQ(gun->quality, q);
        // Qualities 3 and 4 add one level to the 3 in the row.
        EXPECT_EQ(gun->level, q > 2 ? 4 : 3);
        EXPECT_GE(gun->minAtk, f * 8 * 0.85 - 1e-4);
        EXPECT_LE(gun->minAtk, f * 8 + 1e-4);
        EXPECT_GE(gun->maxAtk, f * 14 * 0.85 - 1e-4);
        EXPECT_LE(gun->maxAtk, f * 14 + 1e-4);
        EXPECT_GE(gun->hitRate, (q * 0.1 + 0.85) * 0.9 * 0.9 - 1e-4);
        EXPECT_FLOAT_EQ(gun->shotSpd, 2);
        EXPECT_FLOAT_EQ(gun->shotDis, 9);
    }
    EXPECT_EQ(GunManager::createGun(4242, 1), nullptr);
    EXPECT_TRUE(platform::Log::sawLine("gun 4242 is not in the gun table"));
    Gun stray(4242);
    stray.quality = 2;
    GunManager::setGunWeightEft(stray);  // no type: every weight is 0
    EXPECT_TRUE(stray.extInfoList->empty());
}

TEST_F(GunRolls, EquipmentStatisticsUseOneFactorPerPiece) {
    for (int q = 0; q <= 4; ++q) {
        SCOPED_TRACE(q);
        std::shared_ptr<Equip> helmet = GunManager::createEquip(1, q);
        // The helmet row has def 10, so dividing by 10 recovers the random factor, which the hp
        // check then reuses against the row's 40.
        const double factor = helmet->def / 10;
        const double low[] = {0.65, 0.85, 1.05, 1.25, 1.45};
        EXPECT_GE(factor, low[q] - 1e-4);
        EXPECT_LE(factor, low[q] + 0.15 + 1e-4);
        EXPECT_NEAR(helmet->hp, factor * 40, 1e-3) << "one draw for every statistic";
        EXPECT_EQ(helmet->atk + helmet->crit + helmet->hit + helmet->spd + helmet->rec, 0);
        EXPECT_EQ(helmet->level, q > 2 ? 3 : 2);
        EXPECT_EQ(helmet->extInfoList->size(), static_cast<std::size_t>(q));
        // The statistics part is cut to a whole number before the effect power is added, so
        // casting the complete sum could give a different result.
        EXPECT_EQ(helmet->power, static_cast<int>(helmet->hp * 0.5 + helmet->def * 10) +
                                     GunManager::getExtPower(*helmet->extInfoList));
    }
    EXPECT_EQ(GunManager::createEquip(77, 1), nullptr);
}

TEST_F(GunRolls, PetsGetThreeDistinctSkillsAndTheirRating) {
    for (int n = 0; n < 50; ++n) {
        std::shared_ptr<Pet> pet = GunManager::createPet(2, 3);
        const std::set<int> skills = {pet->skill1, pet->skill2, pet->skill3};
        EXPECT_EQ(skills.size(), 3u);
        for (int s : skills) EXPECT_TRUE(s >= 11 && s <= 15) << s;
        EXPECT_EQ(pet->level, 2);
        EXPECT_EQ(pet->hp, pet->maxHp);
        EXPECT_EQ(pet->maxHp, pet->baseHP);
        EXPECT_EQ(pet->rec, 3);
        EXPECT_GE(pet->hate, 1.3 - 1e-6);
        EXPECT_LE(pet->hate, 1.6 + 1e-6);
        EXPECT_NEAR(pet->crit, 0.05, 1e-6);
        EXPECT_EQ(pet->power, static_cast<int>(pet->crit * 100 + pet->baseHP * 0.5 + pet->baseDef * 10 +
                                               pet->baseSpeed * 0.1 + (pet->baseMaxAtk + pet->baseMinAtk) * 0.5 * 12));
    }
    // Crow lists only two skills, so the third slot stays 0, and at quality 0 its level remains
    // the 4 of its row.
    std::shared_ptr<Pet> crow = GunManager::createPet(3, 0);
    EXPECT_EQ(crow->skill1, 21);
    EXPECT_EQ(crow->skill2, 22);
    EXPECT_EQ(crow->skill3, 0);
    EXPECT_EQ(crow->level, 4);
    EXPECT_EQ(GunManager::createPet(99, 1), nullptr);
}

} // namespace
