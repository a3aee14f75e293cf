/*
 * Checks the weighted draw of WeightItems. Each added entry takes a slice of the running total
 * maxWeight, as wide as its weight, and a draw returns an item from one of the slices, or nothing
 * when the total is zero. The fixture seeds the random generator and puts items 1 to 3 into the
 * shared item table, since adding an id that is not there writes a log line.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DataFixture.h"
#include "data/WeightItems.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

class WeightItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        // A fixed seed makes the counted draws below repeat from run to run.
        platform::Random::seed(20240601);
        std::vector<std::string> errors;
        DataTableManager::itemTable = DataTableManager::parseTable<ModelItem>(
            "item",
            data_fixture::shippedHeader("item") + data_fixture::rowOf("item", {{"id", "1"}}) +
                data_fixture::rowOf("item", {{"id", "2"}}) + data_fixture::rowOf("item", {{"id", "3"}}),
            errors);
        ASSERT_TRUE(errors.empty());
    }
    void TearDown() override {
        // Done here rather than in the test that captures, so it also happens when an ASSERT ends
        // that test early.
        platform::Log::stopCapture();
        DataTableManager::clear();
    }
};

} // namespace

TEST_F(WeightItemsTest, DrawsFollowTheWeightsAndAZeroWeightIsNeverDrawn) {
    WeightItems pool;
    pool.addItem(1, 30);
    pool.addItem(2, 0);
    pool.addItem(3, 70);
    EXPECT_EQ(pool.maxWeight, 100);
    // Weight 0 gives a slice without width, 30 to 30, and the third entry starts where it ends: 30
    // + 0 + 70 = 100.
    EXPECT_EQ(pool.list[1].min, 30);
    EXPECT_EQ(pool.list[1].max, 30);
    EXPECT_EQ(pool.list[2].min, 30);
    EXPECT_EQ(pool.list[2].max, 100);

    std::map<int, int> drawn;
    const int draws = 10000;
    for (int n = 0; n < draws; ++n) {
        std::optional<Item> item = pool.getRandomItem();
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->num, 1);
        ++drawn[item->id];
    }
    EXPECT_EQ(drawn.count(2), 0u);
    // 10000 draws at 30 of 100 give 3000 on average with a standard deviation of about 46, so 250
    // leaves ample room.
    EXPECT_NEAR(drawn[1], 3000, 250);
    EXPECT_EQ(drawn[1] + drawn[3], draws);
}

TEST_F(WeightItemsTest, CountsComeFromTheRangeWithoutItsUpperBound) {
    struct Case {
        int numMin, numMax;
        std::set<int> expected;
    };
    std::set<int> twentyTo34;
    for (int n = 20; n <= 34; ++n)
        twentyTo34.insert(n);
    // 20 to 35 yields 20 up to 34. When the upper bound is equal to or below the lower one, the
    // count is the lower bound.
    const std::vector<Case> cases = {{20, 35, twentyTo34}, {5, 5, {5}}, {5, 3, {5}}};
    for (const Case& c : cases) {
        WeightItems pool;
        // With a single entry only the count can vary between draws.
        pool.addItem(3, 10, c.numMin, c.numMax);
        std::set<int> seen;
        for (int n = 0; n < 2000; ++n)
            seen.insert(pool.getRandomItem()->num);
        EXPECT_EQ(seen, c.expected) << c.numMin << ".." << c.numMax;
    }
}

TEST_F(WeightItemsTest, AnEmptyOrWeightlessPoolDrawsNothing) {
    WeightItems empty;
    EXPECT_FALSE(empty.getRandomItem().has_value());
    WeightItems weightless;
    weightless.addItem(1, 0);
    weightless.addItem(2, 0);
    EXPECT_FALSE(weightless.getRandomItem().has_value());
    // A negative weight counts as nothing rather than hiding the entries before it.
    WeightItems negative;
    negative.addItem(1, 10);
    negative.addItem(2, -10);
    // Adding the weight as it stands would give 10 - 10 = 0, and the pool would draw nothing.
    EXPECT_EQ(negative.maxWeight, 10);
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(negative.getRandomItem()->id, 1);
}

TEST_F(WeightItemsTest, AnUnknownIdIsLoggedAndAddedAllTheSame) {
    platform::Log::startCapture();
    WeightItems pool;
    pool.addItem(3, 10);
    // Checked before the unknown id is added, to show that a known one logs nothing.
    EXPECT_FALSE(platform::Log::sawLine("not found item"));
    pool.addItem(4, 5);
    EXPECT_TRUE(platform::Log::sawLine("not found item 4"));
    ASSERT_EQ(pool.list.size(), 2u);
    EXPECT_EQ(pool.list[1].itemId, 4);
    // The unknown entry's weight counts as well: 10 + 5.
    EXPECT_EQ(pool.maxWeight, 15);
}
