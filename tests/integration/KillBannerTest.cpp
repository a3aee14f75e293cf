// Kills on the first floor, shot by the automatic fire: each kill's experience banner slides in,
// holds and leaves, one after another in the order of the kills.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/Root.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "world/SceneMap.h"

using platform::Engine;

namespace {

struct Seen {
    int mode = 0;
    int num = 0;
    float firstX = 0;
    float nearestCentre = 1e9f;
    float lastX = 0;
};

class KillBannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::bootIntoChapterOne(home.path()));
        Console::execute("god on");
        StoreManager::actorInfo.fireModeAuto = true;
    }
    void TearDown() override { testing_support::stopGame(); }

    /// Every living enemy of the floor but the first `keep`, moved far away.
    std::vector<Enemy*> keepEnemies(size_t keep) {
        std::vector<Enemy*> kept;
        for (Enemy* e : SceneMap::inst->enemies()) {
            if (e->isDead) continue;
            if (kept.size() < keep) {
                kept.push_back(e);
                continue;
            }
            e->gameObject().transform().setPosition(e->gameObject().transform().position() + glm::vec3(500, 0, 500));
        }
        return kept;
    }
    /// Holds `e` right in front of the view until the automatic fire has shot it dead.
    bool shootDown(Enemy& e) {
        e.hp = 1;
        return Engine::runUntil([&] {
            if (!e.isDead) {
                const platform::Transform& eye = Root::mainCamera->transform();
                glm::vec3 ahead = eye.position() + glm::normalize(glm::vec3(eye.forward().x, 0, eye.forward().z)) * 2.5f;
                ahead.y = Root::actor->transform().position().y;
                e.gameObject().transform().setPosition(ahead);
            }
            watch();
            return e.isDead;
        }, 400) && Engine::runUntil([&] {
            watch();
            return e.hadeDrop;  // the sweep has paid for it
        }, 200);
    }
    /// Notes each banner that comes on screen and how it moves.
    void watch() {
        PopupManager& p = *PopupManager::inst;
        if (!p.curPopItem || !p.popItemShown) {
            showing = false;
            return;
        }
        if (!showing) {
            seen.push_back({p.curPopItem->mode, p.curPopItem->num, p.popItemX, 1e9f, p.popItemX});
            showing = true;
        }
        const float centre = static_cast<float>(platform::Device::screenWidth() / 2);
        seen.back().nearestCentre = std::min(seen.back().nearestCentre, std::abs(p.popItemX - centre));
        seen.back().lastX = p.popItemX;
    }

    /// The experience of the newest experience banner waiting or on screen.
    static int lastQueuedExp() {
        const PopupManager& p = *PopupManager::inst;
        for (auto it = p.popItemList.rbegin(); it != p.popItemList.rend(); ++it)
            if (it->mode == PopItem::MODE_EXP) return it->num;
        return p.curPopItem && p.curPopItem->mode == PopItem::MODE_EXP ? p.curPopItem->num : -1;
    }

    testing_support::TempDir home;
    std::vector<Seen> seen;
    bool showing = false;
};

TEST_F(KillBannerTest, TwoKillsShowTheirExperienceBannersOneAfterTheOtherInOrder) {
    std::vector<Enemy*> two = keepEnemies(2);
    ASSERT_EQ(two.size(), 2u);
    PopupManager& popups = *PopupManager::inst;
    Engine::runUntil([&] { return !popups.curPopItem && popups.popItemList.empty(); }, 600);  // arrival banners done
    ASSERT_TRUE(shootDown(*two[0]));
    const int firstExp = lastQueuedExp();
    ASSERT_TRUE(shootDown(*two[1]));
    const int secondExp = lastQueuedExp();
    Engine::runUntil([&] {
        watch();
        return !popups.curPopItem && popups.popItemList.empty();
    }, 1200);

    std::vector<Seen> exp;
    for (const Seen& s : seen)
        if (s.mode == PopItem::MODE_EXP) exp.push_back(s);
    ASSERT_EQ(exp.size(), 2u);
    EXPECT_EQ(exp[0].num, firstExp);  // the first kill's banner comes first
    EXPECT_EQ(exp[1].num, secondExp);
    const float width = static_cast<float>(platform::Device::screenWidth());
    for (const Seen& s : exp) {
        EXPECT_GT(s.firstX, width) << "enters from the right";
        EXPECT_LT(s.nearestCentre, 2.0f) << "holds at the centre";
        EXPECT_LT(s.lastX, -90.0f) << "leaves to the left";
    }
}

} // namespace
