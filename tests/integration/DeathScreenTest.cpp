// Dying, reviving with a stone of life, and the revive limit, through the death screen's buttons.
#include <gtest/gtest.h>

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
#include "ui/UIManager.h"
#include "world/SceneMap.h"
#include "world/WorldCommands.h"

using platform::Engine;

namespace {

class DeathScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::bootGame(home.path());
        registerWorldCommands();
        registerPlayerCommands();
        ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Root::actor; }, 900));
        Console::execute("goto_chapter 1");
        ASSERT_TRUE(Engine::runUntil([] {
            return Engine::activeSceneName() == "1-1" && Engine::pendingSceneName().empty() && SceneMap::inst != nullptr;
        }, 900));
        ui = UIManager::inst;
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override { testing_support::stopGame(); }

    void die() {
        Console::execute("hurt 100000");
        ASSERT_TRUE(Engine::runUntil([] { return Root::actor->isDead; }, 50));
        Engine::runFrames(2);
    }
    void click(platform::GameObject* root, const std::string& path) {
        platform::GameObject* o = root->find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<platform::Button>()->click();
    }
    bool shown(const platform::Ref<platform::GameObject>& o) { return o && o->activeInHierarchy(); }

    testing_support::TempDir home;
    UIManager* ui = nullptr;
};

TEST_F(DeathScreenTest, DyingGreysTheScreenAStoneRevivesTwiceAndTheThirdDeathOnlyGoesHome) {
    StoreManager::addItem(DEF::ITEM_ID_905_STONE_OF_LIFE, 3);
    const int coins = StoreManager::actorInfo.coin;
    for (int revive = 1; revive <= 2; ++revive) {
        die();
        EXPECT_TRUE(shown(ui->deadMask));
        EXPECT_FALSE(shown(ui->gameUI));
        EXPECT_TRUE(shown(ui->btnRelife)) << "death " << revive;
        click(ui->deadMask.get(), "Panel/BtnRelife");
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
    EXPECT_EQ(UIManager::relifeTime, 0);
    EXPECT_FALSE(Root::actor->isDead);
    EXPECT_EQ(StoreManager::actorInfo.coin, coins);  // nothing of the profile is lost by dying
}

} // namespace
