// The crosshair and the radar on the first floor of the real game.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/Root.h"
#include "input/GunAim.h"
#include "input/MiniMap.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "ui/UIManager.h"
#include "world/SceneMap.h"
#include "world/WorldCommands.h"
#include "input/PlayerCommands.h"

using platform::Engine;

namespace {

// Puts the booted game's radar and reticle into known states and reads back icon offsets, colours
// and positions. SetUp finds the UI objects that the tests use without checking again; a failed
// ASSERT there skips the test body, while TearDown still stops the game. The radar test places one
// enemy at set offsets from the player, and the reticle test sets the clock itself. Both call
// updateMap or FixedUpdate by hand, so the expected pixels follow from counted calls rather than
// from frame timing.
class HudAimRadarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::bootIntoChapterOne(home.path()));
        Console::execute("god on");
        ui = UIManager::inst;
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->map);
        ASSERT_TRUE(ui->gunAim);
    }
    void TearDown() override { testing_support::stopGame(); }

    /// The floor's first living enemy, alone: the others are moved far off so only it counts.
    Enemy* loneEnemy() {
        Enemy* kept = nullptr;
        for (Enemy* e : SceneMap::inst->enemies()) {
            if (e->isDead) continue;
            if (kept == nullptr) {
                kept = e;
                continue;
            }
            // The others stay in the scene's list, about 707 units further off on the ground
            // plane, so the map still walks over them but has no reason to show them.
            e->gameObject().transform().setPosition(e->gameObject().transform().position() + glm::vec3(500, 0, 500));
        }
        return kept;
    }
    testing_support::TempDir home;
    UIManager* ui = nullptr;
};

TEST_F(HudAimRadarTest, RadarShowsEnemiesOnTheFloorWithinRangeOnly) {
    Enemy* e = loneEnemy();
    ASSERT_NE(e, nullptr);
    const glm::vec3 me = Root::actor->gameObject().transform().position();
    struct Case {
        glm::vec3 offset;
        bool shown;
    };
    // 24 units east: 67.2 px right of the centre; 26 hidden; 5 units below (the next floor) hidden.
    const Case cases[] = {{{24, 0, 0}, true}, {{26, 0, 0}, false}, {{0, -5, 0}, false}, {{0, 0, -10}, true}};
    for (const Case& c : cases) {
        e->gameObject().transform().setPosition(me + c.offset);
        // No frame runs between placing the enemy and reading its icon, so it cannot walk away
        // from the offset under test.
        ui->map->updateMap();
        platform::GameObject* icon = e->mapIcon.get();
        // A missing icon and an inactive one both count as hidden, since the second case follows
        // one in which the icon was shown.
        const bool shown = icon != nullptr && icon->activeSelf();
        EXPECT_EQ(shown, c.shown) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        if (shown) {
            const glm::vec2 at = icon->getComponent<platform::RectTransform>()->anchoredPosition;
            EXPECT_NEAR(at.x, c.offset.x * 2.8f, 1e-3);
            EXPECT_NEAR(at.y, c.offset.z * 2.8f, 1e-3);
        }
    }
    // The arrow turns against the view's yaw; the map itself stays north up.
    Root::mainCamera->transform().setEulerAngles({0, 90, 0});
    ui->map->updateMap();
    EXPECT_NEAR(ui->map->actorIcon->rotation, -90, 1e-3);
    ui->map->reset();
    Engine::runFrames(1);
    EXPECT_FALSE(e->mapIcon);
}

TEST_F(HudAimRadarTest, ReticleSpreadsRedOnATargetAndClosesWhiteThreeSecondsAfter) {
    GunAim& aim = *ui->gunAim;
    auto leftX = [&] { return aim.l->gameObject().getComponent<platform::RectTransform>()->anchoredPosition.x; };
    auto topY = [&] { return aim.t->gameObject().getComponent<platform::RectTransform>()->anchoredPosition.y; };
    EXPECT_FLOAT_EQ(leftX(), -15);
    aim.scaleOn();
    EXPECT_EQ(aim.m->color, glm::vec4(1, 0.15f, 0.1f, 1));
    // Fifteen steps of 3 px take the left edge from -15 to -60; the sixteenth below must change
    // nothing.
    for (int i = 0; i < 15; ++i) aim.FixedUpdate();
    EXPECT_FLOAT_EQ(leftX(), -60);
    EXPECT_FLOAT_EQ(topY(), 60);
    aim.FixedUpdate();
    EXPECT_FLOAT_EQ(leftX(), -60);  // stops at the limit

    const double lost = platform::Time::time;
    aim.scaleOff();
    EXPECT_EQ(aim.m->color, glm::vec4(1, 1, 1, 1));
    platform::Time::time = lost + 2.9;
    aim.FixedUpdate();
    EXPECT_FLOAT_EQ(leftX(), -60);  // still spread inside the 3 s
    platform::Time::time = lost + 3.1;
    int steps = 0;
    // The cap of 100 steps ends the loop if the reticle never closes.
    while (leftX() < -15 && steps < 100) {
        aim.FixedUpdate();
        ++steps;
    }
    // Closing goes 2 px a step: 22 steps reach -16, still short of -15, and the 23rd lands on -14.
    // The resting place after a spread is therefore -14, not the -15 it started from.
    EXPECT_EQ(steps, 23);
    EXPECT_FLOAT_EQ(leftX(), -14);
    EXPECT_FLOAT_EQ(topY(), 14);
}

} // namespace
