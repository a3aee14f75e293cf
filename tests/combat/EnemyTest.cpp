// The enemy on a small walled floor: its values, noticing, chasing on the navigation mesh,
// attacking, calling its kin, the leash, status effects, escalation and the death payout.
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "FightFixture.h"
#include "combat/ActorPorts.h"
#include "combat/BossBloodView.h"
#include "core/SoundNumbers.h"
#include "platform/Animation.h"
#include "platform/TextBillboard.h"
#include "services/AnalyticsManager.h"
#include "world/BornPoint.h"

using namespace fight_test;
using platform::Engine;
using platform::GameObject;

namespace {

// Adds nothing to the fixture but a name. GoogleTest builds a new object for each test, so the
// enemies, tables and player that one test changes have to be set up again by the next.
class EnemyTest : public FightFixture {};

// Distance on the floor plane, with height left out. The player's position is set at y 0.9 and an
// enemy stands near 0, so a full 3D length would overstate the gap: 2 apart on the floor would
// read as about 2.19.
float horizontal(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The expected numbers are worked by hand from the record. Run speed is four fifths of the table's
// 3, so 2.4, and the leash is six times the sight, 7 x 6 = 42. An elite has three times the health
// and 1.2 times the sight, leash and run speed: 180, 8.4, 50.4 and 2.88. One floor deeper adds 5 %
// health, 60 to 63.
TEST_F(EnemyTest, InitTakesTheRecordTheChapterAndTheRank) {
    struct Case {
        const char* what;
        int id;
        bool elite, boss;
        int deep;
        float hp, scope, outDis, run, atkDist, bulletSpeed;
        bool great;
    };
    // Kind 3: hp 50, scope 7, run 3, reach 1.4; chapter 1 adds 10 health. Kind 7 spits; 101 is a boss.
    const Case cases[] = {
        {"plain", 3, false, false, 1, 60, 7, 42, 2.4f, 1.4f, 6, false},
        {"below the first floor", 3, false, false, 2, 63, 7, 42, 2.4f, 1.4f, 6, false},
        {"elite", 3, true, false, 1, 180, 8.4f, 50.4f, 2.88f, 1.4f, 6, false},
        {"boss", 101, false, true, 1, 710, 12, 1200, 2.08f, 1.4f, 6, false},
    };
    // The table record is edited before the first spawn because the enemy takes its values from it
    // there. 2.6 x 0.8 gives the expected 2.08, and the leash of 1200 is a hundred times the sight
    // after the cut to 12, not 1250.
    DataTableManager::enemyTable.get(101)->runSpeed = 2.6f;
    DataTableManager::enemyTable.get(101)->scope = 12.5f;  // sight is cut to a whole number
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneManager::deep = c.deep;
        Enemy* e = map->spawnEnemy(c.id, c.elite, c.boss, {0, 0, 8}, 1, 1);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->maxHp, c.hp, 0.01f);
        EXPECT_NEAR(e->hp, e->maxHp, 0.01f);
        EXPECT_NEAR(e->scope, c.scope, 0.01f);
        EXPECT_NEAR(e->outDis, c.outDis, 0.01f);
        EXPECT_NEAR(e->run_speed, c.run, 0.01f);
        EXPECT_NEAR(e->atkDist, c.atkDist, 0.01f);
        EXPECT_EQ(e->isGreatSpider, c.great);
        // Reads as an implication: a ranked enemy must have a health bar. For a plain enemy the
        // right side is already true, so the row passes with or without one.
        EXPECT_EQ(static_cast<bool>(e->bloodBar) || !(c.elite || c.boss), true);
        EXPECT_NEAR(e->halfPos.y, e->colliderHeight() / 2, 1e-4f);
    }
    // A spitting boss fires the large spit, faster, from twice as far.
    addEnemyKind(102, 2, 1, 520, 14, 3, 1);
    Enemy* spitter = map->spawnEnemy(102, false, true, {0, 0, 8}, 1, 1);
    ASSERT_NE(spitter, nullptr);
    EXPECT_TRUE(spitter->isGreatSpider);
    EXPECT_FLOAT_EQ(spitter->bulletSpeed, 10);
    EXPECT_FLOAT_EQ(spitter->maxAtkDelay, 0.8f);
    EXPECT_NEAR(spitter->atkDist, 2.8f, 1e-4f);
}

