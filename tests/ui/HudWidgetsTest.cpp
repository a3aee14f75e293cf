// The HUD's read-outs and buttons in the real game, headless: the coin trader, the back button,
// the pet controls, the aim read-out, the place title and the loading screen's tidy-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/Records.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"
#include "world/WorldCommands.h"

using platform::Engine;

namespace {

// Boots the whole game for each test and presses real buttons by their path under the HUD, so a
// test covers the click, the profile change and the widgets together.
class HudWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::bootGame(home.path());
        // The scene, the HUD and the player must all be there before a test reads them. If the
        // wait runs out, the fatal failure makes gtest skip the test body, while TearDown still
        // stops the game.
        ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && UIManager::inst && Root::actor; }, 900));
        ui = UIManager::inst;
        // Empties the record so that what sent() lists later comes from the test, not from
        // booting.
        platform::localAnalytics().clearSent();
    }
    void TearDown() override { testing_support::stopGame(); }
    /// Presses the button at `path` under the HUD.
    void press(const std::string& path) {
        // A path that finds nothing records a failure and leaves only this helper; the calling
        // test runs on.
        platform::GameObject* o = ui->gameObject().find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<platform::Button>()->click();
    }
    ActorInfo& info() { return StoreManager::actorInfo; }
    // As a member it outlives TearDown, so the directory is still there while the game stops.
    testing_support::TempDir home;
    UIManager* ui = nullptr;
};

TEST_F(HudWidgetsTest, TheStatusWidgetsShowTheProfile) {
    // Tops the balance up by the difference. Amounts of zero or less are ignored, so this reaches
    // 1234 only from a smaller balance.
    StoreManager::addCoin(1234 - info().coin);
    StoreManager::addDiamond(56 - info().diamond);
    Engine::runFrames(2);
    EXPECT_EQ(ui->gameObject().find("Coins")->getComponent<platform::Text>()->text, "1234");
    EXPECT_EQ(ui->gameObject().find("Diamonds")->getComponent<platform::Text>()->text, "56");
    EXPECT_EQ(ui->gameObject().find("Level")->getComponent<platform::Text>()->text, DEF::getLLStr(1066) + " 1");
    const std::string exp = ui->gameObject().find("expBar/Text")->getComponent<platform::Text>()->text;
    EXPECT_EQ(exp.find('.'), std::string::npos) << exp;  // whole points of experience
    EXPECT_EQ(ui->txtPlace, DEF::getWhiteText(DEF::getLLStr(2004)));  // the hall's title, plain
    EXPECT_FALSE(ui->btnExit->activeSelf());                         // no way back from the hall
}

TEST_F(HudWidgetsTest, TheCoinTraderSellsForDiamondsAndTakesNoneItCannotServe) {
    press("btnCoinTrade");
    ASSERT_TRUE(ui->panels.panel(PanelIds::PANEL_COIN_TRADER)->activeSelf());
    EXPECT_EQ(ui->txtBuyCoin->text, "x200");
    // One buy gives level * 10 + 40 points, so the pack of ten at level 1 reads (10 + 40) * 10 =
    // x500.
    EXPECT_EQ(ui->txtBuyExp5->text, "x" + std::to_string((info().level * 10 + 40) * 10));
    // 200 diamonds pay for all four buys below: 10 + 99 + 5 + 50 = 164, which leaves 36.
    StoreManager::addDiamond(200 - info().diamond);
    const int coins = info().coin;
    const struct {
        std::string button;
        int diamonds;
        int coins;
    } buys[] = {{"coinTrader/BuyCoin/Buy", 10, 200}, {"coinTrader/BuyCoin5/Buy", 99, 2000},
                {"coinTrader/Trade5", 5, 200}, {"coinTrader/Trade50", 50, 2000}};
    // Running totals, so each press is checked against everything bought so far: the diamonds go
    // 190, 91, 86, 36 while the coins grow by 4400.
    int spent = 0;
    int got = 0;
    for (const auto& b : buys) {
        press(b.button);
        spent += b.diamonds;
        got += b.coins;
        EXPECT_EQ(info().diamond, 200 - spent) << b.button;
        EXPECT_EQ(info().coin, coins + got) << b.button;
    }
    press("coinTrader/Trade500");  // 36 diamonds left: refused, nothing changes
    EXPECT_EQ(info().diamond, 200 - spent);
    EXPECT_EQ(info().coin, coins + got);
    const std::vector<std::string>& sent = platform::localAnalytics().sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "tradeCoin_5"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "tradeCoin_50"), sent.end());
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "tradeCoin_500"), sent.end());

    const double exp = info().exp;
    press("coinTrader/BuyExp/Buy");
    EXPECT_EQ(info().diamond, 200 - spent - 10);
    // Holds while the points do not complete a level, as a level gained takes its need off exp.
    EXPECT_DOUBLE_EQ(info().exp, exp + info().level * 10 + 40);
    info().level = DEF::MAX_ACTOR_LEVEL;  // at the cap no experience is sold, and no diamond goes
    const int diamonds = info().diamond;
    press("coinTrader/BuyExp/Buy");
    EXPECT_EQ(info().diamond, diamonds);
}

