/*
 * Checks the content of the shipped tables rather than the code that loads them. The tests load
 * nothing themselves: they read DataTableManager's static tables and count on the base suite to
 * have filled them. None of them changes a record, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataFixture.h"
#include "data/DataCheck.h"

namespace {

class ShippedTables : public data_fixture::ShippedTablesSuite {};

} // namespace

TEST_F(ShippedTables, EveryReferenceHolds) {
    const std::vector<std::string> problems = DataCheck::crossReferences();
    // Adds one failure per problem instead of stopping at the first, so a single run lists every
    // broken reference.
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
}

TEST_F(ShippedTables, TheNewPlayersThingsCanBeMade) {
    // Guns 101 and 201 are made at quality 2 and get their first rolled effect replaced, so they
    // must roll effects (not special) and be usable at level 1.
    for (int id : {101, 201}) {
        const ModelGun* gun = DataTableManager::gunTable.get(id);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->isSuper, 0) << id;
        EXPECT_LE(gun->level, 1) << id;
    }
    EXPECT_EQ(DataTableManager::gunTable.get(101)->type, 1);
    EXPECT_EQ(DataTableManager::gunTable.get(201)->type, 2);
    EXPECT_LE(DataTableManager::petTable.get(2)->level, 1);
    EXPECT_EQ(DataTableManager::petTable.get(104)->atkMode, 1);  // the large spitter
    for (int id : {251, 252})
        EXPECT_EQ(DataTableManager::gunTable.get(id)->hand, 2) << id;  // rotary guns fire continuously
}

TEST_F(ShippedTables, SpecialGunsUseTheNamedEffects) {
    // A set, so an effect carried by several guns counts once.
    std::set<int> named;
    for (const ModelGun& g : DataTableManager::gunTable) {
        if (g.isSuper != 1)
            continue;
        // The colon ends the id in the search: "101:" does not match inside "1010:".
        for (int id = 101; id <= 113; ++id)
            if (g.eft.find(std::to_string(id) + ":") != std::string::npos)
                named.insert(id);
    }
    // Ids 101 to 113 make 13, so each must appear on at least one gun with isSuper 1.
    EXPECT_EQ(named.size(), 13u);
}

TEST_F(ShippedTables, ChaptersScaleAndTheirScenesHaveOneFloorWhereTheSceneIsFixed) {
    float lastHardp = 0;
    for (const ModelChapter& c : DataTableManager::chapterTable) {
        // Compares neighbours in table order; equal values pass, only a drop fails.
        EXPECT_GE(c.hardp, lastHardp) << c.id;
        lastHardp = c.hardp;
        if (c.id == 1 || c.id == 2 || c.id == 3 || c.id == 6) {
            EXPECT_EQ(c.deep, 1) << c.id;
        }
        const ModelEnemy* boss = DataTableManager::enemyTable.get(c.boss);
        // Stops the test here, since the next check reads through the pointer.
        ASSERT_NE(boss, nullptr) << c.id;
        EXPECT_EQ(boss->level, c.level) << c.id;
    }
}

TEST_F(ShippedTables, LevelsRiseSmoothly) {
    // Starts at 2 because each level is compared with the one before it.
    for (int lv = 2; lv <= 40; ++lv) {
        const ModelLevel* prev = DataTableManager::levelTable.get(lv - 1);
        const ModelLevel* cur = DataTableManager::levelTable.get(lv);
        EXPECT_GT(cur->exp, prev->exp) << lv;
        EXPECT_GT(cur->hp, prev->hp) << lv;
        // Together with the check above, if a level has exp 100, the next must lie above 100 and
        // below 150.
        EXPECT_LT(cur->exp, prev->exp * 1.5) << lv;
    }
}

TEST_F(ShippedTables, TextsWithAPlaceholderHaveIt) {
    for (int id : {1127, 1133, 1134, 1135, 1137, 1225, 1305, 3140, 3150})
        EXPECT_NE(DataTableManager::localTable.get(id)->en.find("S%"), std::string::npos) << id;
    // Unlike the texts, where only listed ids are checked, every point needs the mark, as in
    // "Damage +S%."
    for (const ModelPoint& p : DataTableManager::pointTable)
        EXPECT_NE(p.desc.find("S%"), std::string::npos) << p.id;
}
