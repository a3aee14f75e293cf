/*
 * Boots the real game headless and drives its popup layer through the live PopupManager, comparing
 * the manager's own state with the widgets that show it. The fixture waits for the singletons
 * before a test body runs, and stops the game after it. Two styles of driving are used: the reward
 * slide is stepped by direct calls, while tips, the progress bar and the level pictures run on
 * engine frames counted from game seconds. Confirm actions are replaced by counters or left to
 * write down their result, so an answer can be checked by what it ran.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

#include "TestSupport.h"
#include "core/DEF.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "ui/RankUpView.h"
#include "ui/UIManager.h"

using platform::Engine;

namespace {

/// The real game, headless, until the HUD and the popup layer are online in the hall.
class PopupManagerTest : public ::testing::Test {
protected:
    // The two singletons appear some frames after the boot, so their pointers can't be read
    // straight away. The limit of 400 turns a boot that never reaches the hall into a failure
    // instead of a hang, and a fatal failure here makes gtest skip the test body but still run
    // TearDown.
    void SetUp() override {
        testing_support::bootGame(home.path());
        ASSERT_TRUE(Engine::runUntil([] { return UIManager::inst != nullptr && PopupManager::inst != nullptr; }, 400));
        popup = PopupManager::inst;
    }
    // The time scale is static and outlives a test. A failed assertion between the hall question
    // and its answer would leave it at 0, and the next test would start paused.
    void TearDown() override {
        platform::Time::timeScale = 1;
        testing_support::stopGame();
    }
    /// Runs the game headless for `seconds` of game time.
    static void advance(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame. At a rate of 30, 0.1 s should be
        // 3 frames, but a float product just under 3 would be cut to 2 without it.
        Engine::runFrames(static_cast<int>(seconds * static_cast<float>(platform::Time::targetFrameRate) + 0.5f));
    }
    /// Clicks the button at `path` under the popup layer.
    void click(const std::string& path) {
        // The fatal checks leave this helper, not the calling test, so after a failed lookup the
        // test goes on without the click. The path goes into the message to tell which button was
        // not found.
        platform::GameObject* o = popup->gameObject().find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->getComponent<platform::Button>(), nullptr) << path;
        o->getComponent<platform::Button>()->click();
    }
    testing_support::TempDir home;
    PopupManager* popup = nullptr;
};

// Three rewards are queued before the first step, then showPopItem is called directly, so the
// slide advances by calls and not by frames. The queue and the current item are emptied first
// because anything left from the boot would shift the recorded order.
TEST_F(PopupManagerTest, RewardsGainedTogetherSlideThroughOneAfterAnotherInOrder) {
    popup->popItemList.clear();
    popup->curPopItem.reset();
    Item gem;
    gem.id = 2;
    gem.num = 3;
    popup->addPopCoin(50);
    popup->addPopitem(gem);
    popup->addPopDiamond(10);
    const float width = static_cast<float>(platform::Device::screenWidth());

    std::vector<int> shownModes;
    std::vector<std::string> icons;
    // Runs while a reward is on its way or still queued. The bound of 1000 ends the loop if a
    // slide never finishes, and the checks after it then fail.
    for (int step = 0; step < 1000 && (popup->curPopItem || !popup->popItemList.empty()); ++step) {
        // Taken before the call so that the change from hidden to shown can be seen. Each reward
        // is therefore recorded once, on the step that brings it in, and not on every step it
        // stays visible.
        const bool wasShown = popup->popItemShown;
        popup->showPopItem();
        if (!wasShown && popup->popItemShown) {
            // Entering: just off the right edge, filled, the widget up.
            EXPECT_FLOAT_EQ(popup->popItemX, width + 100);
            shownModes.push_back(popup->curPopItem->mode);
            icons.push_back(popup->popItemIcon);
            ASSERT_TRUE(popup->widgets.popItem);
            EXPECT_TRUE(popup->widgets.popItem->activeSelf());
            EXPECT_EQ(popup->widgets.popItemIcon->sprite, popup->popItemIcon);
        }
        // This pair of values picks one moment of the pause. The tolerance of 2 lets a slide that
        // moves in steps stop slightly beside the exact middle.
        if (popup->popState == 1 && popup->popDelay == 90) {
            // Held near the centre before it leaves.
            EXPECT_NEAR(popup->popItemX, width / 2, 2.0f);
        }
    }
    EXPECT_EQ(shownModes, (std::vector<int>{PopItem::MODE_COIN, PopItem::MODE_ITEM, PopItem::MODE_DIAMOND}));
    EXPECT_EQ(icons, (std::vector<std::string>{"image/icon/rewardIcon/coin", "image/icon/rewardIcon/bloodGem",
                                               "image/icon/rewardIcon/diamond"}));
    // The last reward must have gone out past the left edge, the opposite side from where it came
    // in, before the widget is switched off.
    EXPECT_LT(popup->popItemX, -100);
    EXPECT_FALSE(popup->widgets.popItem->activeSelf());
}

// Every mode gets a counter as its action, including modes that no row asks for, so a yes that
// runs the wrong one shows up as an extra key in `ran`.
TEST_F(PopupManagerTest, EachQuestionSetsItsModeAndTheYesAnswerRunsOnlyThatModesAction) {
    std::map<int, int> ran;
    for (int mode = 0; mode < ConfirmModes::CONFIRM_MODE_COUNT; ++mode)
        popup->confirm.setAction(mode, [&ran, mode] { ++ran[mode]; });

    // The question is kept as a callable because it has to be raised inside the loop, after the
    // counters are cleared, and one at a time.
    struct Case {
        std::function<void()> ask;
        int mode;
    };
    const std::vector<Case> cases{
        {[&] { popup->showConfirmSell(120); }, PopupManager::CONFIRM_MODE_SELL_GUN},
        {[&] { popup->showResetGunExtinfo(5); }, PopupManager::CONFIRM_MODE_RESET_GUN_EXTINFO},
        {[&] { popup->showConfirmRelife("Stone"); }, PopupManager::CONFIRM_MODE_RELIFE},
        {[&] { popup->showConfirmResetGunRank(5); }, PopupManager::CONFIRM_MODE_RESET_GUN_RANK},
        {[&] { popup->showConfirmResetPetRank(5); }, PopupManager::CONFIRM_MODE_RESET_PET_RANK},
        {[&] { popup->showConfirmReleasePet(30); }, PopupManager::CONFIRM_MODE_RELEASE_PET},
        {[&] { popup->showConfirmGoodEvaluation(); }, PopupManager::CONFIRM_MODE_GOOD_EVALUATION},
        {[&] { popup->showConfirmClearTalent(40); }, PopupManager::CONFIRM_MODE_CLEAR_TALENT},
        {[&] { popup->showConfirmRelifePet("Stone"); }, PopupManager::CONFIRM_MODE_RELIFE_PET},
        {[&] { popup->showConfirmGotoHall(); }, PopupManager::CONFIRM_MODE_GOTO_HALL},
        {[&] { popup->showConfirmSaveCloud(); }, PopupManager::CONFIRM_SAVE_CLOUD},
        {[&] { popup->showConfirmQuitGame(); }, PopupManager::CONFIRM_QUIT_GAME},
        {[&] { popup->showConfirmSellTreasure(9); }, PopupManager::CONFIRM_MODE_SELL_TREASURE},
        {[&] { popup->showConfirmSellArti(9); }, PopupManager::CONFIRM_MODE_SELL_ARTI},
        {[&] { popup->showConfirmIncDailyCave(); }, PopupManager::CONFIRM_MODE_INC_DAILY_CAVE},
    };
    for (const Case& c : cases) {
        ran.clear();
        c.ask();
        EXPECT_EQ(popup->confirm.confirmMode, c.mode);
        popup->clickConfirm();
        // Comparing the whole map checks two things at once: the asked mode ran exactly once, and
        // no other mode ran at all.
        EXPECT_EQ(ran, (std::map<int, int>{{c.mode, 1}})) << "mode " << c.mode;
        EXPECT_EQ(platform::Time::timeScale, 1) << "mode " << c.mode;
        // The no follows without a new question, so the map must still hold the single run left by
        // the yes.
        popup->clickCanel();
        EXPECT_EQ(ran, (std::map<int, int>{{c.mode, 1}})) << "no answer ran something, mode " << c.mode;
    }
    // The price goes into the text; the diamond-cost question keeps the mode it found.
    popup->showConfirmSell(120);
    EXPECT_NE(popup->confirm.confirmText.find("120"), std::string::npos) << popup->confirm.confirmText;
    popup->showCostDimond(25, 0, 0);
    EXPECT_EQ(popup->confirm.confirmText, "Do you really want to spend 25 diamonds?");
    // SELL_GUN is expected because the sell question just above set it. Putting another question
    // between the two calls would change this value.
    EXPECT_EQ(popup->confirm.confirmMode, PopupManager::CONFIRM_MODE_SELL_GUN);
}

// The same question is answered twice, first with no and then with yes. Both must bring the time
// scale back from 0 to 1, and the counter tells them apart: 0 after the no, 1 after the yes. The
// buttons are clicked directly, so no frames have to pass while time stands still.
TEST_F(PopupManagerTest, GoingToTheHallPausesUntilAnAnswerAndTheBoxButtonsCloseIt) {
    int wentToHall = 0;
    popup->confirm.setAction(PopupManager::CONFIRM_MODE_GOTO_HALL, [&] { ++wentToHall; });
    popup->showConfirmGotoHall();
    EXPECT_EQ(platform::Time::timeScale, 0);
    ASSERT_TRUE(popup->widgets.confirmBox);
    EXPECT_TRUE(popup->widgets.confirmBox->activeSelf());
    EXPECT_EQ(popup->widgets.confirmText->text, popup->confirm.confirmText);

    click("ConfirmBox/Panel/BtnNo");
    EXPECT_EQ(platform::Time::timeScale, 1);
    EXPECT_EQ(wentToHall, 0);
    EXPECT_FALSE(popup->widgets.confirmBox->activeSelf());

    popup->showConfirmGotoHall();
    click("ConfirmBox/Panel/BtnYes");
    EXPECT_EQ(platform::Time::timeScale, 1);
    EXPECT_EQ(wentToHall, 1);
    EXPECT_FALSE(popup->widgets.confirmBox->activeSelf());
}

// This question has a widget of its own instead of the common confirm box. The address is kept in
// storePageOpened, and rfind with position 0 tests only how it begins.
TEST_F(PopupManagerTest, TheRatingAnswerOpensTheEditionsStorePage) {
    popup->showConfirmGoodEvaluation();
    ASSERT_TRUE(popup->widgets.ratingObj);
    EXPECT_TRUE(popup->widgets.ratingObj->activeSelf());
    click("Rating/Panel/BtnRate");
    EXPECT_FALSE(popup->widgets.ratingObj->activeSelf());
    EXPECT_EQ(popup->storePageOpened.rfind("https://", 0), 0u) << popup->storePageOpened;
}

// At the second check 6.8 s have passed since the first tip but 3.8 s since the second. A timer
// that was not restarted would have run out 1 s into the second tip. At 4.1 s the line must be
// gone.
TEST_F(PopupManagerTest, ASecondTipReplacesTheFirstAndGetsAFullFourSeconds) {
    popup->showTips("first");
    advance(3.00f);  // 3 s
    popup->showTips("second");
    advance(3.80f);  // 3.8 s more
    EXPECT_TRUE(popup->tipsTop.shown);
    ASSERT_TRUE(popup->widgets.tipsTop);
    EXPECT_EQ(popup->widgets.tipsTop->text, "second");
    EXPECT_TRUE(popup->widgets.tipsTop->gameObject().activeSelf());
    advance(0.30f);
    EXPECT_FALSE(popup->tipsTop.shown);
    EXPECT_FALSE(popup->widgets.tipsTop->gameObject().activeSelf());
}

// The short advances give the layer frames in which to redraw the line after each change. The tip
// has had 4.2 s when the notice is looked for again, just past its four seconds. An empty text
// takes the notice away.
TEST_F(PopupManagerTest, ALastingNoticeHoldsTheTipLineBetweenTipsUntilTakenAway) {
    popup->showLasting("saves fail");
    advance(0.10f);
    ASSERT_TRUE(popup->widgets.tipsTop);
    EXPECT_TRUE(popup->widgets.tipsTop->gameObject().activeSelf());
    EXPECT_NE(popup->widgets.tipsTop->text.find("saves fail"), std::string::npos);
    popup->showTips("passing");
    advance(0.10f);
    EXPECT_EQ(popup->widgets.tipsTop->text, "passing");
    advance(4.10f);
    EXPECT_NE(popup->widgets.tipsTop->text.find("saves fail"), std::string::npos) << "back after the tip";
    EXPECT_TRUE(popup->widgets.tipsTop->gameObject().activeSelf());
    popup->showLasting("");
    advance(0.10f);
    EXPECT_FALSE(popup->widgets.tipsTop->gameObject().activeSelf());
}

// Checks both sides of the limit: one item short of the maximum still leaves room, exactly the
// maximum does not. The last tip is cleared in between so the text found can only come from the
// refusal.
TEST_F(PopupManagerTest, AFullEquipmentBagRefusesWithTheBagFullTip) {
    StoreManager::actorInfo.equipList.clear();
    for (int i = 0; i < DEF::MAX_EQUIP_BAG_SIZE - 1; ++i) StoreManager::actorInfo.equipList.push_back(std::make_shared<Equip>());
    EXPECT_TRUE(popup->canAddEquip());
    StoreManager::actorInfo.equipList.push_back(std::make_shared<Equip>());
    popup->lastTip.clear();
    EXPECT_FALSE(popup->canAddEquip());
    EXPECT_EQ(popup->lastTip, DEF::getLLStr(1128));
}

TEST_F(PopupManagerTest, StageCoinsAreOfferedGreyedWhenCollectedAndClearedInTheHall) {
    popup->showStageClear(340);
    ASSERT_TRUE(popup->widgets.stageClearPanel);
    EXPECT_TRUE(popup->widgets.stageClearPanel->activeSelf());
    EXPECT_EQ(popup->widgets.txtStageCoin->text, "340");
    EXPECT_EQ(popup->widgets.txtStageCoin->color, DEF::COLOR_GREEN);
    EXPECT_TRUE(popup->widgets.stageClearStep1->activeSelf());
    EXPECT_FALSE(popup->widgets.stageClearStep2->activeSelf());
    popup->clearStageMoney();
    EXPECT_EQ(popup->widgets.txtStageCoin->color, DEF::COLOR_GREY);
    EXPECT_TRUE(popup->widgets.stageClearStep2->activeSelf());
    EXPECT_EQ(popup->stageCoin, 340);  // collecting is the back button's; this only greys
    popup->hideStageClear();
    EXPECT_EQ(popup->stageCoin, 0);
    EXPECT_FALSE(popup->widgets.stageClearPanel->activeSelf());
}

// Counts the calls so that a second one would be noticed. Its lifetime matters as well: the popup
// keeps a plain pointer to it.
struct CountingOwner : PrograssOwner {
    int over = 0;
    void OnGrassOver() override { ++over; }
};

// With a 1 s bar, half a second gives about 0.5, and 1.3 s in all is past the end, so the owner
// has been called once. The second owner is destroyed while its bar is still running. The pointer
// must be null before more frames run, or the finished bar would call a dead object; the bar still
// hides by itself.
TEST_F(PopupManagerTest, TheProgressBarFillsThenCallsItsOwnerOnceAndAGoneOwnerIsForgotten) {
    CountingOwner owner;
    popup->showPrograss(&owner, 1.0f);
    EXPECT_TRUE(UIManager::inst->storyModeShown);
    EXPECT_TRUE(popup->widgets.prograssBar->activeSelf());
    advance(0.50f);
    EXPECT_NEAR(popup->prograssValue, 0.5f, 0.05f);
    advance(0.80f);
    EXPECT_EQ(owner.over, 1);
    EXPECT_FALSE(UIManager::inst->storyModeShown);
    EXPECT_FALSE(popup->widgets.prograssBar->activeSelf());

    {
        CountingOwner gone;
        popup->showPrograss(&gone, 1.0f);
    }
    EXPECT_EQ(popup->pitem, nullptr);
    advance(1.20f);  // nothing left to call
    EXPECT_FALSE(popup->widgets.prograssBar->activeSelf());
}

// Both pictures start at the same moment and may be up together. At 2.8 s the level picture has
// gone while the rank picture still stands; at 3.1 s that one has gone too.
TEST_F(PopupManagerTest, LevelUpAndRankUpPicturesHideThemselves) {
    popup->showLevelUp();
    ASSERT_TRUE(popup->widgets.levelUp);
    EXPECT_TRUE(popup->widgets.levelUp->activeSelf());
    popup->showRankUp("image/icon/q4");
    ASSERT_TRUE(popup->widgets.rankUpView);
    EXPECT_TRUE(popup->widgets.rankUpView->gameObject().activeSelf());
    EXPECT_EQ(popup->widgets.rankUpView->icon->sprite, "image/icon/q4");
    advance(2.80f);  // 2.8 s
    EXPECT_FALSE(popup->widgets.levelUp->activeSelf());
    EXPECT_TRUE(popup->widgets.rankUpView->gameObject().activeSelf());
    advance(0.30f);
    EXPECT_FALSE(popup->widgets.rankUpView->gameObject().activeSelf());
}

} // namespace
