// Shot resolution and the aim scan against real colliders: hit chance, damage, head shots, aim
// rings, splash, chain lightning, torches, and the pet's hits and area damage.
#include <cmath>

#include "FightFixture.h"
#include "combat/BulletLightning.h"
#include "combat/LoseBlood.h"
#include "world/RoomItem.h"

using namespace fight_test;
using platform::Engine;
using platform::GameObject;

namespace {

// Fires at real enemies in a fight scene and reads the outcome from the health they lose. A test
// either turns the camera with aimAt and goes through shotTarget, where the screen ray decides
// what is struck, or calls hitEnemy directly, which leaves the aiming out and uses whatever
// aimReward already holds. testTarget leaves its offset and aim factor on the scene and the next
// shot picks them up there, so the scan has to run before the shot. Where a loop makes a new enemy
// each round, it destroys the old one and runs a step first.
class ShotTest : public FightFixture {
protected:
    /// An enemy standing in front of the player, its body under the screen centre, hate-free.
    Enemy* target(float distance = 5) {
        Enemy* e = enemyAt(3, {0, 0, distance});
        // The health must outlast the longest test: 600 body shots of 20 take at most 12000 of it.
        // With no armour a roll of 20 arrives whole, as 20 * 0.9 + 20 * 0.1.
        e->maxHp = e->hp = 100000;
        e->m_def = 0;
        return e;
    }
    /// Aims at the enemy's body (a third of its height) or head.
    void aimAt(const Enemy& e, bool head = false) {
        const glm::vec3 p = e.transform().position();
        // The test template's head sphere sits an eighth of the body's height above it.
        lookAt(head ? p + glm::vec3(0, e.colliderHeight() * 1.125f, 0) : p + glm::vec3(0, e.colliderHeight() / 3, 0));
    }
    // Returns the health lost to one shot along the current aim, so 0 stands for a miss, a refused
    // hit or nothing struck. The caller must aim first, since the enemy passed in is only measured
    // and does not steer the shot.
    float shoot(Enemy& e) {
        const float before = e.hp;
        scene->shotTarget(nullptr, glm::vec3(0), 1);
        return before - e.hp;
    }
};

TEST_F(ShotTest, TheFirstShotHitsAndNoTwoShotsInARowMissHoweverLowTheChance) {
    Enemy* e = target();
    aimAt(*e);
    actor->m_hit = 0;  // floored at 70 %
    bool lastWasMiss = false;
    int misses = 0;
    const int shots = 600;
    for (int i = 0; i < shots; ++i) {
        const float dealt = shoot(*e);
        const bool miss = dealt < 0.01f;
        if (i == 0) {
            EXPECT_FALSE(miss) << "the first shot after start";
        }
        EXPECT_FALSE(miss && lastWasMiss) << "shot " << i;
        lastWasMiss = miss;
        misses += miss;
    }
    // A 30 % miss chance, halved by the rule that a miss is followed by a hit.
    EXPECT_GT(misses, shots * 0.15);
    // If a miss can only follow a hit, a 0.3 chance gives a long-run share of 0.3 / 1.3, about
    // 0.23 or 138 of 600 shots. That lies between the bounds of 90 and 180, and 180 is what
    // independent shots would average.
    EXPECT_LT(misses, shots * 0.30);
}

TEST_F(ShotTest, AMissStillAddsHateAndRaisesTheAlarm) {
    actor->m_hit = 0;
    bool sawMiss = false;
    for (int i = 0; i < 60 && !sawMiss; ++i) {
        // Out of sight range, the enemy cannot pick the player by seeing him, so a target found
        // below must come from the missed shot.
        Enemy* e = target(10);  // beyond its sight of 7
        e->changeStateIdle();
        // Clearing the flag keeps the previous round from forcing a hit. Each round can then miss
        // at 30 %, and 60 hits in a row are practically ruled out.
        scene->lastMiss = false;
        scene->hitEnemy(*actor, *e, false, e->getLoseBloodPos(), 1);
        // Lost health means this round was a hit, which proves nothing here; the enemy is replaced
        // so that the next round starts with one that has no hate yet.
        if (e->hp < e->maxHp - 0.01f) {
            Engine::destroy(&e->gameObject());
            steps(1);
            continue;
        }
        sawMiss = true;
        EXPECT_TRUE(scene->lastMiss);
        EXPECT_EQ(e->target(), actor);
        EXPECT_TRUE(e->cryed);
        EXPECT_EQ(e->tstate, Enemy::STATE_CATCH_ENEMY);
    }
    EXPECT_TRUE(sawMiss);
}

TEST_F(ShotTest, DamageFollowsArmourAimRingHeadShotAndTheFloorOfOne) {
    struct Case {
        const char* what;
        float atk, def, armorDis, aimReward;
        bool head;
        float expected, tolerance;
    };
    // d = max((a - def) * (0.9 - armorDis), 0) + a * (armorDis + 0.1); then the ring, the head, at least 1.
    const Case cases[] = {
        {"no armour", 20, 0, 0, 1, false, 20, 0.01f},
        {"armour", 20, 10, 0, 1, false, 11, 0.01f},
        {"armour piercing", 20, 10, 0.4f, 1, false, 15, 0.01f},
        {"armour above the roll", 20, 30, 0, 1, false, 2, 0.01f},
        {"outer ring", 20, 0, 0, 0.85f, false, 17, 0.01f},
        // The head roll runs from a quarter up the range (20.32) to the top (21.28).
        {"head shot", 20, 0, 0, 1, true, 20.8f * 1.4f + 3, 0.7f},
        {"tiny roll", 0.5f, 10, 0, 1, false, 1, 0.01f},
    };
    // Worked through the formula, "armour" is 10 * 0.9 + 20 * 0.1 = 11 and "armour piercing" is 10
    // * 0.5 + 20 * 0.5 = 15. With armour above the roll the first term is cut to 0 and 2 remains,
    // while the tiny roll leaves 0.05 and is raised to 1. The head roll gives 20.32 * 1.4 + 3 =
    // 31.45 up to 21.28 * 1.4 + 3 = 32.79, which the tolerance of 0.7 around 32.12 just covers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemy* e = target();
        e->m_def = c.def;
        setAttack(c.atk);
        actor->m_armor_dis = c.armorDis;
        scene->aimReward = c.aimReward;
        const float before = e->hp;
        scene->hitEnemy(*actor, *e, c.head, e->getLoseBloodPos(), 1);
        EXPECT_NEAR(before - e->hp, c.expected, c.tolerance);
        Engine::destroy(&e->gameObject());
        steps(1);
    }
}

