/*
 * Checks how talent lookups turn the saved step list into bonuses, free points and a reset price.
 * The fixture loads the data tables and blanks the shared profile before each test. A test then
 * writes actorInfo directly and calls the static lookups that read it.
 */
#include <gtest/gtest.h>

#include "data/DataTableManager.h"
#include "profile/StoreManager.h"
#include "ui/TalentPanelView.h"

namespace {

class TalentLookups : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DataTableManager::init().ok);
        StoreManager::actorInfo = ActorInfo{};
        StoreManager::saveFlag = false;
    }
    void TearDown() override {
        DataTableManager::clear();
        StoreManager::actorInfo = ActorInfo{};
    }
};

TEST_F(TalentLookups, AShortListBecomesNineZerosAndIsSaved) {
    StoreManager::actorInfo.talentList = {1, 1, 1, 1, 1, 1, 1, 1};
    // The lookup repairs the list itself: eight entries are one short, so they are replaced by
    // nine zeros, not padded, and the old steps are gone.
    EXPECT_EQ(TalentPanelView::getTalentValue(TalentPanelView::T_1_DAMAGE), 0);
    EXPECT_EQ(StoreManager::actorInfo.talentList, std::vector<int>(9, 0));
    EXPECT_TRUE(StoreManager::saveFlag);
    StoreManager::saveFlag = false;
    TalentPanelView::checkPoint();  // nine entries stay
    EXPECT_FALSE(StoreManager::saveFlag);
}

TEST_F(TalentLookups, TheBonusIsTheRecordsValueForTheStep) {
    const ModelPoint* damage = DataTableManager::pointTable.get(1);  // talent 0 uses record 1
    ASSERT_NE(damage, nullptr);
    StoreManager::actorInfo.talentList = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Steps outside 1 to 10, here 0, 11 and -1, give no bonus.
    const std::vector<std::pair<int, int>> steps = {{0, 0}, {1, damage->p1}, {3, damage->p3}, {10, damage->p10}, {11, 0}, {-1, 0}};
    for (const auto& [step, bonus] : steps) {
        StoreManager::actorInfo.talentList[0] = step;
        EXPECT_EQ(TalentPanelView::getTalentValue(TalentPanelView::T_1_DAMAGE), bonus) << "step " << step;
    }
}

TEST_F(TalentLookups, FreePointsFollowTheLevelAndResetCostsLevelPlusTen) {
    StoreManager::actorInfo.level = 5;
    StoreManager::actorInfo.talentList = {2, 0, 1, 0, 0, 0, 0, 0, 0};
    // Level 5 less the 2 + 1 steps already spent leaves 2.
    EXPECT_EQ(TalentPanelView::getFreePoint(), 2);
    EXPECT_EQ(TalentPanelView::getResetValue(), 15);
}

} // namespace