TEST_F(EnemyTest, NoticesThePlayerChasesOnTheMeshAndHurtsInBothAttacks) {
    Enemy* e = enemyAt(3, {0, 0, 6});
    // Starts from standing still, so that the step below has to do the noticing itself and the
    // chase cannot be left over from the spawn.
    e->changeStateIdle();
    steps(1);
    EXPECT_EQ(e->target(), actor);  // within its sight of 7
    EXPECT_EQ(e->tstate, Enemy::STATE_CATCH_ENEMY);
    const float startHp = actor->hp;
    bool sawAttack1 = false, sawAttack2 = false;
    float closest = 100;
    // The condition doubles as a probe that runs while the fight goes on. The flags are gathered
    // with |= because the enemy is in one attack state at a time and leaves it again; reading the
    // state after the loop would show one of them at most.
    runUntil([&] {
        sawAttack1 |= e->tstate == Enemy::STATE_ATTACK_1;
        sawAttack2 |= e->tstate == Enemy::STATE_ATTACK_2;
        closest = std::min(closest, horizontal(e->transform().position(), actor->transform().position()));
        EXPECT_LT(std::abs(e->transform().position().y), 0.2f);  // on the floor, never floating
        // Asking for more than 20 health lost keeps the fight going past a first light hit, so the
        // distance and height probes see several rounds of chasing and striking.
        return sawAttack1 && sawAttack2 && actor->hp < startHp - 20;
    }, 1500);
    EXPECT_TRUE(sawAttack1);
    EXPECT_TRUE(sawAttack2);
    EXPECT_LT(actor->hp, startHp);
    // The enemy has to stop at its reach instead of walking into the player; the 0.05 leaves room
    // for the last bit of movement before it halts.
    EXPECT_LE(closest, e->atkDist + 0.05f);
}

TEST_F(EnemyTest, AnEnemyOutOfSightOrOnAnotherHeightWandersInItsBox) {
    Enemy* e = enemyAt(3, {0, 0, 15});
    // The last two arguments are half the width of the wander box in x and in z. Around (0, 15)
    // with 3 and 2, a stroll may aim at x from -3 to 3 and z from 13 to 17, which is what the
    // checks on tgtPos measure.
    e->setBornPoint({0, 0, 15}, 3, 2);
    // Ends the standing wait at once. Left alone, changeStateIdle draws at least 100 steps, and
    // the two steps below would still find it idle.
    e->idleTime = 0;
    steps(2);
    ASSERT_EQ(e->tstate, Enemy::STATE_WALK_RANDOM);
    EXPECT_LE(std::abs(e->tgtPos.x), 3.0f);
    EXPECT_LE(std::abs(e->tgtPos.z - 15), 2.0f);
    // Reaching the chosen point sends it back to standing. The target must still be null then,
    // which shows that the stroll ended by arrival and not because it noticed somebody.
    EXPECT_TRUE(runUntil([&] { return e->tstate == Enemy::STATE_IDLE; }, 800));
    EXPECT_EQ(e->target(), nullptr);
}

TEST_F(EnemyTest, TheFirstHitCallsIdleKinInRangeAndNobodyElse) {
    Enemy* hit = enemyAt(3, {0, 0, 15});
    Enemy* kin = enemyAt(3, {5, 0, 15});        // same kind, 5 away: inside 10 x 0.7
    Enemy* far = enemyAt(3, {-12, 0, 15});      // same kind, beyond the call
    Enemy* other = enemyAt(7, {3, 0, 15});      // another kind
    // The call reaches kin that stand idle, so the four are put in that state first. A change in
    // one of them can then come from the alarm alone.
    for (Enemy* e : {hit, kin, far, other}) e->changeStateIdle();
    // No step runs between the hit and the checks: the alarm is raised inside underAttack, and the
    // kin change state and take the attacker as target during that same call.
    hit->underAttack(actor, 5);
    EXPECT_EQ(hit->tstate, Enemy::STATE_CATCH_ENEMY);
    EXPECT_EQ(kin->tstate, Enemy::STATE_CATCH_ENEMY);
    EXPECT_EQ(kin->target(), actor);
    EXPECT_EQ(far->tstate, Enemy::STATE_IDLE);
    EXPECT_EQ(other->tstate, Enemy::STATE_IDLE);
    // Later hits raise no second alarm.
    far->transform().setPosition({-6, 0, 15});
    // The far one now stands 6 away, inside the 7 that the call reaches, so distance no longer
    // explains its silence. It stays idle because the alarm belongs to the first hit.
    hit->underAttack(actor, 5);
    EXPECT_EQ(far->tstate, Enemy::STATE_IDLE);
}

