// The first chapter's boss and its story scene: it waits for the player, starts the scene within
// eight units, holds still through the dialogue and fights once the scene's event is recorded.
#include "FightFixture.h"
#include "combat/ActorPorts.h"
#include "core/NpcIds.h"

using namespace fight_test;

namespace {

class BossStoryTest : public FightFixture {
protected:
    void TearDown() override {
        ActorPorts::get().scene.storyConversation = nullptr;
        ActorPorts::get().scene.gotoStory = nullptr;
        FightFixture::TearDown();
    }
    /// A dialogue frame stand-in: records the scenes asked for; `talking` while one plays.
    void fillStoryPorts() {
        ActorPorts::Scene& s = ActorPorts::get().scene;
        s.storyConversation = [this] { return talking; };
        s.gotoStory = [this](int id) {
            asked.push_back(id);
            talking = true;
            return true;
        };
    }
    std::vector<int> asked;
    bool talking = false;
};

TEST_F(BossStoryTest, TheBossStartsItsSceneWithinEightUnitsAndFightsOnlyOnceTheEventIsRecorded) {
    fillStoryPorts();
    StoreManager::actorInfo.storyList.clear();
    // In sight but beyond eight units: no scene, and no chase either.
    DataTableManager::enemyTable.get(101)->scope = 12.5f;
    Enemy* boss = enemyAt(101, {0, 0, 10}, false, true);
    boss->changeStateIdle();
    steps(5);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(boss->tstate, Enemy::STATE_IDLE);
    EXPECT_EQ(boss->target(), nullptr);

    boss->transform().setPosition({0, 0, 6});
    steps(1);
    EXPECT_EQ(asked, std::vector<int>{NpcIds::STORY_FIRST_BOSS});
    steps(30);  // the dialogue plays
    EXPECT_EQ(asked.size(), 1u) << "one scene while it plays";
    EXPECT_EQ(boss->tstate, Enemy::STATE_IDLE);

    // The last line recorded the event, but the frame is still up: it still waits.
    StoreManager::actorInfo.storyList.push_back(NpcIds::STORY_FIRST_BOSS);
    steps(5);
    EXPECT_EQ(boss->tstate, Enemy::STATE_IDLE);
    talking = false;
    steps(2);
    EXPECT_EQ(boss->tstate, Enemy::STATE_CATCH_ENEMY);
    EXPECT_EQ(boss->target(), actor);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BossStoryTest, WithNoDialogueToPlayTheBossDoesNotWaitAndOtherBossesNeverDo) {
    StoreManager::actorInfo.storyList.clear();
    Enemy* first = enemyAt(101, {0, 0, 6}, false, true);
    first->changeStateIdle();
    steps(2);
    EXPECT_EQ(first->tstate, Enemy::STATE_CATCH_ENEMY);
    first->gameObject().setActive(false);  // put aside: a boss off the floor asks for nothing
    fillStoryPorts();
    addEnemyKind(102, 2, 0, 520, 14, 3, 1);
    Enemy* other = enemyAt(102, {3, 0, 6}, false, true);
    other->changeStateIdle();
    steps(2);
    EXPECT_EQ(other->tstate, Enemy::STATE_CATCH_ENEMY);
    EXPECT_TRUE(asked.empty());
}

} // namespace
