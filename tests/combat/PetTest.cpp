// The pet on the small walled floor: its damage taken, target choice (the player's attacker
// first), bites that kill, skills on their cool-downs, poison, death, the fight/hold toggle and the
// catch-up marker.
#include <cmath>
#include <functional>

#include "FightFixture.h"
#include "combat/GunManager.h"
#include "combat/HallPet.h"
#include "world/DropedItem.h"

using namespace fight_test;
using platform::Engine;

namespace {

/// Runs the pet's step every fixed step, as the game root does after the player's.
class PetDriver : public platform::Component {
public:
    const char* typeName() const override { return "PetDriver"; }
    void FixedUpdate() override {
        // Tests clear Root::pet between cases while this driver lives on, so a step without a pet
        // must do nothing.
        if (GamePet* p = Root::pet.get()) p->update();
    }
};

// Adds to the fight stage one pet table row, a prefab to match it and the driver that steps the
// pet. Tests get their pet from petAt and then advance it with steps or runUntil.
class PetTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        platform::ComponentRegistry::add<PetDriver>("PetDriver");
        auto m = std::make_unique<ModelPet>();
        m->id = 1;
        m->modelID = 1;
        m->hp = 200;
        m->atk_min = 30;
        m->atk_max = 30;
        m->def = 2;
        m->runSpeed = 4;
        m->atkDist = 1.2f;
        m->type = 1;
        // The table takes ownership and m is null afterwards, so every field has to be set above
        // this line.
        DataTableManager::petTable.add(1, std::move(m));
        nlohmann::json clips = nlohmann::json::array();
        for (const char* c : {"idle", "walk", "run", "attack1", "attack2", "fallBack"})
            clips.push_back({{"name", c}, {"length", 1.0}});
        // The file name ends in the row's modelID, 1, and petAt loads the same path.
        assets.write("Prefabs/Scenes/Pet/1.json",
                     nlohmann::json{{"object",
                                     {{"name", "Wolf"},
                                      {"components", {{{"type", "GamePet"}}, {{"type", "Animation"}, {"clips", clips}}}},
                                      {"children", {{{"name", "Body"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}}}}}}}}}}
                         .dump());
        // Dropped after the write, so that a prefab cached under this path earlier cannot be used
        // in place of the new file.
        platform::Resources::clearCache();
        // The driver looks up Root::pet afresh on each step, so it can be made before there is a
        // pet.
        Engine::create("PetDriver")->addComponent<PetDriver>();
    }

    /// The profile's fighting pet, placed at `at` with skills `s1`..`s3` (unlocked at level 0).
    GamePet* petAt(glm::vec3 at, int s1 = 0, int s2 = 0, int s3 = 0) {
        // Seeded before createPet so that whatever it rolls is the same on each call.
        platform::Random::seed(11);
        std::shared_ptr<Pet> info = GunManager::createPet(1, 1);
        info->skill1 = s1;
        info->skill2 = s2;
        info->skill3 = s3;
        // Fixed values replace whatever createPet gave, since the tests need blows to land and
        // work out the expected defence from baseDef.
        info->evd = 0;
        info->baseDef = 2;
        info->onFight = true;
        // Replaces the whole list, so a pet from an earlier call in the same test does not stay in
        // the profile.
        StoreManager::actorInfo.petList = {info};
        platform::GameObject* o = platform::Resources::instantiate("Prefabs/Scenes/Pet/1");
        // A plain EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_NE(o, nullptr);
        o->transform().setPosition(at);
        GamePet* p = o->getComponent<GamePet>();
        p->setPetInfo(info);
        // The driver finds the pet only through Root::pet, so the pet needs its info and this
        // reference before the first step.
        Root::pet.reset(p);
        steps(1);  // it starts
        return p;
    }
};

TEST_F(PetTest, OneHitTakesAtLeastOneAndAtMostFivePercent) {
    struct Case {
        float atk, def, maxHp, expected;
    };
    // First row: a fifth of the attack always counts and the rest is reduced by defence, so 10 ×
    // 0.2 + (10 − 2) × 0.8 = 8.4, well under the cap of 50.
    const Case cases[] = {
        {10, 2, 1000, 10 * 0.2f + 8 * 0.8f},  // below the cap
        {500, 2, 1000, 50},                    // capped at 5 % of 1000
        {1, 50, 1000, 1},                      // armour beyond the blow: still 1
        {0, 0, 1000, 1},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GamePet::hitDamage(c.atk, c.def, c.maxHp), c.expected) << c.atk;

    GamePet* pet = petAt({2, 0, 0});
    const double before = pet->petInfo->hp;
    // A blow with no attacker is allowed. Its 100000 is cut to a twentieth of maxHp, so a single
    // hit cannot kill a pet at full health.
    pet->underAttack(nullptr, 100000);
    EXPECT_NEAR(before - pet->petInfo->hp, pet->petInfo->maxHp * 0.05, 1e-3);
    EXPECT_FALSE(pet->isDead);
}