TEST_F(EnemyTest, LedPastItsLeashItRunsHomeHealedAndCannotBeHurt) {
    Enemy* e = enemyAt(3, {0, 0, 6});
    // Shortens the leash from 42 to 4, so that a short retreat of the player is enough to snap it
    // on this small floor.
    e->outDis = 4;
    steps(1);
    ASSERT_EQ(e->tstate, Enemy::STATE_CATCH_ENEMY);
    // Takes 20 of its 60 health, so that the full health checked after the turn for home can only
    // come from healing.
    e->underAttack(actor, 20);
    const float chase = e->run_speed;
    // The player backs away: the enemy follows until the leash snaps.
    actor->transform().setPosition({0, 0.9f, -16});
    ASSERT_TRUE(runUntil([&] { return e->tstate == Enemy::STATE_GO_BACK; }, 800));
    EXPECT_FLOAT_EQ(e->hp, e->maxHp);
    // The way home is half as fast again as the chase: 2.4 x 1.5 = 3.6. The value is read from the
    // navigation agent, which does the moving, and run_speed is kept beforehand as the base.
    EXPECT_NEAR(e->agent()->speed, chase * 1.5f, 1e-4f);
    EXPECT_TRUE(e->hateMap.empty());
    // Far more than its 60 health. It would kill in any other state, so unchanged health shows
    // that the hit is dropped while it runs home.
    e->underAttack(actor, 1000);
    EXPECT_FLOAT_EQ(e->hp, e->maxHp);
    EXPECT_FALSE(e->isDead);
    ASSERT_TRUE(runUntil([&] { return e->tstate == Enemy::STATE_IDLE; }, 800));
    // Home is measured to atkPoint on the floor plane, with 0.8 of slack for stopping short of the
    // exact spot.
    EXPECT_LE(horizontal(e->transform().position(), e->atkPoint), 0.8f);
}

TEST_F(EnemyTest, EqualDistancesToPlayerAndPetPickThePet) {
    // Player and pet stand at x -2 and x 2 with the same height and z, and the enemy at x 0
    // between them, so both are exactly as far away and the tie rule alone decides.
    Engine::find("Player")->transform().setPosition({-2, 0.9f, 6});
    GameObject* petBody = Engine::create("Pet");
    auto* pet = petBody->addComponent<GamePet>();
    pet->isPet = true;
    pet->hp = pet->maxHp = 100;
    petBody->transform().setPosition({2, 0.9f, 6});
    // The pet is a bare component without a record, so its flag, its health and its entry in Root
    // are set by hand before the enemy looks for a target.
    Root::pet.reset(pet);
    Enemy* e = enemyAt(3, {0, 0.0f, 6});
    e->changeStateIdle();
    steps(1);
    EXPECT_EQ(e->target(), pet);
}

TEST_F(EnemyTest, PoisonLastsTwiceItsStrengthAndTicksFromItsSpender) {
    Enemy* e = enemyAt(3, {0, 0, 15});
    // Enough health that the ticks cannot kill it. A death would end the poison early and hide how
    // long it lasts.
    e->maxHp = e->hp = 10000;
    e->setPosion(actor, 4, 100);
    ASSERT_TRUE(e->onPosion);
    // Strength 4 gives 8 seconds. The two checks bracket that end: at 50 steps a second it is
    // still poisoned after 7 seconds and cured after 9.
    steps(50 * 7);
    EXPECT_TRUE(e->onPosion);
    EXPECT_LT(e->hp, 10000);
    EXPECT_EQ(e->target(), actor);  // the tick is the spender's hit: hate and the alarm
    steps(50 * 2);
    EXPECT_FALSE(e->onPosion);
}

