/*
 * Boots the game headless for each test and checks what the HUD shows: the hurt flash, health
 * text, item feed, panels, power figure, fire button and video countdown. Tests change the shared
 * profile or Root::actor, call UIManager directly and read back its fields and objects. Both the
 * UIManager instance and the player must exist first, so SetUp runs the engine until they do.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "input/UIJoyStick.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "ui/UIManager.h"
#include "data/DataTableManager.h"
#include "profile/StoreManager.h"
#include "profile/Talents.h"

using platform::Engine;

namespace {

/// The real game, headless, until the HUD is online in the hall.
class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::bootGame(home.path());
        ASSERT_TRUE(Engine::runUntil([] { return UIManager::inst != nullptr && Root::actor; }, 400));
        ui = UIManager::inst;
    }
    void TearDown() override { testing_support::stopGame(); }
    // Outlives stopGame(), since members are destroyed after TearDown; the game can still use its
    // folder while it stops.
    testing_support::TempDir home;
    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, HurtFlashRisesFallsAndIsNotRestartedWhileShowing) {
    ASSERT_TRUE(ui->status.aidaMask);
    ui->onHit();
    EXPECT_TRUE(ui->status.aidaMask->gameObject().activeSelf());
    std::vector<float> seen;
    // Four steps up and four down make 8, and the rounding can add one, so nine steps are enough.
    // The bound also ends the loop if the mask never goes away.
    for (int step = 0; step < 9 && ui->status.showMask; ++step) {
        // Were the flash restarted from zero here, the third reading would be 0.2, not 0.6.
        if (step == 2) ui->onHit();  // a second hit while visible changes nothing
        ui->fixedUpdate();
        seen.push_back(ui->status.alpha);
    }
    // Up by 0.2 a step to its peak, then down by 0.2 a step until it is gone (single-precision
    // sums, so the last step may land a hair above 0 and take one more).
    ASSERT_GE(seen.size(), 8u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], 0.2f * static_cast<float>(i + 1), 1e-5) << "step " << i;
    for (size_t i = 4; i < seen.size(); ++i) EXPECT_NEAR(seen[i], std::max(0.0f, seen[i - 1] - 0.2f), 1e-5) << "step " << i;
    EXPECT_LE(seen.size(), 9u);
    EXPECT_FALSE(ui->status.showMask);
    EXPECT_FALSE(ui->status.aidaMask->gameObject().activeSelf());
}

TEST_F(UIManagerTest, HealthReadOutsCutOrRoundUpAsTheirCallerSays) {
    GameActor* a = Root::actor.get();
    a->maxHp = 120.5f;
    a->hp = 79.4f;
    ui->refHp();
    // refHp cuts both numbers, while refUserInfo rounds both up: 79.4 of 120.5 reads 79/120 here
    // and 80/121 below.
    EXPECT_EQ(ui->status.txtHp, "79/120");
    ui->refUserInfo();
    EXPECT_EQ(ui->status.txtHp, "80/121");
    // The bar is fed the unrounded values, about 0.6589; a ratio of the rounded ones, 80/121, is
    // about 0.6612 and would fail.
    EXPECT_NEAR(ui->status.hpSlider, 79.4f / 120.5f, 1e-6);
    ASSERT_TRUE(ui->status.hpBar);
    EXPECT_NEAR(ui->status.hpBar->value, ui->status.hpSlider, 1e-6);
}

TEST_F(UIManagerTest, FeedKeepsSixLinesNewestLast) {
    for (int i = 0; i < 7; ++i) ui->showGotItem(0, "Item" + std::to_string(i), 1, false);
    ui->showGotItem(1, "Coins", 5, false);
    ui->showLostItem(3, "Iron", 0);
    ui->showLostItem(3, "Iron", 2);
    // Ten lines went into six slots, so the first four are gone and slot 2 holds the seventh,
    // Item6. A count is written only from 2 up: the 1 here and the 0 for Iron leave it out, while
    // 5 and 2 show.
    EXPECT_EQ(ui->status.tempTextGot[2], "+ " + DEF::getQualityString("Item6", 0));
    EXPECT_EQ(ui->status.tempTextGot[3], "+ 5 " + DEF::getQualityString("Coins", 1));
    EXPECT_EQ(ui->status.tempTextGot[4], "\xE2\x88\x92 " + DEF::getQualityString("Iron", 3));
    EXPECT_EQ(ui->status.tempTextGot[5], "\xE2\x88\x92 2 " + DEF::getQualityString("Iron", 3));
}

TEST_F(UIManagerTest, OpeningThePanelShowsTheChapterListAndStopsTheStick) {
    // Set as if the stick were held, so the false below can only come from opening the panel.
    UIJoyStick::onMove = true;
    ui->popupPanel(UIManager::PANEL_CHAPTER);
    EXPECT_FALSE(UIJoyStick::onMove);
    ASSERT_TRUE(ui->panels.panel(UIManager::PANEL_CHAPTER));
    EXPECT_TRUE(ui->panels.panel(UIManager::PANEL_CHAPTER)->activeSelf());
    ui->closePanel();
    EXPECT_FALSE(ui->panels.panel(UIManager::PANEL_CHAPTER)->activeSelf());
}

} // namespace

namespace {

TEST_F(UIManagerTest, PowerCountsLevelGunEquipmentTalentsAndPetAndFireButtonsHideInAutomaticFire) {
    ActorInfo& info = StoreManager::actorInfo;
    GameActor* a = Root::actor.get();
    ASSERT_TRUE(a->curGun());
    // With the worn list emptied and the pets taken out of the fight, the helm's 30 is the only
    // equipment power in the sum and pets add nothing.
    info.equipOnList.clear();
    auto helm = std::make_shared<Equip>();
    helm->power = 30;
    info.equipOnList.push_back(helm);
    for (auto& p : info.petList) p->onFight = false;
    const ModelLevel* ml = DataTableManager::levelTable.get(info.level);
    ASSERT_NE(ml, nullptr);
    // The talent bonuses add up into one multiplier and do not compound: 0.15 and 0.10 give 1.25,
    // not 1.265. Indexes 0 and 6 have no term.
    float factor = 1 + 0.015f * Talents::getTalentValue(1) + 0.003f * Talents::getTalentValue(2) +
                   0.008f * Talents::getTalentValue(3) + 0.01f * Talents::getTalentValue(4) +
                   0.013f * Talents::getTalentValue(5) + 0.0025f * Talents::getTalentValue(7) +
                   0.02f * Talents::getTalentValue(8);
    const float expected = (static_cast<float>(ml->hp) * 0.5f + static_cast<float>(a->curGun()->power) + 30) * factor;
    EXPECT_NEAR(UIManager::combatPower(), expected, 1e-3);
    ui->updatePower();
    // The shown figure is cut to a whole number, not rounded.
    EXPECT_EQ(ui->txtPower, DEF::getLLStr(1318) + "\n" + std::to_string(static_cast<long long>(expected)));

    ASSERT_TRUE(ui->btnFire);
    info.fireModeAuto = true;
    // Automatic fire wins over the request, so the button stays hidden even when asked to show.
    ui->setFireBtnActive(true);
    EXPECT_FALSE(ui->btnFire->activeSelf());
    info.fireModeAuto = false;
    ui->setFireBtnActive(true);
    EXPECT_TRUE(ui->btnFire->activeSelf());
    ui->setFireBtnActive(false);
    EXPECT_FALSE(ui->btnFire->activeSelf());
}

} // namespace

namespace {

TEST_F(UIManagerTest, TheVideoRestCountsDownOnceASecondAndStopsAtZero) {
    StoreManager::actorInfo.Adly = 3;
    ui->minorUpdate(1);
    EXPECT_EQ(StoreManager::actorInfo.Adly, 2);
    // Takes 5 from the 2 left, which would be -3; the count stops at 0.
    ui->minorUpdate(5);
    EXPECT_EQ(StoreManager::actorInfo.Adly, 0);
    StoreManager::actorInfo.Adly = 120;
    // The extra 0.05 s lets the second tick fall inside the run, and the tolerance accepts 117 to
    // 119.
    Engine::runFrames(static_cast<int>(2.05f * static_cast<float>(platform::Time::targetFrameRate)));
    EXPECT_NEAR(StoreManager::actorInfo.Adly, 118, 1);  // the game root's 1 s routine drives it
}

} // namespace
