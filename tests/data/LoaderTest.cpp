/*
 * Checks how DataTableManager fills its static tables from a folder or from the resources, and how
 * the localisation pass then moves texts out of the local table into the records. Most tests write
 * a few small tables into a temporary folder, load them in one call and read the records back
 * through the static tables. Those tables and the device language are shared by the whole process,
 * so the fixture resets them before a test and clears the tables after it. The language has to be
 * set before the load, because the texts are picked during it.
 */
#include <gtest/gtest.h>
#include <cstdio>

#include "DataFixture.h"
#include "platform/Device.h"

using data_fixture::rowOf;

namespace {

class DataLoader : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        // Fixes the language, so that a test which switches it, such as the German one below,
        // cannot affect the next.
        platform::Device::setLanguageCode("en");
        DataTableManager::clear();
    }
    void TearDown() override { DataTableManager::clear(); }

    testing_support::TempDir dir;
};

// One row of the local table with only its English column given.
std::string text(int id, const std::string& en) {
    return rowOf("local", {{"id", std::to_string(id)}, {"en", en}});
}

} // namespace

// A text is found by adding the record's id to a base for its kind: pet 2 takes 4002, pet skill 8
// takes 4208 for the name and 4308 for the description, item 905 takes 5905 and 6905, gun 101
// takes 9101, equip 101 takes 11101.
TEST_F(DataLoader, LocalisationPassReplacesNamesAndDropsTheCopiedTexts) {
    data_fixture::writeTables(dir, {
        {"pet", rowOf("pet", {{"id", "2"}, {"name", "pet table name"}}) +
                    rowOf("pet", {{"id", "3"}, {"name", "kept pet name"}})},
        {"petSkill", rowOf("petSkill", {{"id", "8"}, {"name", "raw"}, {"desc", "raw desc"}})},
        {"item", rowOf("item", {{"id", "905"}, {"name", "raw"}, {"desc", "raw desc"}})},
        {"enemy", rowOf("enemy", {{"id", "7"}, {"name", "raw"}})},
        {"point", rowOf("point", {{"id", "1"}, {"name", "raw"}, {"desc", "raw desc"}})},
        {"gun", rowOf("gun", {{"id", "101"}, {"description", "table text"}}) +
                    rowOf("gun", {{"id", "102"}, {"description", "table text"}})},
        {"equip", rowOf("equip", {{"id", "101"}, {"name", "table name"}}) +
                      rowOf("equip", {{"id", "102"}, {"name", "table name"}})},
        {"local", text(4002, "Tiger Cub") + text(4003, "") + text(4208, "Quick Healing") +
                      text(4308, "Heals sooner.") + text(5905, "Stone of Life") + text(6905, "Brings you back.") +
                      text(7007, "Cave Spider") + text(8001, "Firepower") + text(8101, "Damage +S%.") +
                      text(9101, "A trusty sidearm.") + text(11101, "Leather Cap") + text(2004, "The Hall")},
    });
    const DataLoadResult result = DataTableManager::load(DataTableManager::folderSource(dir.path()));
    // googletest evaluates the streamed message only when the check fails, so front() is not
    // reached with an empty error list after a good load.
    ASSERT_TRUE(result.ok) << result.errors.front();

    EXPECT_EQ(DataTableManager::petTable.get(2)->name, "Tiger Cub");
    EXPECT_EQ(DataTableManager::petTable.get(3)->name, "kept pet name");  // its text is empty
    EXPECT_EQ(DataTableManager::petSkillTable.get(8)->name, "Quick Healing");
    EXPECT_EQ(DataTableManager::petSkillTable.get(8)->desc, "Heals sooner.");
    EXPECT_EQ(DataTableManager::itemTable.get(905)->name, "Stone of Life");
    EXPECT_EQ(DataTableManager::itemTable.get(905)->desc, "Brings you back.");
    EXPECT_EQ(DataTableManager::enemyTable.get(7)->name, "Cave Spider");
    EXPECT_EQ(DataTableManager::pointTable.get(1)->name, "Firepower");
    EXPECT_EQ(DataTableManager::pointTable.get(1)->desc, "Damage +S%.");
    EXPECT_EQ(DataTableManager::gunTable.get(101)->description, "A trusty sidearm.");
    EXPECT_EQ(DataTableManager::gunTable.get(102)->description, "");  // no text: the table's own is dropped
    // Equipment follows the gun rule, not the pet rule: 102 has no text 11102, so its table name
    // is replaced by an empty one.
    EXPECT_EQ(DataTableManager::equipTable.get(101)->name, "Leather Cap");
    EXPECT_EQ(DataTableManager::equipTable.get(102)->name, "");

    const auto& local = DataTableManager::localTable;
    // Copied texts leave the table, even 4003, which was empty and changed no name.
    for (int removed : {4002, 4003, 4208, 4308, 6905, 7007})
        EXPECT_FALSE(local.has(removed)) << removed;
    // These stay although most were copied too: item names (5905) remain while item descriptions
    // (6905) go. Text 2004 belongs to none of the records above.
    for (int kept : {5905, 8001, 8101, 9101, 11101, 2004})
        EXPECT_TRUE(local.has(kept)) << kept;
}