TEST_F(EnemyTest, AFrozenEnemyNeitherMovesNorAttacksNorTakesPoisonOrStunButIsHurt) {
    // One unit away is inside its reach of 1.4, so without the frost it would strike during the
    // two seconds below and the player's health would drop.
    Enemy* e = enemyAt(3, {0, 0, 1});
    steps(1);
    e->setCold(100);
    ASSERT_TRUE(e->onCold);
    const glm::vec3 at = e->transform().position();
    const float playerHp = actor->hp;
    steps(100);  // 2 of its 3 frozen seconds
    // Compared exactly, without a tolerance: a frozen enemy is not moved at all, not even by a
    // small drift.
    EXPECT_EQ(e->transform().position(), at);
    EXPECT_FLOAT_EQ(actor->hp, playerHp);
    // Two of the three seconds have passed, so it is still frozen here. Poison and stun are
    // refused, while the plain hit of 5 below takes its full 5.
    e->setPosion(actor, 4, 100);
    EXPECT_FALSE(e->onPosion);
    e->setStun(3);
    EXPECT_FALSE(e->onStun);
    const float before = e->hp;
    e->underAttack(actor, 5);
    EXPECT_FLOAT_EQ(e->hp, before - 5);
    // About 50 steps of frost are left; the limit of 100 leaves slack without hiding a frost that
    // lasts much too long.
    EXPECT_TRUE(runUntil([&] { return !e->onCold; }, 100));
    // It has a target, so it fights on: chasing, or striking at once from where it stands.
    EXPECT_TRUE(e->tstate == Enemy::STATE_CATCH_ENEMY || e->tstate == Enemy::STATE_ATTACK_1 ||
                e->tstate == Enemy::STATE_ATTACK_2);
}

TEST_F(EnemyTest, ChaseEscalationStepsEveryTwentySecondsUpToOnePointFour) {
    Enemy* e = enemyAt(3, {0, 0, 15});
    e->outDis = 1000;
    // At 15 away the player is beyond its sight of 7, so the chase is started through the hate
    // table. The leash of 1000 keeps it from being given up while the steps are counted.
    e->tgt->addHate(*e, actor, 1);
    ASSERT_EQ(e->tstate, Enemy::STATE_CATCH_ENEMY);
    steps(1);
    EXPECT_FLOAT_EQ(e->fightUp, 1);
    // A new chase after 20 s of peace steps up at once.
    e->fightUpTime = platform::Time::time - 21;
    // The time stamp is set back 21 seconds by hand to pass the 20-second interval without running
    // a thousand steps. It has to be set back again before each further step up.
    steps(1);
    EXPECT_NEAR(e->fightUp, 1.2f, 1e-4f);
    e->fightUpTime = platform::Time::time - 21;
    steps(1);
    EXPECT_NEAR(e->fightUp, 1.4f, 1e-4f);
    e->fightUpTime = platform::Time::time - 21;
    // A third interval would make 1.6 by plain addition of 0.2; the value stays at the cap of 1.4.
    steps(1);
    EXPECT_NEAR(e->fightUp, 1.4f, 1e-4f);
    // Giving up the chase puts the factor back to 1, so the next fight starts from the bottom
    // again.
    e->changeStateGoBack();
    EXPECT_FLOAT_EQ(e->fightUp, 1);
}

TEST_F(EnemyTest, TargetStaysOnEqualHateAndMovesOnStrictlyMore) {
    GameObject* petBody = Engine::create("Pet");
    auto* pet = petBody->addComponent<GamePet>();
    pet->isPet = true;
    pet->hp = 100;
    Enemy* e = enemyAt(3, {0, 0, 15});
    e->tgt->addHate(*e, actor, 10);
    // Both now have 10, and the target stays with the one it had. The half point added next makes
    // 10.5 against 10, which is enough to move it; without this rule equal attackers could make it
    // swing back and forth.
    e->tgt->addHate(*e, pet, 10);
    EXPECT_EQ(e->target(), actor);
    e->tgt->addHate(*e, pet, 0.5f);
    EXPECT_EQ(e->target(), pet);
    // The only hated attacker dies: the table empties and the leash gives up.
    e->hateMap.erase(e->hateMap.begin());
    pet->isDead = true;
    // outScope does more than answer: the call also removes dead attackers from hateMap. The check
    // that the table is empty therefore has to come after it.
    EXPECT_TRUE(e->outScope());
    EXPECT_TRUE(e->hateMap.empty());
}