TEST_F(ShotTest, CriticalsBlackShotsAndTheAttackFactorMultiplyAfterTheFloor) {
    Enemy* e = target();
    actor->m_crit_pct = 1;
    actor->m_crit_damage = 2;
    actor->m_atk_pct = 1.5f;
    const float before = e->hp;
    scene->hitEnemy(*actor, *e, false, e->getLoseBloodPos(), 1);
    const float dealt = before - e->hp;
    // The bounds are 66 and 72: a critical first scales the roll of 20 by 1.1 to 1.2, then come
    // the critical damage of 2 and the attack factor of 1.5.
    EXPECT_GE(dealt, 20 * 1.1f * 2 * 1.5f - 0.01f);
    EXPECT_LE(dealt, 20 * 1.2f * 2 * 1.5f + 0.01f);
    // A black shot doubles and greys its text; a critical head shot shows "Head Crit ".
    actor->m_crit_pct = 0;
    // Both factors go back to neutral so that the 40 below can only be the roll of 20 doubled by
    // isBlack.
    actor->m_atk_pct = 1;
    scene->isBlack = true;
    const float before2 = e->hp;
    scene->hitEnemy(*actor, *e, false, e->getLoseBloodPos(), 1);
    EXPECT_NEAR(before2 - e->hp, 40, 0.01f);
}

TEST_F(ShotTest, HeadShotsHappenWhereTheHeadIs) {
    Enemy* e = target();
    aimAt(*e, true);
    EXPECT_TRUE(scene->shootHead(*e));
    // shotTarget is not told about the head and has to find it from the aim. The two results
    // cannot be confused, as a head shot deals at least 31 and a body shot 20.
    EXPECT_NEAR(shoot(*e), 20.8f * 1.4f + 3, 0.7f);
    aimAt(*e, false);
    EXPECT_FALSE(scene->shootHead(*e));
    EXPECT_NEAR(shoot(*e), 20, 0.01f);
}

