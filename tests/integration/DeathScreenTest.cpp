// Dying, reviving with a stone of life, and the revive limit, through the death screen's buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "input/PlayerCommands.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "ui/RelifeVedio.h"
#include "ui/UIManager.h"
#include "data/DataTableManager.h"
#include "platform/Analytics.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"
#include "world/WorldCommands.h"

using platform::Engine;

namespace {

// Runs the game from a temporary directory, starting in chapter one, and works the death screen by
// clicking its real buttons. The helpers cover the steps the tests repeat: dying, clicking a
// button by its path, and asking whether something is visible.
class DeathScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::bootIntoChapterOne(home.path()));
        ui = UIManager::inst;
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override { testing_support::stopGame(); }

    void die() {
        // The blow goes through the console, and death is awaited for up to 50 frames. Two more
        // frames then run before a test looks at the screen.
        Console::execute("hurt 100000");
        ASSERT_TRUE(Engine::runUntil([] { return Root::actor->isDead; }, 50));
        Engine::runFrames(2);
    }
    void click(platform::GameObject* root, const std::string& path) {
        platform::GameObject* o = root->find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<platform::Button>()->click();
    }
    // An empty reference counts as not shown, and so does an active object under a hidden parent.
    bool shown(const platform::Ref<platform::GameObject>& o) { return o && o->activeInHierarchy(); }

    // Being a member, it outlives TearDown, so the directory object still exists while the game
    // stops.
    testing_support::TempDir home;
    UIManager* ui = nullptr;
};

TEST_F(DeathScreenTest, DyingGreysTheScreenAStoneRevivesTwiceAndTheThirdDeathOnlyGoesHome) {
    // One stone more than the limit of two revives, so the button missing at the third death is
    // due to the limit and not to a lack of stones.
    StoreManager::addItem(DEF::ITEM_ID_905_STONE_OF_LIFE, 3);
    const int coins = StoreManager::actorInfo.coin;
    for (int revive = 1; revive <= 2; ++revive) {
        die();
        EXPECT_TRUE(shown(ui->deadMask));
        EXPECT_FALSE(shown(ui->gameUI));
        EXPECT_TRUE(shown(ui->btnRelife)) << "death " << revive;
        click(ui->deadMask.get(), "Panel/BtnRelife");
        // The first click only opens the confirm box; the revive follows from its Yes button.
        ASSERT_TRUE(PopupManager::inst->widgets.confirmBox->activeSelf());
        click(&PopupManager::inst->gameObject(), "ConfirmBox/Panel/BtnYes");
        EXPECT_FALSE(Root::actor->isDead);
        EXPECT_GT(Root::actor->hp, 0);
        EXPECT_FALSE(shown(ui->deadMask));
        EXPECT_TRUE(shown(ui->gameUI));
        EXPECT_EQ(UIManager::relifeTime, revive);
    }
    EXPECT_EQ(StoreManager::ownItemNum(DEF::ITEM_ID_905_STONE_OF_LIFE), 1);
    die();
    EXPECT_TRUE(shown(ui->deadMask));
    EXPECT_FALSE(shown(ui->btnRelife));  // two revives a trip
    click(ui->deadMask.get(), "Panel/BtnHall");
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Engine::pendingSceneName().empty(); }, 900));
    Engine::runFrames(5);
    // Back in the hall the count starts over, so the next trip has its revives again.
    EXPECT_EQ(UIManager::relifeTime, 0);
    EXPECT_FALSE(Root::actor->isDead);
    EXPECT_EQ(StoreManager::actorInfo.coin, coins);  // nothing of the profile is lost by dying
}

TEST_F(DeathScreenTest, RevivesPaidInCoinsAndDiamondsCostWhatTheyShowAndTheThirdDeathGoesHome) {
    // Emptied first, so the event names looked for at the end can only come from this test.
    platform::localAnalytics().clearSent();
    // A reference, so later reads of coins and diamonds see the current values.
    const ActorInfo& info = StoreManager::actorInfo;
    // At level 1 the price is 10 + 110 = 120 with crv set, and 10 + 190 = 200 without.
    const int base = info.level * 10 + (info.crv ? 110 : 190);
    const float levelHp = static_cast<float>(DataTableManager::levelTable.get(info.level)->hp);
    // Adding the difference brings the purse to base * 3 - 1 whatever it held. With a base of 200
    // that is 599: the first revive leaves 399, and the second costs 400.
    StoreManager::addCoin(base * 3 - 1 - info.coin);  // enough for the first, one short of the second
    const std::string floor = Engine::activeSceneName();
    platform::GameObject* offers = ui->btnRelifeVideo.get();
    ASSERT_NE(offers, nullptr);
    RelifeVedio* offer = offers->getComponent<RelifeVedio>();
    ASSERT_NE(offer, nullptr);

    die();
    ASSERT_TRUE(shown(ui->btnRelifeVideo));
    EXPECT_EQ(offer->coinPrice->text, std::to_string(base));
    EXPECT_EQ(offer->gemPrice->text, "10");
    click(ui->deadMask.get(), "Panel/Offers/BtnCoin");
    EXPECT_EQ(info.coin, base * 2 - 1);
    EXPECT_FALSE(Root::actor->isDead);
    // The revived player gets the level table's hp, but no more than its own maximum.
    EXPECT_FLOAT_EQ(Root::actor->hp, std::min(levelHp, Root::actor->maxHp));
    EXPECT_TRUE(shown(ui->gameUI));
    EXPECT_FALSE(shown(ui->deadMask));
    Engine::runFrames(30);  // the fight goes on where it was
    EXPECT_EQ(Engine::activeSceneName(), floor);
    EXPECT_NE(SceneMap::inst, nullptr);

    die();
    EXPECT_EQ(offer->coinPrice->text, std::to_string(base * 2));  // the second revive costs twice
    EXPECT_EQ(offer->gemPrice->text, "20");
    click(ui->deadMask.get(), "Panel/Offers/BtnCoin");  // one coin short: it says so, nothing changes
    EXPECT_TRUE(Root::actor->isDead);
    EXPECT_EQ(info.coin, base * 2 - 1);
    EXPECT_NE(PopupManager::inst->lastTip.find(DEF::getLLStr(1127, DEF::getLLStr(1086))), std::string::npos);
    // Brings the diamonds to exactly the 20 asked, so the purchase must leave none.
    StoreManager::addDiamond(20 - info.diamond);
    click(ui->deadMask.get(), "Panel/Offers/BtnGem");
    EXPECT_FALSE(Root::actor->isDead);
    EXPECT_EQ(info.diamond, 0);

    die();
    // One revive paid in coins and one in diamonds use up the limit together; each kind does not
    // have its own.
    EXPECT_FALSE(shown(ui->btnRelifeVideo));
    EXPECT_FALSE(shown(ui->btnRelife));
    click(ui->deadMask.get(), "Panel/BtnHall");
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Engine::pendingSceneName().empty(); }, 900));
    Engine::runFrames(5);
    EXPECT_FALSE(Root::actor->isDead);
    EXPECT_EQ(UIManager::relifeTime, 0);
    const std::vector<std::string>& sent = platform::localAnalytics().sent();
    const std::string chapter = std::to_string(SceneManager::mc->id);
    // The last name is wrapped in std::string because the elements of a braced list in a range-for
    // must share one type.
    for (const std::string& name : {"coinRelife_" + chapter, "gemRelife_" + chapter, std::string("relife")})
        EXPECT_NE(std::find(sent.begin(), sent.end(), name), sent.end()) << name;
}

} // namespace