TEST_F(DataLoader, LocalisationPassUsesTheDeviceLanguageWithEnglishFallback) {
    // A full locale name, to show that the part before the underscore is enough to select the "de"
    // column.
    platform::Device::setLanguageCode("de_DE.UTF-8");
    data_fixture::writeTables(dir, {
        {"pet", rowOf("pet", {{"id", "2"}, {"name", "raw"}}) + rowOf("pet", {{"id", "3"}, {"name", "raw"}})},
        {"local", rowOf("local", {{"id", "4002"}, {"en", "Tiger Cub"}, {"de", "Tigerjunges"}}) +
                      rowOf("local", {{"id", "4003"}, {"en", "Bear"}, {"de", ""}})},
    });
    const DataLoadResult result = DataTableManager::load(DataTableManager::folderSource(dir.path()));
    ASSERT_TRUE(result.ok) << result.errors.front();
    EXPECT_EQ(DataTableManager::petTable.get(2)->name, "Tigerjunges");
    EXPECT_EQ(DataTableManager::petTable.get(3)->name, "Bear");  // no German text: the English one
}

TEST_F(DataLoader, AFailedLoadLeavesEveryTableEmpty) {
    ASSERT_TRUE(DataTableManager::load(DataTableManager::folderSource(data_fixture::shippedDir()), false).ok);
    // Makes sure the tables hold records first; otherwise the emptiness checked at the end would
    // prove nothing about the failed load.
    ASSERT_FALSE(DataTableManager::gunTable.empty());

    // The gun table is valid and the point table repeats id 1, so one load meets both a good and a
    // bad table.
    data_fixture::writeTables(dir, {
        {"gun", rowOf("gun", {{"id", "101"}})},
        {"point", rowOf("point", {{"id", "1"}}) + rowOf("point", {{"id", "1"}})},
    });
    // Has to follow writeTables, which also writes files for tables it was not given: sound is the
    // only one reported missing below.
    std::remove(dir.file("sound.txt").c_str());
    const DataLoadResult result = DataTableManager::load(DataTableManager::folderSource(dir.path()));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errors, (std::vector<std::string>{
                                 "data table \"sound\": the table cannot be read (missing file)",
                                 "data table \"point\", line 5, column \"id\": duplicate id 1 (first on line 4)"}));
    // The gun table had no error of its own, yet it is emptied too: a load fills all tables or
    // none.
    EXPECT_TRUE(DataTableManager::gunTable.empty());
    EXPECT_TRUE(DataTableManager::localTable.empty());
    EXPECT_TRUE(DataTableManager::chapterTable.empty());
}

TEST_F(DataLoader, InitReadsTheShippedTablesFromTheResources) {
    const DataLoadResult result = DataTableManager::init();
    ASSERT_TRUE(result.ok) << result.errors.front();
    EXPECT_EQ(result.tables, 24);
    EXPECT_EQ(DataTableManager::levelTable.size(), 40u);
    EXPECT_EQ(DataTableManager::chapterTable.size(), 40u);
    // Loading again starts from scratch: the same records, no duplicates.
    const DataLoadResult again = DataTableManager::init();
    ASSERT_TRUE(again.ok);
    // An equal row count shows that the second load did not add to the first one's total.
    EXPECT_EQ(again.rows, result.rows);
    EXPECT_EQ(DataTableManager::levelTable.size(), 40u);
    // Names came from the texts: a pet's name text is gone from the table once copied.
    EXPECT_FALSE(DataTableManager::petTable.get(2)->name.empty());
    // 4002 is the name text of pet 2 and was dropped after copying; 5001 lies among the item
    // names, which the pass leaves in place.
    EXPECT_FALSE(DataTableManager::localTable.has(4002));
    EXPECT_TRUE(DataTableManager::localTable.has(5001));
}