TEST_F(PetTest, KillsTheEnemyThatAttacksThePlayer) {
    GamePet* pet = petAt({1, 0, -1});
    Enemy* e = enemyAt(3, {0, 0, 6});
    e->changeStateIdle();
    // The enemy has to pick the player by itself within 50 steps, one second; the pet is then
    // expected to answer that.
    ASSERT_TRUE(runUntil([&] { return e->target() == actor; }, 50));
    bool bit = false;
    ASSERT_TRUE(runUntil([&] {
        // Gathered while waiting, because the pet may have left its attack state by the time the
        // enemy is dead.
        bit |= pet->tstate == GamePet::STATE_ATTACK_1 || pet->tstate == GamePet::STATE_ATTACK_2;
        return e->isDead;
    }, 3000));
    EXPECT_TRUE(bit);
    // With its foe dead it settles back to idle beside the player.
    EXPECT_TRUE(runUntil([&] { return pet->tstate == GamePet::STATE_IDLE; }, 200));
}

TEST_F(PetTest, DropsAFoeAfterItselfForThePlayersAttacker) {
    GamePet* pet = petAt({8, 0, 8});
    Enemy* afterPet = enemyAt(3, {9, 0, 9});
    Enemy* afterPlayer = enemyAt(3, {-1, 0, 3});
    // Hate is given by hand so that each enemy has its target at once, without waiting for it to
    // notice anyone.
    afterPet->tgt->addHate(*afterPet, pet, 100);
    afterPlayer->tgt->addHate(*afterPlayer, actor, 100);
    // The pet starts out chasing the wrong enemy, the one that is after itself.
    pet->enemy.reset(afterPet);
    pet->changeStateCatchEnemy();
    // The switch takes two calls: protectOwner gives up the present foe and goes idle, then
    // inScope picks the new one. Before inScope runs, the pet has not yet turned to the player's
    // attacker.
    EXPECT_TRUE(pet->protectOwner());
    EXPECT_EQ(pet->tstate, GamePet::STATE_IDLE);
    EXPECT_TRUE(pet->inScope());
    EXPECT_EQ(pet->enemy.get(), afterPlayer);
}

TEST_F(PetTest, WithFightingOffItOnlyFollows) {
    GamePet* pet = petAt({6, 0, 6});
    Enemy* e = enemyAt(3, {0, 0, 5});
    e->tgt->addHate(*e, actor, 100);
    StoreManager::actorInfo.fight = false;
    // The flag has to change first; setFight then brings the pet into line with it, here by
    // sending it to follow.
    pet->setFight();
    EXPECT_EQ(pet->tstate, GamePet::STATE_FOLLOWING);
    // An enemy that hates the player is near, yet no target may be taken while the flag is off.
    EXPECT_FALSE(pet->inScope());
    // Moving the player to the far side makes the pet travel for the 300 steps, 6 s, in which it
    // must not turn to the enemy.
    actor->transform().setPosition({-6, 0.9f, -6});
    for (int i = 0; i < 300; ++i) {
        steps(1);
        ASSERT_NE(pet->tstate, GamePet::STATE_CATCH_ENEMY);
        ASSERT_NE(pet->tstate, GamePet::STATE_ATTACK_1);
    }
    StoreManager::actorInfo.fight = true;
    // Target choice works again as soon as the flag is back, with no second setFight.
    EXPECT_TRUE(pet->inScope());
}