// One button does two jobs, and coins waiting in stageCoin come first. The second press gets to
// the question only because the first one emptied stageCoin.
TEST_F(HudWidgetsTest, TheBackButtonFirstCollectsTheStageCoinsThenAsksInsideALevel) {
    PopupManager& popups = *PopupManager::inst;
    popups.showStageClear(300);
    const int coins = info().coin;
    // Only the level number is set and no level is loaded; it is enough to make the button ask.
    SceneManager::curLevel = 1;
    ui->clickBackToHallButton();
    EXPECT_EQ(info().coin, coins + 300);
    EXPECT_EQ(popups.stageCoin, 0);
    EXPECT_FALSE(popups.widgets.confirmBox->activeSelf());  // collecting asks nothing
    ui->clickBackToHallButton();
    EXPECT_TRUE(popups.widgets.confirmBox->activeSelf());
    EXPECT_EQ(popups.confirm.confirmMode, PopupManager::CONFIRM_MODE_GOTO_HALL);
    // The box must be closed again, or the last check would see the one opened above.
    popups.clickCanel();
    popups.hideConfirm();
    SceneManager::curLevel = 0;
    ui->clickBackToHallButton();  // in the hall, with nothing to collect, nothing happens
    EXPECT_FALSE(popups.widgets.confirmBox->activeSelf());
}

// Calls fixedUpdate by hand, so that each step of the pet's read-out can be checked on its own.
TEST_F(HudWidgetsTest, AHeldBackPetShowsItsMarkerAndADeadOneRevivesByItselfWhenItsCountdownEnds) {
    std::shared_ptr<Pet> pet = StoreManager::getFightPet();
    ASSERT_TRUE(pet);
    ui->showPetUI();
    ASSERT_TRUE(ui->pet.petHeadInfo->activeSelf());
    EXPECT_FALSE(ui->pet.petJInzhiIcon->activeSelf());
    press("PetHead");
    EXPECT_FALSE(info().fight);
    EXPECT_TRUE(ui->pet.petJInzhiIcon->activeSelf());
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getLLStr(1140));
    press("PetHead");
    EXPECT_TRUE(info().fight);
    EXPECT_FALSE(ui->pet.petJInzhiIcon->activeSelf());

    pet->dead = true;
    pet->hp = 0;
    pet->deadTime = Root::GetTimeStamp();  // just died: min(level + 5, 30) seconds to wait
    ui->fixedUpdate();
    EXPECT_EQ(ui->pet.txtPetHp->text, DEF::getLLStr(1141));
    EXPECT_TRUE(ui->pet.txtPetReliveCD->gameObject().activeSelf());
    EXPECT_EQ(ui->pet.txtPetReliveCD->text, std::to_string(std::min(pet->level + 5, 30)));
    // Moves the death back in time instead of waiting. A level 1 pet waits min(1 + 5, 30) = 6
    // seconds, so going back 7 puts the countdown at -1.
    pet->deadTime -= std::min(pet->level + 5, 30) + 1;  // the countdown passed below zero
    ui->fixedUpdate();
    EXPECT_FALSE(pet->dead);
    EXPECT_DOUBLE_EQ(pet->hp, pet->maxHp);
    // The step above revives the pet; its health text and the hidden countdown are checked after
    // one more step.
    ui->fixedUpdate();
    EXPECT_EQ(ui->pet.txtPetHp->text, "100%");
    EXPECT_FALSE(ui->pet.txtPetReliveCD->gameObject().activeSelf());
}

// The decimal is cut, not rounded: 11.99 doubles to 23.98 and shows 23.9. A zero decimal is
// dropped, so 0.01 shows 0.
TEST_F(HudWidgetsTest, TheAimDistanceShowsTwiceTheWorldDistanceWithOneDecimal) {
    const struct {
        float distance;
        const char* text;
    } cases[] = {{2.5f, "5 M  "}, {2.57f, "5.1 M  "}, {0.01f, "0 M  "}, {11.99f, "23.9 M  "}};
    for (const auto& c : cases) EXPECT_EQ(UIManager::aimDistanceText(c.distance), c.text) << c.distance;
}

// A level shows the way back and hides the hall's bag and shop buttons; the exit hint goes at
// every scene change; the hall brings the buttons back.
TEST_F(HudWidgetsTest, TheLoadingScreenClearsTheWorldLabelsAndALevelShowsItsOwnButtons) {
    platform::GameObject* labels = ui->tempUIRoot.get();
    ASSERT_NE(labels, nullptr);
    ASSERT_NE(ui->exitPoint.get(), nullptr);
    ASSERT_NE(ui->panelButtons.get(), nullptr);
    EXPECT_TRUE(ui->panelButtons->activeSelf()) << "the hall's buttons";
    ui->exitPoint->setActive(true);
    // Stands for a label left over from the hall, which the loading screen has to remove.
    labels->adoptChild(std::make_unique<platform::GameObject>("label"));
    Engine::runFrames(1);
    ASSERT_EQ(labels->childCount(), 1);
    registerWorldCommands();
    Console::execute("goto_chapter 1");
    // Stops at the loading screen first, so the labels are seen to go there and not only once the
    // level is up.
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "loading1"; }, 200));
    Engine::runFrames(2);
    EXPECT_EQ(labels->childCount(), 0);
    // No scene may be pending either, or the checks could run with another change still to come.
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "1-1" && Engine::pendingSceneName().empty(); }, 900));
    Engine::runFrames(2);
    ASSERT_NE(SceneManager::mc, nullptr);
    EXPECT_EQ(ui->txtPlace, DEF::getRedText(DEF::getLLStr(SceneManager::mc->name)));
    EXPECT_TRUE(ui->btnExit->activeSelf());
    EXPECT_FALSE(ui->exitPoint->activeSelf());
    EXPECT_FALSE(ui->panelButtons->activeSelf()) << "no hall panels on a tomb floor";

    // Shown again by hand, so that the way back to the hall has a hint of its own to hide.
    ui->exitPoint->setActive(true);
    Console::execute("goto_hall");
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Engine::pendingSceneName().empty(); }, 900));
    Engine::runFrames(2);
    EXPECT_FALSE(ui->btnExit->activeSelf());
    EXPECT_FALSE(ui->exitPoint->activeSelf());
    EXPECT_TRUE(ui->panelButtons->activeSelf());
}

} // namespace