TEST_F(ShotTest, AutomaticFireFindsAnEnemyOnAnOuterRingAndItsShotsCarryThatFactor) {
    StoreManager::actorInfo.fireModeAuto = true;
    // A small target on the ray through the offset (45, 45) from the centre, 6 away.
    platform::Camera* cam = Root::mainCamera.get();
    const platform::Ray ray = cam->screenPointToRay({Root::HALF_WIDTH + 45, Root::HALF_HEIGHT + 45});
    Enemy* e = target(20);
    GameObject* mark = Engine::create("Mark");
    mark->tag = "enemy";
    mark->addComponent<platform::SphereCollider>()->radius = 0.08f;
    mark->setParent(&e->gameObject(), false);
    // The position is set after parenting and in world space, so the enemy's own place 20 away
    // does not shift the mark off the ray.
    mark->transform().setPosition(ray.origin + ray.direction * 6.0f);
    steps(1);
    scene->testTarget();
    EXPECT_FLOAT_EQ(scene->aimReward, 0.85f);
    EXPECT_FLOAT_EQ(scene->offx, 45);
    EXPECT_FLOAT_EQ(scene->offy, 45);
    EXPECT_TRUE(actor->onMain);  // the scan pressed fire
    // The shot gets no offset from the test. It reaches the mark, 45 pixels off centre on both
    // axes, through the offx and offy the scan left, and the damage lands on the enemy that is the
    // mark's parent.
    const float dealt = shoot(*e);
    EXPECT_NEAR(dealt, 20 * 0.85f, 0.01f);
    // Nothing under the aim any more: fire is released.
    Engine::destroy(mark);
    steps(1);
    scene->testTarget();
    EXPECT_FALSE(actor->onMain);
}

TEST_F(ShotTest, ManualFireTestsOnlyTheCentre) {
    Enemy* e = target();
    aimAt(*e);
    // A value no scan result in these tests uses, so that an overwrite by testTarget would show.
    scene->aimReward = 0.9f;
    scene->testTarget();
    EXPECT_FLOAT_EQ(scene->offx, 0);
    EXPECT_FLOAT_EQ(scene->aimReward, 0.9f);  // kept from before
    EXPECT_FALSE(actor->onMain);              // manual fire never presses
}

TEST_F(ShotTest, AShotgunSplashesTheOthersAroundTheHitEnemy) {
    auto gun = std::make_unique<ModelGun>();
    gun->id = 301;
    gun->type = 3;
    // The raw pointer is taken before the move. The table then owns the gun and keeps it at the
    // same address, whereas gun.get() after the move would return null.
    actor->gm = gun.get();
    DataTableManager::gunTable.add(301, std::move(gun));
    Enemy* hit = target(5);
    Enemy* near = target(5);
    near->transform().setPosition({1, 0, 5});
    Enemy* far = target(5);
    far->transform().setPosition({6, 0, 5});
    const float nearBefore = near->hp, farBefore = far->hp;
    scene->hitEnemy(*actor, *hit, false, hit->getLoseBloodPos(), 1);
    EXPECT_GE(nearBefore - near->hp, 4.0f - 0.01f);  // 20 x 0.2 .. 0.5, whole points
    EXPECT_LE(nearBefore - near->hp, 10.0f + 0.01f);
    EXPECT_FLOAT_EQ(far->hp, farBefore);
    // A chain-lightning hit is no primary shot: no splash.
    const float nearBefore2 = near->hp;
    // The last argument tells the hits apart: 1 is a primary shot, and 0.6 is the share a
    // lightning bolt carries.
    scene->hitEnemy(*actor, *hit, false, hit->getLoseBloodPos(), 0.6f);
    EXPECT_FLOAT_EQ(near->hp, nearBefore2);
}

TEST_F(ShotTest, ChainLightningHandsOnAtSixTenthsAndItsHitSkipsTheAimFactor) {
    actor->m_lightning = 30;  // 125 % chance
    Enemy* first = target(5);
    Enemy* second = target(5);
    second->transform().setPosition({3, 0, 5});
    scene->aimReward = 0.8f;
    scene->hitEnemy(*actor, *first, false, first->getLoseBloodPos(), 1);
    std::vector<BulletLightning*> bolts = Engine::findComponents<BulletLightning>();
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0]->target.get(), second);
    EXPECT_FLOAT_EQ(bolts[0]->dmgPct, 0.6f);
    // Switched off once the bolt is in flight, so that its own hit cannot start another bolt and
    // hurt the enemies again while the damage is measured.
    actor->m_lightning = 0;
    const float before = second->hp;
    ASSERT_TRUE(runUntil([&] { return second->hp < before; }, 200));
    // Either factor would show here: the ring would leave 20 * 0.8 = 16 and the bolt's share 20 *
    // 0.6 = 12.
    EXPECT_NEAR(before - second->hp, 20, 0.01f);  // full damage, no ring factor
}