TEST_F(PetTest, SkillsApplyOnceAndKeepTheirCoolDowns) {
    GamePet* pet = petAt({2, 0, 0}, 4, 9, 6);
    const double def = pet->petInfo->def;
    const double speed = pet->petInfo->speed;
    // The bonus is worked out from baseDef, not from the current def: 2 becomes 2.2, and a second
    // pass must not make it 2.42.
    pet->loadProperty();  // re-applying never stacks the bonuses
    EXPECT_DOUBLE_EQ(pet->petInfo->def, def);
    EXPECT_DOUBLE_EQ(pet->petInfo->speed, speed);
    EXPECT_NEAR(pet->petInfo->def, pet->petInfo->baseDef * 1.1, 1e-9);
    EXPECT_TRUE(pet->skill(4) && pet->skill(9) && pet->skill(6));
    // Skill 10 was not among the three given to this pet.
    EXPECT_FALSE(pet->skill(10));

    // Taunt: at most every 4 s, drawing an enemy that is after the player onto the pet.
    Enemy* e = enemyAt(3, {2, 0, 3});
    e->tgt->addHate(*e, actor, 1);
    pet->enemy.reset(e);
    pet->changeStateCatchEnemy();
    steps(1);
    // Despite its name this holds the time of the last cast, not the time left: it stays put
    // during the wait and jumps at the next cast.
    const double first = pet->skill_6_CD;
    EXPECT_GE(first, 0);
    EXPECT_EQ(e->target(), pet);
    steps(100);  // 2 s
    EXPECT_DOUBLE_EQ(pet->skill_6_CD, first);
    // The result needs no check of its own: without a second cast the difference below would be 0
    // and fail. With the 2 s already waited, 200 more steps reach 6 s, past the 4 s cool-down.
    runUntil([&] { return pet->skill_6_CD > first; }, 200);
    EXPECT_GE(pet->skill_6_CD - first, 4);
}

TEST_F(PetTest, CureWaitsWhileBothAreWellThenFiresAtOnce) {
    GamePet* pet = petAt({2, 0, 0}, 10);
    actor->hp = actor->maxHp;
    steps(600);  // 12 s, both healthy
    // A negative time stands for no cast so far.
    EXPECT_LT(pet->lastCureTime, 0);  // never cast
    // Half health makes the pet need the cure, and one step must be enough: the healthy wait may
    // not have started a cool-down.
    pet->petInfo->hp = pet->petInfo->maxHp / 2;
    steps(1);
    EXPECT_GT(pet->lastCureTime, 0);
    EXPECT_GT(pet->petInfo->hp, pet->petInfo->maxHp / 2 + 5);
}

TEST_F(PetTest, PoisonTicksEverySecondUntilItWearsOffAndCanKill) {
    GamePet* pet = petAt({2, 0, 0});
    pet->setPosion(0, 100);
    EXPECT_FALSE(pet->petInfo->onPosion);  // no poison strength, no poison
    pet->setPosion(3, 100);
    ASSERT_TRUE(pet->petInfo->onPosion);
    const double start = pet->petInfo->hp;
    // 200 steps are 4 s, enough for the poison to wear off by itself.
    steps(50 * 4);
    EXPECT_FALSE(pet->petInfo->onPosion);
    // One tick takes 2 % of maxHp but at least 1: a pet with 200 loses 4, one with 40 loses 1 and
    // not 0.8.
    const double tick = std::max(1.0, pet->petInfo->maxHp * 0.02);
    // The tolerance accepts 2 to 4 ticks, as the first and last may fall on either side of a step.
    EXPECT_NEAR((start - pet->petInfo->hp) / tick, 3, 1.01);

    // A tick takes at least 1, so with 1 left the first one kills; 60 steps are 1.2 s and cover
    // it.
    pet->petInfo->hp = 1;
    pet->setPosion(5, 100);
    steps(60);
    EXPECT_TRUE(pet->isDead);
    // Death is recorded twice, on the pet in the scene and in its profile entry, and both must
    // agree.
    EXPECT_TRUE(pet->petInfo->dead);
    EXPECT_EQ(pet->tstate, GamePet::STATE_ON_DIE);
    EXPECT_GT(pet->petInfo->deadTime, 0);
    EXPECT_TRUE(StoreManager::saveFlag);
    // This is the scene pet's own clock, apart from petInfo->deadTime checked above; 50 steps must
    // add one second.
    const float t = pet->deadTime;
    steps(50);
    EXPECT_NEAR(pet->deadTime - t, 1, 0.05f);  // the death clock runs; nothing else does
    // A blow on a dead pet must leave its health at exactly 0, not below.
    pet->underAttack(nullptr, 50);
    EXPECT_DOUBLE_EQ(pet->petInfo->hp, 0);
}