TEST_F(EnemyTest, DeathPaysExperienceOnceAndTheBodyLeavesAfterThreeSeconds) {
    Enemy* e = enemyAt(3, {0, 0, 15});
    const double expBefore = StoreManager::actorInfo.exp;
    e->underAttack(actor, e->hp + 1);
    EXPECT_TRUE(e->isDead);
    EXPECT_EQ(e->tstate, Enemy::STATE_ON_DIE);
    // Called twice on purpose. The body is still in the map on the second call, so a payout not
    // tied to the death itself would be counted again in the sum below.
    scene->updateDeadEnemy();
    scene->updateDeadEnemy();
    // Kind 3 gives 12 at level 3: 12 x 1.08^3.
    EXPECT_NEAR(StoreManager::actorInfo.exp - expBefore, 12 * std::pow(1.08, 3), 0.01);
    EXPECT_EQ(map->dead, 1);
    // 160 steps are 3.2 seconds, just past the three seconds the body lies there. The map's entry
    // is checked after one more updateDeadEnemy.
    steps(50 * 3 + 10);
    scene->updateDeadEnemy();
    EXPECT_TRUE(map->enemyMap.empty());
}

TEST_F(EnemyTest, ABossPaysTwiceInABossLevelAndItsFirstKillOpensTheNextChapter) {
    double gained[2] = {0, 0};
    for (int bossLevel = 0; bossLevel < 2; ++bossLevel) {
        // The first pass is an ordinary level and the second names this boss as the level's own.
        // Each pass takes the experience before and after its kill, since the total keeps growing
        // across both.
        SceneManager::bossLevelId = bossLevel == 1 ? 101 : 0;
        Enemy* boss = enemyAt(101, {0, 0, 15}, false, true);
        const double before = StoreManager::actorInfo.exp;
        boss->underAttack(actor, boss->hp + 1);
        scene->updateDeadEnemy();
        gained[bossLevel] = StoreManager::actorInfo.exp - before;
    }
    // Compares the two payouts with each other, so the test holds whatever the boss's record
    // gives.
    EXPECT_NEAR(gained[1], 2 * gained[0], 0.01);
    EXPECT_EQ(StoreManager::actorInfo.chapterID, 2);  // raised once, by the first kill
    EXPECT_TRUE(StoreManager::actorInfo.resetShop);
    EXPECT_TRUE(StoreManager::actorInfo.resetGunShop);
    EXPECT_TRUE(StoreManager::actorInfo.resetEquipShop);
}

