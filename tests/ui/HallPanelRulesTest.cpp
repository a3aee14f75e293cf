#include <gtest/gtest.h>

#include <climits>

#include "TablesFixture.h"
#include "data/DataTableManager.h"
#include "profile/StoreManager.h"
#include "ui/BagPanelView.h"
#include "ui/ShopCellView.h"

namespace {

class HallPanelRules : public testing_support::TablesAndNewProfile {
protected:
    static ModelGoods offer(float inc, int value, int freeTime, int maxTimes) {
        ModelGoods g;
        g.id = 900;
        g.inc = inc;
        g.value = value;
        g.freeTime = freeTime;
        g.maxTimes = maxTimes;
        return g;
    }
    static void bought(int times) {
        StoreManager::actorInfo.shop = {std::make_shared<Item>(900, times)};
    }
};

TEST_F(HallPanelRules, PricesRiseByTheFactorAfterTheFreeBuys) {
    struct Case {
        ModelGoods goods;
        std::vector<int> prices;  // of the successive buys
    };
    const std::vector<Case> cases = {
        {offer(1.5f, 100, 1, 5), {100, 100, 150, 225, 338}},
        // 1.2 is not exact as a float; the price still comes to 12, 14.4 to 15.
        {offer(1.2f, 10, 0, 4), {10, 12, 15, 18}},
        {offer(0, 60, 0, 3), {60, 60, 60}},
        {offer(1.05f, 90, 10, 12), {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 95}},
    };
    for (const Case& c : cases) {
        for (size_t buy = 0; buy < c.prices.size(); ++buy) {
            bought(static_cast<int>(buy));
            EXPECT_EQ(ShopCellView::priceOf(c.goods), c.prices[buy]) << "inc " << c.goods.inc << ", buy " << buy + 1;
        }
    }
    // Buys past the limit leave no stock, never a negative one.
    bought(7);
    EXPECT_EQ(ShopCellView::stockOf(offer(1.5f, 100, 1, 5)), 0);
    // A factor that runs away stops at the largest price rather than wrapping round.
    bought(0);
    EXPECT_EQ(ShopCellView::priceOf(offer(1000.0f, 1000, 0, 100)), 1000);
    bought(90);
    EXPECT_EQ(ShopCellView::priceOf(offer(1000.0f, 1000, 0, 100)), INT_MAX);
}

TEST_F(HallPanelRules, TheBagSortsByKindThenSubKindThenId) {
    // 905 stone (kind 2, sub 6), 201 bandage (2, 1), 113 alloy (3, 3), 111 iron (3, 1), 4 jade (0, 4),
    // 601 charm (6, 1), 906 catalyst (2, 7).
    std::vector<std::shared_ptr<Item>> bag;
    for (int id : {905, 201, 113, 111, 4, 601, 906}) bag.push_back(std::make_shared<Item>(id, id * 2));
    BagPanelView::sortItem(bag);
    std::vector<int> order;
    for (const auto& s : bag) {
        order.push_back(s->id);
        EXPECT_EQ(s->num, s->id * 2) << "the count moves with its id";
    }
    EXPECT_EQ(order, (std::vector<int>{4, 201, 905, 906, 111, 113, 601}));
}

TEST_F(HallPanelRules, TheSaleCountStepsByATenthOfTheStack) {
    const std::vector<std::pair<int, int>> steps = {{35, 3}, {5, 1}, {1, 1}, {10, 1}, {99, 9}, {100, 10}};
    for (const auto& [stack, step] : steps) EXPECT_EQ(BagPanelView::sellStep(stack), step) << stack;
}

TEST_F(HallPanelRules, TheBagHasRoomForCurrenciesAndCarriedKindsWhenFull) {
    auto& bag = StoreManager::actorInfo.itemList;
    for (int id = 5000; bag.size() < 83; ++id) bag.push_back(std::make_shared<Item>(id, 1));
    bag.push_back(std::make_shared<Item>(111, 1));
    EXPECT_TRUE(StoreManager::checkItemBagRoom({1, 2, 3, 111}));
    EXPECT_FALSE(StoreManager::checkItemBagRoom({112}));
    bag.pop_back();  // one slot free: one new kind fits, two do not
    EXPECT_TRUE(StoreManager::checkItemBagRoom({112, 112}));
    EXPECT_FALSE(StoreManager::checkItemBagRoom({112, 113}));
}

} // namespace