TEST_F(PetTest, ACatchUpMarkerBringsAPetLeftOnAnotherFloorAndLeavesOneAtThePlayersSide) {
    struct Case {
        const char* what;
        glm::vec3 pet;
        float markerHeight;
        bool fires, brought;
    };
    // The spot on the player's floor. A case may lift its marker to another height, but a pet that
    // is brought must land here.
    const glm::vec3 marker{1, 0.2f, 1};
    const Case cases[] = {
        {"the pet on a ledge above, the player on the marker's floor", {1, 4, 1}, 0.2f, true, true},
        {"the pet on the player's floor, far off", {15, 0, 15}, 0.2f, true, false},
        {"the pet at the player's side", {1, 0, -1}, 0.2f, true, false},
        {"the player not yet on the marker's floor", {1, 4, 1}, 2.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GamePet* pet = petAt(c.pet);
        pet->changeStateIdle();  // standing: the pet moves only if the marker moves it
        platform::GameObject* o = Engine::create("Marker");
        o->transform().setPosition({marker.x, c.markerHeight, marker.z});
        // Set before the first step, so that the item acts as a catch-up marker from its first
        // update.
        o->addComponent<DropedItem>()->isDrag = true;
        // Read after petAt's own step, so that any movement made there does not count.
        const glm::vec3 before = pet->transform().position();
        steps(1);
        const glm::vec3 after = pet->transform().position();
        if (c.brought) {
            EXPECT_NEAR(glm::distance(after, marker), 0, 0.3f);
            EXPECT_EQ(pet->tstate, GamePet::STATE_IDLE);
        } else {
            // A little drift is allowed; a jump to the marker is not.
            EXPECT_LT(glm::distance(after, before), 0.3f);
        }
        // A fired marker is looked for one step later, by when it must be gone from the scene.
        steps(1);
        EXPECT_EQ(Engine::find("Marker") == nullptr, c.fires) << "a marker fires once, on the player's arrival";
        // A marker that did not fire would otherwise still be there for the next case.
        if (platform::GameObject* left = Engine::find("Marker")) Engine::destroy(left);
        Engine::destroy(&pet->gameObject());
        // Cleared before the step, so that the driver has no pet to update while the old one goes
        // away.
        Root::pet.reset();
        steps(1);
    }
}

TEST_F(PetTest, AreaBiteAndRoarHitRoundThePetInTheirRadiusAndOnlyTheRoarStuns) {
    struct Case {
        const char* what;
        int skill;
        float reach;           // × the player's beast factor (1 here)
        float lo, hi;          // the share of a roll of the pet's attack
        bool stuns;
    };
    const Case cases[] = {
        {"area bite", 18, 5, 0.15f, 0.2f, false},
        {"roar", 20, 7, 0.3f, 0.4f, true},
    };
    // A factor of 1 keeps the radii at the plain 5 and 7 of the table.
    actor->m_beast = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actor->transform().setPosition({-17, 0.9f, -17});  // beyond every enemy's sight
        const glm::vec3 at{3, 0, 8};
        GamePet* pet = petAt(at, c.skill);
        // Without critical blows the loss stays within the two bounds worked out below.
        pet->petInfo->crit = 0;
        // Each enemy's own roll of 0.9..1.1 comes on top.
        const float least = static_cast<float>(pet->petInfo->atk_min) * c.lo * 0.9f;
        // For an attack of 30 the area bite takes from 30 × 0.15 × 0.9 = 4.05 to 30 × 0.2 × 1.1 =
        // 6.6, and the roar from 8.1 to 13.2.
        const float most = static_cast<float>(pet->petInfo->atk_max) * c.hi * 1.1f;
        Enemy* foe = enemyAt(3, at + glm::vec3(0, 0, 1));
        std::vector<std::pair<Enemy*, float>> ring;  // enemy and its distance from the pet
        // The distances lie on both sides of the two radii: the bite's 5 reaches only the ring at
        // 4, the roar's 7 those at 4 and 6, and 9 is beyond both.
        for (float d : {4.0f, 6.0f, 9.0f}) {
            for (int k = 0; k < 8; ++k) {
                // 0.785 is about an eighth of a circle, so eight enemies close the ring. The 0.3
                // turns it off the line on which the foe stands.
                const float a = 0.785f * k + 0.3f;
                Enemy* e = enemyAt(3, at + glm::vec3(std::sin(a) * d, 0, std::cos(a) * d));
                e->idleTime = 100000;  // standing where it was put
                ring.emplace_back(e, d);
            }
        }
        pet->catchUpTo(at);  // back to the middle: it set off after the player while the ring was placed
        pet->enemy.reset(foe);
        pet->changeStateAttack();
        // Stops at the first loss of health, so that the rings are measured after one bite and not
        // after several.
        ASSERT_TRUE(runUntil([&] { return foe->hp < foe->maxHp; }, 100)) << "the first bite";
        int stunned = 0;
        for (const auto& [e, d] : ring) {
            SCOPED_TRACE(d);
            const float lost = e->maxHp - e->hp;
            if (d < c.reach) {
                EXPECT_GE(lost, least - 1e-3f);
                EXPECT_LE(lost, most + 1e-3f);
            } else {
                EXPECT_FLOAT_EQ(lost, 0);
            }
            stunned += e->onStun;
        }
        // Of the 16 enemies within the roar's radius only one has to be stunned; the test does not
        // ask it of each.
        if (c.stuns) EXPECT_GT(stunned, 0);
        else EXPECT_EQ(stunned, 0);
        for (const auto& [e, d] : ring) Engine::destroy(&e->gameObject());
        Engine::destroy(&foe->gameObject());
        Engine::destroy(&pet->gameObject());
        Root::pet.reset();
        steps(1);
    }
}