// A plain function of three numbers, so no fixture or engine is needed.
TEST(EnemyDrop, QualityByStepsBackAndRank) {
    struct Case {
        int k, rank, r, q;
    };
    // Rows sit on both sides of a step so that a limit off by one fails. With k 0 and rank 2, r 6
    // gives 4, r 7 and 29 give 3, and r 30 gives 2. With k 2 at the same rank, r 49 still gives 4.
    // At rank 0 the expected value is 0 for k 0 and 1, and 1 for k 2 and 3.
    const Case cases[] = {
        {0, 2, 6, 4}, {0, 2, 7, 3}, {0, 2, 29, 3}, {0, 2, 30, 2}, {1, 2, 11, 4}, {1, 2, 49, 3}, {1, 2, 50, 2},
        {2, 2, 49, 4}, {2, 2, 50, 3}, {3, 2, 99, 4}, {0, 1, 2, 3},  {0, 1, 14, 2}, {0, 1, 15, 1}, {1, 1, 11, 3},
        {1, 1, 50, 1}, {2, 1, 2, 4},  {2, 1, 14, 3}, {2, 1, 15, 2}, {3, 1, 14, 4}, {3, 1, 49, 3}, {3, 1, 50, 2},
        {0, 0, 0, 0},  {1, 0, 99, 0}, {2, 0, 0, 1},  {3, 0, 99, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropQuality(c.k, c.rank, c.r), c.q) << "k " << c.k << " rank " << c.rank << " r " << c.r;
}

/// A lit campfire spawn point of the map at `at`, with `heals` heals left.
BornPoint* campfire(SceneMap& map, glm::vec3 at, int heals) {
    GameObject* o = Engine::create("Camp");
    o->transform().setPosition(at);
    auto* p = o->addComponent<BornPoint>();
    // For a campfire hp is a count of heals left, not health; 0 means it has burnt out.
    p->hp = heals;
    GameObject* flame = Engine::create("Flame");
    flame->setParent(o);
    // The flame is a child object of its own, so it can be switched off when the heals run out
    // while the spawn point stays in the map's list.
    p->fireEft.reset(flame);
    map.enemyGroupBornPoints.emplace_back(p);
    return p;
}

TEST_F(EnemyTest, BelowSixtyPercentItRunsToTheNearestLitFireHealsThereAndFightsOn) {
    // From the spawn point at (2, 8) this fire is about 17.1 away and the other about 7.2. Both
    // are within the 20 that count, so the choice between them is made by distance.
    BornPoint* far = campfire(*map, {-14, 0, 14}, 6);
    BornPoint* near = campfire(*map, {8, 0, 12}, 6);
    Enemy* e = enemyAt(3, {0, 0, 6});  // 60 health
    e->setBornPoint({2, 0, 8}, 1, 1);
    steps(1);
    ASSERT_EQ(e->tstate, Enemy::STATE_CATCH_ENEMY);
    e->underAttack(actor, 20);  // 40 left: two thirds, still fighting
    EXPECT_EQ(e->tstate, Enemy::STATE_CATCH_ENEMY);
    e->underAttack(actor, 5);  // 35: below 60 %
    ASSERT_EQ(e->tstate, Enemy::STATE_GO_FIRE);
    EXPECT_EQ(e->fire.get(), near) << "the lit fire nearest its own spawn point";
    // Hits and the player's pull on the way do not turn it round.
    e->underAttack(actor, 1);
    EXPECT_EQ(e->tstate, Enemy::STATE_GO_FIRE);
    // The fire's first spent heal marks the arrival, and the loop stops right there, so the timing
    // of the second heal can be measured from this step.
    ASSERT_TRUE(runUntil([&] { return near->hp < 6; }, 600)) << "it reaches the fire";
    EXPECT_LT(horizontal(e->transform().position(), near->transform().position()), 1.6f);
    // 5 % of its health every 0.3 s, one of the fire's heals each time.
    const float healedOnce = e->hp;
    // After the hits of 20, 5 and 1 it has 34 of 60; 5 % of 60 is 3, so the first heal makes 37.
    EXPECT_NEAR(healedOnce, 34 + 3, 1e-3f);
    steps(14);  // 0.28 s: no second heal yet
    EXPECT_FLOAT_EQ(e->hp, healedOnce);
    // 16 steps since the first heal are 0.32 seconds, just past the interval of 0.3: the second
    // heal brings 40 and leaves the fire 4 of its 6.
    steps(2);
    EXPECT_NEAR(e->hp, healedOnce + 3, 1e-3f);
    EXPECT_EQ(near->hp, 4);
    ASSERT_TRUE(runUntil([&] { return e->tstate != Enemy::STATE_GO_FIRE; }, 200));
    // The fire's six heals give 30 %: 34 + 18 is short of full, so it is spent and goes out.
    EXPECT_EQ(near->hp, 0);
    EXPECT_FALSE(near->fireEft->activeSelf());
    EXPECT_NEAR(e->hp, 52, 1e-3f);
    EXPECT_EQ(e->tstate, Enemy::STATE_CATCH_ENEMY) << "back after the player";
    EXPECT_EQ(far->hp, 6);
}

TEST_F(EnemyTest, NoFlightWithoutALitFireInReachNorForTempleKeepers) {
    struct Case {
        const char* what;
        glm::vec3 fire;
        int heals;
        bool temple;
    };
    // The first three rows each spoil one condition on the fire. The spot (6, 10) is about 4.5
    // from the spawn point at (2, 8) and would do; (-16, -16) is 30 away. The last row has a good
    // fire and changes the enemy instead.
    const Case cases[] = {
        {"the only fire is out", {6, 0, 10}, 0, false},
        {"the fire is more than 20 from its spawn point", {-16, 0, -16}, 6, false},
        {"the fire is on another height", {6, 1.5f, 10}, 6, false},
        {"a temple keeper never runs", {6, 0, 10}, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fires of earlier rows may still stand in the scene, but an enemy looks in this list, so
        // emptying it leaves the row's own fire as the one candidate.
        map->enemyGroupBornPoints.clear();
        campfire(*map, c.fire, c.heals);
        Enemy* e = enemyAt(3, {0, 0, 6});
        e->setBornPoint({2, 0, 8}, 1, 1);
        e->isTemple = c.temple;
        // Leaves 20 of 60, a third and well below the 60 % limit. The choice to flee is made
        // inside the hit, so the spawn point and the temple flag have to be set before it.
        e->underAttack(actor, 40);
        EXPECT_EQ(e->tstate, Enemy::STATE_CATCH_ENEMY);
        Engine::destroy(&e->gameObject());
        map->enemyMap.clear();
        steps(1);
    }
}

TEST_F(EnemyTest, TheBarCarriesTheNameInTheRankColourAndHidesItBehindWalls) {
    Enemy* elite = enemyAt(3, {-2, 0, 8}, true);
    Enemy* boss = enemyAt(101, {2, 0, 8}, false, true);
    for (Enemy* e : {elite, boss}) {
        ASSERT_TRUE(e->bloodBar);
        ASSERT_TRUE(e->bloodBar->label);
        EXPECT_EQ(e->bloodBar->label->text, e->bloodBar->name);
        // The shown name is wrapped in colour markup, so the record's plain name is searched for
        // inside it; the exact wrapping for each rank is checked below.
        EXPECT_NE(e->bloodBar->name.find(e->me->name), std::string::npos);
    }
    EXPECT_EQ(elite->bloodBar->name, DEF::getGoldText("Kind 3"));
    EXPECT_EQ(boss->bloodBar->name, DEF::getRedText("Kind 101"));
    steps(2);
    EXPECT_TRUE(boss->bloodBar->label->isActiveAndEnabled()) << "in plain sight";
    // A pillar between the player and the boss: its name is not drawn through it.
    GameObject* pillar = Engine::create("Pillar");
    pillar->transform().setPosition({1, 1.5f, 4});
    // The pillar spans x 0.25 to 1.75 at z 4. A line from the origin to the boss at (2, 8) crosses
    // z 4 at x 1, right through it, while the line to the elite at (-2, 8) passes at x -1 and
    // stays clear.
    pillar->addComponent<platform::BoxCollider>()->size = {1.5f, 3, 0.5f};
    steps(2);
    EXPECT_FALSE(boss->bloodBar->label->isActiveAndEnabled());
    EXPECT_TRUE(elite->bloodBar->label->isActiveAndEnabled());
    Engine::destroy(pillar);
    steps(2);
    EXPECT_TRUE(boss->bloodBar->label->isActiveAndEnabled());
}

TEST_F(EnemyTest, EachStateFadesInItsClipAtItsSpeedAndAnEliteMovesFasterButFallsAlike) {
    Enemy* e = enemyAt(3, {0, 0, 15}, true);  // an elite: every clip but the fall runs 1.2 times
    ASSERT_NE(e->clips.ani.get(), nullptr);
    GameObject* fireObj = Engine::create("Fire");
    fireObj->transform().setPosition({4, 0, 15});
    BornPoint* fire = fireObj->addComponent<BornPoint>();
    // A row gives the call, the state and clip it must lead to, and the clip speed. The attack
    // picks one of two states, hence -1 and no clip name. With the elite's 1.2 taken out, the
    // speeds are 0.5, 0.7 and 1, while the fall keeps its plain 0.7. Death comes last because one
    // enemy runs through the whole list.
    expectClips(*e->clips.ani, e->tstate, Enemy::STATE_ATTACK_1, Enemy::STATE_ATTACK_2, {
        {"idle", [&] { e->changeStateIdle(); }, Enemy::STATE_IDLE, "idle", 0.6f},
        {"wander", [&] { e->changeStateRandomWalk(); }, Enemy::STATE_WALK_RANDOM, "walk", 0.6f},
        {"watch", [&] { e->changeStateWatch(); }, Enemy::STATE_WATCH, "walk", 0.6f},
        {"chase", [&] { e->changeStateCatchEnemy(); }, Enemy::STATE_CATCH_ENEMY, "walk", 0.84f},
        {"attack", [&] { e->changeStateAttack(); }, -1, nullptr, 0.84f},
        {"home", [&] { e->changeStateGoBack(); }, Enemy::STATE_GO_BACK, "run", 1.2f},
        {"to the fire", [&] { e->changeStateGoFire(*fire); }, Enemy::STATE_GO_FIRE, "run", 1.2f},
        {"back to idle", [&] { e->changeStateIdle(); }, Enemy::STATE_IDLE, "idle", 0.6f},
        {"death", [&] { e->changeStateOnDie(); }, Enemy::STATE_ON_DIE, "fallBack", 0.7f},
    });
    // Standing still draws 100 to 400 steps before the next stroll.
    for (int i = 0; i < 50; ++i) {
        e->changeStateIdle();
        ASSERT_GE(e->idleTime, 100);
        ASSERT_LT(e->idleTime, 400);
        ASSERT_EQ(e->restTime, 0);
    }
}

TEST_F(EnemyTest, EachKindCriesItsOwnSoundsWhenItStopsWanderingAndWhenItAttacks) {
    using S = SoundNumbers;
    struct Case {
        int div;
        std::set<int> wander, attack;
    };
    const Case cases[] = {
        {0, {S::SOUND_ZOMBIE_IDLE}, {S::SOUND_ZOMBIE_ATTACK_1, S::SOUND_ZOMBIE_ATTACK_2}},
        {1, {S::SOUND_ZOMBIE_IDLE}, {S::SOUND_ZOMBIE_ATTACK_1, S::SOUND_ZOMBIE_ATTACK_2}},
        {2, {}, {S::SOUND_SNAKE_CRY}},
        {3, {S::SOUND_MOUSE_CRY}, {S::SOUND_MOUSE_CRY}},
        {4, {S::SOUND_LEOPARD_CRY_1, S::SOUND_LEOPARD_CRY_2}, {S::SOUND_LEOPARD_CRY_1, S::SOUND_LEOPARD_CRY_2}},
        {5, {S::SOUND_ZOMBIE_IDLE}, {S::SOUND_ZOMBIE_IDLE}},
        {6, {S::SOUND_RAPTOR_CRY, S::SOUND_RAPTOR_CRY1}, {S::SOUND_RAPTOR_CRY, S::SOUND_RAPTOR_CRY1}},
        {7, {S::SOUND_TIGER_CRY, S::SOUND_TIGER_CRY2}, {S::SOUND_TIGER_CRY, S::SOUND_TIGER_CRY2}},
        {9, {}, {}},  // a kind the tables do not know stays quiet
    };
    std::vector<std::pair<GameObject*, int>> heard;
    // Records which object cried which sound. The lambda holds a reference to the local list, so
    // it is taken out of the port at the end of the test; left in, a later sound would write to a
    // list that is gone.
    ActorPorts::get().sound.play = [&](int id, GameObject* at) { heard.emplace_back(at, id); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.div);
        addEnemyKind(300 + c.div, c.div, 0, 50, 8, 1, 1);
        // A boss: its attack cry comes with every chase start; out there it sees nobody.
        Enemy* e = enemyAt(300 + c.div, {-8, 0, 12}, false, true);
        // Repeats an action and counts the sounds by number. Cries of other objects are left out,
        // and the random choice needs many repeats before the rarer sounds show up.
        auto soundsOf = [&](const std::function<void()>& once, int times) {
            std::map<int, int> got;
            for (int i = 0; i < times; ++i) {
                // The time of the last cry is static and shared by all enemies, so without this a
                // cry in one round would silence the following ones.
                Enemy::lastCryTime = -10;  // past the shared cool-down
                heard.clear();
                once();
                for (const auto& [at, id] : heard)
                    if (at == &e->gameObject()) ++got[id];
            }
            return got;
        };
        const std::map<int, int> wander = soundsOf([&] {
            // A box of zero size around its own feet makes the stroll's goal the place where it
            // stands, so a single step brings the arrival and its chance of a cry.
            e->setBornPoint(e->transform().position(), 0, 0);
            e->changeStateRandomWalk();
            steps(1);  // there already: it stops and may cry
        }, 300);
        const std::map<int, int> attack = soundsOf([&] { e->changeStateCatchEnemy(); }, 200);
        std::set<int> wanderSet, attackSet;
        for (const auto& [id, n] : wander) wanderSet.insert(id);
        for (const auto& [id, n] : attack) attackSet.insert(id);
        EXPECT_EQ(wanderSet, c.wander);
        EXPECT_EQ(attackSet, c.attack);
        if (c.div <= 1) {  // the first zombie attack sound nine times in ten
            // At nine in ten, about 180 of the 200 chase starts give the first sound; the limits
            // accept 161 to 193. The lookup with at throws if that sound never came.
            const float first = static_cast<float>(attack.at(S::SOUND_ZOMBIE_ATTACK_1)) / 200;
            EXPECT_GT(first, 0.8f);
            EXPECT_LT(first, 0.97f);
        }
        int wanderCries = 0;
        for (const auto& [id, n] : wander) wanderCries += n;
        if (!c.wander.empty()) {
            // 0.21 of 300 stops is 63 cries, and the tolerance accepts roughly 42 to 84, wide
            // enough for the spread of a random draw.
            EXPECT_NEAR(wanderCries / 300.0f, 0.21f, 0.07f);  // about one stop in five
        }
        Engine::destroy(&e->gameObject());
        steps(1);
    }
    ActorPorts::get().sound.play = nullptr;
}

} // namespace