TEST_F(ShotTest, TorchesBreakOnTheirLastShotAndThenTakeNoMore) {
    GameObject* torch = Engine::create("Torch");
    // The tag has to match this spelling exactly.
    torch->tag = "troch";
    torch->addComponent<platform::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    torch->transform().setPosition({0, 1.6f, 3});
    auto* item = torch->addComponent<RoomItem>();
    item->hp = 1;
    GameObject* flame = Engine::create("Flame");
    item->destroyItem.push_back(platform::Ref<GameObject>(flame));
    steps(1);
    lookAt({0, 1.6f, 3});
    scene->shotTarget(nullptr, glm::vec3(0), 1);
    EXPECT_EQ(item->hp, 0);
    EXPECT_FALSE(flame->activeSelf());
    // The broken torch is still in the line of fire, so this shot checks that hp stops at 0
    // instead of going to -1.
    scene->shotTarget(nullptr, glm::vec3(0), 1);
    EXPECT_EQ(item->hp, 0);
}

TEST_F(ShotTest, HitsOnArenaOrDeadEnemiesAndShotsIntoNothingDoNothing) {
    Enemy* e = target();
    aimAt(*e);
    e->isArena = true;
    EXPECT_FLOAT_EQ(shoot(*e), 0);
    // Cleared before the second shot, so that its 0 comes from the aim alone.
    e->isArena = false;
    lookAt({0, 10, 0.01f});  // straight up: nothing within reach
    EXPECT_FLOAT_EQ(shoot(*e), 0);
}

TEST_F(ShotTest, AreaDamageReachesOnlyThoseInsideAndHalvesForBosses) {
    Enemy* inside = target(5);
    Enemy* outside = target(5);
    outside->transform().setPosition({5, 0, 5});
    Enemy* above = target(5);
    // Only 1 away from the centre along the floor but 4.5 up, so this enemy is spared only if
    // height counts.
    above->transform().setPosition({0, 4.5f, 6});
    const float a = inside->hp, b = outside->hp, c = above->hp;
    scene->attrangeTargetPctByActor({0, 0, 5}, 0.001f, 10);
    EXPECT_NEAR(a - inside->hp, 100000 * 0.001f + 10, 0.01f);
    EXPECT_FLOAT_EQ(outside->hp, b);
    EXPECT_FLOAT_EQ(above->hp, c);
    inside->isBoss = true;
    const float a2 = inside->hp;
    scene->attrangeTargetPctByActor({0, 0, 5}, 0.001f, 10);
    // The share is taken from maximum health: (100 + 10) / 2 = 55. Current health, by now 99890,
    // would give 54.945 and fall outside the tolerance.
    EXPECT_NEAR(a2 - inside->hp, (100000 * 0.001f + 10) / 2, 0.01f);
}

TEST_F(ShotTest, QueriesSkipTheDeadAndFightStateNeedsAnActiveEnemy) {
    Enemy* e = target(15);
    e->changeStateIdle();
    EXPECT_FALSE(SceneManager::isFightState());
    e->tgt->addHate(*e, actor, 1);
    EXPECT_TRUE(SceneManager::isFightState());
    EXPECT_EQ(scene->getActortEnemy(), e);
    // No step runs between this killing blow and the queries, so they have to leave the enemy out
    // at once, without waiting for its object to go.
    e->underAttack(actor, e->hp + 1);
    EXPECT_FALSE(SceneManager::isFightState());
    EXPECT_EQ(scene->getActortEnemy(), nullptr);
    EXPECT_EQ(scene->getNearEnemy(nullptr, 10), nullptr);
}

} // namespace

TEST_F(ShotTest, ADeadEnemysHeadAndBodyNoLongerStopShots) {
    Enemy* e = target();
    e->hp = 1;
    aimAt(*e, true);
    // Proves that the aim is on the head while the enemy lives; without it the later false could
    // just mean a bad aim.
    ASSERT_TRUE(scene->shootHead(*e));
    e->underAttack(actor, 10);
    ASSERT_TRUE(e->isDead);
    steps(3);
    EXPECT_FALSE(scene->shootHead(*e)) << "the head of a dead enemy";
    const platform::Ray ray = Root::mainCamera->screenPointToRay({Root::HALF_WIDTH, Root::HALF_HEIGHT});
    // Looks at everything along the ray, not just the nearest hit, so a leftover collider behind
    // another one is found too.
    for (const platform::RaycastHit& hit : platform::Physics::raycastAll(ray, DEF::SHOT_RANGE))
        EXPECT_TRUE(hit.gameObject->tag != "head" && hit.gameObject->tag != "enemy") << hit.gameObject->name;
}