TEST_F(PetTest, EachStateFadesInItsClipAtItsSpeedAndOnAStandItOnlyWalks) {
    GamePet* pet = petAt({2, 0, 0});
    ASSERT_NE(pet->clips.ani.get(), nullptr);
    // Each row gives a label, the change to make, then the state, clip and speed expected. The
    // attack row has -1 and no clip name, because the attack may be either of the two states
    // passed before the list.
    expectClips(*pet->clips.ani, pet->tstate, GamePet::STATE_ATTACK_1, GamePet::STATE_ATTACK_2, {
        {"idle", [&] { pet->changeStateIdle(); }, GamePet::STATE_IDLE, "idle", 0.5f},
        {"stroll", [&] { pet->changeStateWalkRandom(); }, GamePet::STATE_WALK_RANDOM, "walk", 0.5f},
        {"follow", [&] { pet->changeStateFollowing(); }, GamePet::STATE_FOLLOWING, "walk", 0.7f},
        {"chase", [&] { pet->changeStateCatchEnemy(); }, GamePet::STATE_CATCH_ENEMY, "walk", 0.7f},
        {"attack", [&] { pet->changeStateAttack(); }, -1, nullptr, 0.7f},
        {"back to idle", [&] { pet->changeStateIdle(); }, GamePet::STATE_IDLE, "idle", 0.5f},
        {"death", [&] { pet->changeStateDie(); }, GamePet::STATE_ON_DIE, "fallBack", 0.7f},
    });
    // On a display stand it only walks.
    pet->setShowMode(1);
    // Called directly, so the stand's clip is chosen without stepping the rest of the stage.
    pet->update();
    const PlayingClip stand = settledClip(*pet->clips.ani);
    EXPECT_EQ(stand.name, "walk");
    EXPECT_NEAR(stand.speed, 0.5f, 1e-4f);
}

TEST_F(PetTest, TheHallPetsRestLasts32And800And32Steps) {
    HallPet* hall = Engine::create("HallPet")->addComponent<HallPet>();
    steps(1);
    // Puts the pet straight at the start of its rest instead of waiting for it to lie down by
    // itself.
    hall->tstate = HallPet::STATE_LIE_DOWN;
    hall->restTime = 0;
    int lying = 0, resting = 0, rising = 0;
    // The expected rest is 32 + 800 + 32 = 864 steps; the limit of 2000 ends the loop if the pet
    // never gets up.
    while (hall->tstate != HallPet::STATE_IDLE && lying + resting + rising < 2000) {
        // Read before the step, so each step counts for the state in which it began.
        const int s = hall->tstate;
        steps(1);
        lying += s == HallPet::STATE_LIE_DOWN;
        resting += s == HallPet::STATE_REST;
        rising += s == HallPet::STATE_GET_UP;
    }
    EXPECT_EQ(lying, 32);
    EXPECT_EQ(resting, 800);
    EXPECT_EQ(rising, 32);
    // Back in idle, the pet must have a new idle time of at least 20 and below 150.
    EXPECT_GE(hall->idleTime, 20);
    EXPECT_LT(hall->idleTime, 150);
    // Strolls stay round its spot.
    for (int i = 0; i < 3000; ++i) {
        steps(1);
        // Measured from born on each of the 3000 steps, so strolls that added up to a slow drift
        // would show.
        ASSERT_LT(glm::distance(hall->transform().position(), hall->born), 2.0f);
    }
}

} // namespace
