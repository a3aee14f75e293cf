/*
 * Checks the player component by pressing its buttons, running engine steps and reading back its
 * state: gun choice and firing, switching and throwing, the stat block, damage with poison and
 * regeneration, and the moving view. The fixture fills the global tables and profile first, then
 * builds the player from JSON text with the real rigs, because the actor reads both when its gun
 * is set up. A small driver component runs the player's step on each fixed step. The poison and
 * regeneration tests leave that loop aside and set the clock by hand, so that a tick falls at an
 * exact time.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/GunFire.h"
#include "core/Root.h"
#include "core/SharedState.h"
#include "data/DataTableManager.h"
#include "input/UIJoyStick.h"
#include "platform/Animation.h"
#include "platform/CharacterController.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"

using namespace platform;

namespace {

/// Stands in for the game root: runs the player's step every fixed step.
class ActorDriver : public Component {
public:
    const char* typeName() const override { return "ActorDriver"; }
    void FixedUpdate() override {
        // Root::actor is bound after the objects are built, so a step before that finds it empty
        // and does nothing.
        if (GameActor* a = Root::actor.get()) a->update();
    }
};

// The id also serves as model number and the type also as hand, so 101, 201 and 301 become the
// one-handed gun, the rifle and the shotgun. The table takes over the record.
void addGunKind(int id, int type, float shotSpd) {
    auto m = std::make_unique<ModelGun>();
    m->id = id;
    m->modelId = id;
    m->type = type;
    m->hand = type;
    m->shotSpd = shotSpd;
    m->minAtk = 10;
    m->maxAtk = 20;
    m->hit = 0.9f;
    m->shotDist = 9;
    m->bornz = 0.5f;
    DataTableManager::gunTable.add(id, std::move(m));
}

// Fixed values in place of drawn ones, so the expected stats can be worked out by hand. shotSpd
// counts shots per second: 2 means half a second between shots.
std::shared_ptr<Gun> ownedGun(int modelId, double shotSpd, bool equipped = true) {
    auto g = std::make_shared<Gun>(modelId);
    g->minAtk = 10;
    g->maxAtk = 20;
    g->shotSpd = shotSpd;
    g->hitRate = 0.9;
    g->shotDis = 9;
    g->isEquip = equipped;
    return g;
}

/// The player with the real rigs and gun models, on a floor, holding a pistol; a rifle and a
/// shotgun are in the bag. Level 1 has 100 health.
class GameActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        // Component types have to be registered before buildPlayer, since the JSON text names them
        // and the builder looks them up by that name.
        testing_support::registerBelowScreen();
        ComponentRegistry::add<ActorDriver>("ActorDriver");
        Input::reset();
        Device::setScreenSize(1280, 720);
        // At 50 frames a second and a fixed step of 0.02 s, one frame is one step. The tests rely
        // on this when they turn frame counts into seconds.
        Time::targetFrameRate = 50;
        Time::fixedDeltaTime = 0.02f;
        // A fixed seed makes the random draws, such as the dodge, repeat from run to run.
        Random::seed(11);
        SharedState::resetAll();
        auto level = std::make_unique<ModelLevel>();
        level->id = 1;
        level->hp = 100;
        DataTableManager::levelTable.add(1, std::move(level));
        addGunKind(101, 1, 2);
        addGunKind(201, 2, 10);
        addGunKind(301, 3, 1);
        ActorInfo& info = StoreManager::actorInfo;
        // The order matters: curentGunId is a position in this list and not a model id, so 0 is
        // the pistol, 1 the rifle and 2 the shotgun.
        info.gunList = {ownedGun(101, 2), ownedGun(201, 10), ownedGun(301, 1)};
        info.curentGunId = 0;
        info.fireModeAuto = false;
        buildPlayer();
    }
    void TearDown() override {
        // The engine and the shared tables outlive the test object. Clearing them here keeps this
        // test's guns and player out of the next one.
        Engine::shutdown();
        SharedState::resetAll();
    }

    void buildPlayer() {
        const std::string rigs = "Player/Cam/PlayerRoot/";
        // A "#" refers to an object by its id in this text. The gun roots lie inside the prefabs,
        // where this text gives no ids, so they are named by path. The four rigs start inactive,
        // so a rig that is visible later was switched on by the actor.
        const std::string text = R"({"objects": [
          {"name": "Player", "id": "player",
           "components": [
             {"type": "GameActor", "gunPlayer": "#gunPlayer", "riflePlayer": "#riflePlayer", "shotPlayer": "#shotPlayer",
              "genPlayer": "#genPlayer", "playerRoot": "#playerRoot",
              "gunRoot": ")" + rigs + R"(GunPlayer/Pivot/GunRoot", "rifleRoot": ")" + rigs + R"(RiflePlayer/Pivot/RifleRoot",
              "shotRoot": ")" + rigs + R"(ShotPlayer/Pivot/ShotRoot", "smoke": "Prefabs/Player/GunSmoke", "fs": "#player"},
             {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8, "walkSpeed": 3},
             {"type": "ActorDriver"}],
           "children": [{"name": "Cam", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}],
             "children": [{"name": "PlayerRoot", "id": "playerRoot", "children": [
               {"prefab": "Prefabs/Player/GunPlayer", "name": "GunPlayer", "id": "gunPlayer", "active": false},
               {"prefab": "Prefabs/Player/RiflePlayer", "name": "RiflePlayer", "id": "riflePlayer", "active": false},
               {"prefab": "Prefabs/Player/ShotPlayer", "name": "ShotPlayer", "id": "shotPlayer", "active": false},
               {"prefab": "Prefabs/Player/GenPlayer", "name": "GenPlayer", "id": "genPlayer", "active": false}]}]}]},
          {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]}
        ]})";
        for (auto& o : Resources::buildObjects(nlohmann::json::parse(text), "player test")) Engine::add(std::move(o));
        actor = Engine::find("Player")->getComponent<GameActor>();
        Root::actor.reset(actor);
        Root::mainCamera.reset(Engine::find("Cam")->getComponent<Camera>());
        // One frame lets the actor run its start before initGun is called on it by hand.
        Engine::runFrames(1);  // the actor starts
        // What the HUD does once both halves are ready.
        actor->initGun();
        actor->ChangeStateIdle();
        // The maximum is known only once the stats are loaded, so health is filled up last.
        actor->hp = actor->maxHp;
    }

    /// Runs fixed steps (one per frame) until `done` or `maxFrames`.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 500) { return Engine::runUntil(done, maxFrames); }

    // Belongs to its game object in the engine and is not freed here; it is set anew by
    // buildPlayer for each test.
    GameActor* actor = nullptr;
};

// ---- the gun in hand ----

TEST_F(GameActorTest, InitGunTakesTheEquippedGunIntoTheRightRig) {
    EXPECT_EQ(actor->gunMode, GameActor::GUN_MODE_ONE_HAND);
    EXPECT_TRUE(actor->gunCanShot());
    EXPECT_TRUE(actor->gunPlayer->activeSelf());
    EXPECT_FALSE(actor->riflePlayer->activeSelf());
    ASSERT_TRUE(actor->gunObj);
    EXPECT_EQ(actor->gunObj->parent(), actor->gunRoot.get());
    ASSERT_TRUE(actor->gunFire);
    EXPECT_FALSE(actor->gunFire->shown());
    // Two shots a second: 1 / 2 = 0.5 s between shots.
    EXPECT_FLOAT_EQ(actor->m_shot_delay, 0.5f);
    EXPECT_FLOAT_EQ(actor->maxHp, 100);
}

TEST_F(GameActorTest, InitGunRepairsTheHeldGunIndex) {
    struct Case {
        const char* what;
        int curentGunId;
        std::vector<bool> equipped;
        int expectedId;
        int expectedMode;
    };
    // Whatever makes the held index unusable, the first equipped gun in the list takes over: index
    // 7 in a list of three falls back to 0, and -1 with just the third equipped goes to 2. With
    // nothing equipped the index becomes -1 and the mode none.
    const Case cases[] = {
        {"index past the list", 7, {true, true, true}, 0, GameActor::GUN_MODE_ONE_HAND},
        {"held gun not equipped", 0, {false, true, true}, 1, GameActor::GUN_MODE_RIFLE},
        {"negative index", -1, {false, false, true}, 2, GameActor::GUN_MODE_SHOTGUN},
        {"no gun equipped", 1, {false, false, false}, -1, GameActor::GUN_MODE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorInfo& info = StoreManager::actorInfo;
        info.curentGunId = c.curentGunId;
        for (size_t i = 0; i < c.equipped.size(); ++i) info.gunList[i]->isEquip = c.equipped[i];
        actor->initGun();
        EXPECT_EQ(info.curentGunId, c.expectedId);
        EXPECT_EQ(actor->gunMode, c.expectedMode);
        EXPECT_EQ(actor->gunCanShot(), c.expectedId >= 0);
    }
    // Without a gun the record of the first listed gun stands in, and firing does nothing.
    ASSERT_NE(actor->gm, nullptr);
    // gm stays set even without a gun, so code that reads the gun's record has something to read;
    // gunCanShot is what tells the two cases apart.
    EXPECT_EQ(actor->gm->id, 101);
    EXPECT_FALSE(actor->gunPlayer->activeSelf());
    actor->shotBtnDown();
    Engine::runFrames(10);
    // shotTime is still 0 after ten frames with the button down, so not a single shot was fired.
    EXPECT_EQ(actor->shotTime, 0);
}

TEST_F(GameActorTest, SingleShotsKeepTheShotDelayAndFlashTheMuzzle) {
    actor->shotBtnDown();
    std::vector<double> shots;
    double last = actor->shotTime;
    bool flashSeenAndHidden = false;
    // 110 frames are 2.2 seconds, room for at least four shots half a second apart. A new shot is
    // recognised by a change of shotTime.
    for (int frame = 0; frame < 110; ++frame) {
        Engine::runFrames(1);
        if (actor->shotTime != last) {
            last = actor->shotTime;
            shots.push_back(last);
            EXPECT_TRUE(actor->gunFire->shown());
            Engine::runFrames(3);  // 0.06 s later
            flashSeenAndHidden = !actor->gunFire->shown();
            // The three frames run inside the loop are added to the count, so the measured span
            // stays close to 2.2 seconds.
            frame += 3;
        }
    }
    ASSERT_GE(shots.size(), 4u);
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], 0.5 - 1e-6);
        // A shot can start only on a step, so it may come up to one step of 0.02 s late, but not
        // early.
        EXPECT_LE(shots[i] - shots[i - 1], 0.5 + 0.021);
    }
    EXPECT_TRUE(flashSeenAndHidden);
    actor->shotBtnUp();
    EXPECT_EQ(actor->state, GameActor::STATE_IDLE);
    EXPECT_FALSE(actor->onMain);
}

TEST_F(GameActorTest, ShotgunLeavesSmokeAtItsMuzzleOffset) {
    // The argument is the gun type, not a place in the list: 3 asks for a shotgun.
    actor->changeGun(3);
    // Firing is refused while a gun is put away or taken out, so the test waits for the idle state
    // before it presses the button.
    ASSERT_TRUE(runUntil([&] { return actor->state == GameActor::STATE_IDLE; }));
    ASSERT_EQ(actor->gunMode, GameActor::GUN_MODE_SHOTGUN);
    actor->shotBtnDown();
    ASSERT_TRUE(runUntil([&] { return Engine::find("GunSmoke") != nullptr; }, 100));
    actor->shotBtnUp();
    GameObject* smoke = Engine::find("GunSmoke");
    // Left behind in the world, not carried by the gun, where the shot left the barrel.
    EXPECT_EQ(smoke->parent(), &actor->gameObject());
    EXPECT_NEAR(glm::distance(actor->bulletStartPos, smoke->transform().position()), 0, 1e-4);
    // The barrel end lies 0.5 ahead of the gun, as bornz in the record says. The tolerance is wide
    // because the gun may have moved since the shot.
    EXPECT_NEAR(glm::distance(actor->bulletStartPos, actor->gunObj->transform().position()), 0.5f, 0.15f);
    // 55 frames are 1.1 seconds, just past the one second the smoke lives.
    Engine::runFrames(55);  // destroyed after a second
    EXPECT_EQ(Engine::find("GunSmoke"), nullptr);
}

TEST_F(GameActorTest, RifleFiresWhileHeldAndStopsOnRelease) {
    actor->changeGun(2);
    ASSERT_TRUE(runUntil([&] { return actor->state == GameActor::STATE_IDLE; }));
    ASSERT_EQ(actor->gunMode, GameActor::GUN_MODE_RIFLE);
    EXPECT_FLOAT_EQ(actor->m_shot_delay, 0.1f);
    actor->shotBtnDown();
    EXPECT_EQ(actor->state, GameActor::STATE_FIRE);
    EXPECT_TRUE(actor->rifleAni->isPlaying("shotBurst"));
    int shots = 0;
    double last = actor->shotTime;
    // 50 frames are one second, and a delay of 0.1 s makes about ten shots. The range of 8 to 11
    // allows for a delay that ends between two steps.
    for (int i = 0; i < 50; ++i) {
        Engine::runFrames(1);
        if (actor->shotTime != last) ++shots;
        last = actor->shotTime;
    }
    EXPECT_GE(shots, 8);
    EXPECT_LE(shots, 11);
    actor->shotBtnUp();
    EXPECT_EQ(actor->state, GameActor::STATE_IDLE);
    EXPECT_TRUE(actor->rifleAni->isPlaying("idle"));
}

TEST_F(GameActorTest, SecondFireButtonIsRefusedWhileTheMainOneIsHeld) {
    // The main button holds the trigger, so the second one is dropped rather than remembered:
    // after the release it has to be pressed again before it fires.
    actor->shotBtnDown();
    actor->shotBtnDownVice();
    EXPECT_TRUE(actor->onMain);
    EXPECT_FALSE(actor->onVice);
    actor->shotBtnUp();
    actor->shotBtnDownVice();
    EXPECT_TRUE(actor->onVice);
    EXPECT_EQ(actor->state, GameActor::STATE_FIRE);
}

// ---- switching ----

TEST_F(GameActorTest, SwitchingPutsTheGunAwayThenTakesTheOtherOut) {
    actor->changeGun(2);
    EXPECT_EQ(actor->state, GameActor::STATE_HOLSTER);
    EXPECT_TRUE(actor->gunAni->isPlaying("draw"));  // the one-handed rig's put-away clip
    // The state lasts as long as its clip, so the time limit is read from the clip and not from a
    // constant.
    EXPECT_FLOAT_EQ(actor->maxAniTime, actor->gunAni->clipLength("draw"));
    // Firing cannot start while the gun is put away or taken out.
    actor->shotBtnDown();
    EXPECT_EQ(actor->state, GameActor::STATE_HOLSTER);
    actor->shotBtnUp();

    // The switch itself happens between the two clips. The index moves to 1, the profile is marked
    // for saving and the rigs change places only once the old gun is away.
    ASSERT_TRUE(runUntil([&] { return actor->state == GameActor::STATE_DRAW; }));
    EXPECT_EQ(StoreManager::actorInfo.curentGunId, 1);
    EXPECT_TRUE(StoreManager::saveFlag);
    EXPECT_FALSE(actor->gunPlayer->activeSelf());
    EXPECT_TRUE(actor->riflePlayer->activeSelf());
    EXPECT_TRUE(actor->rifleAni->isPlaying("draw"));
    ASSERT_TRUE(actor->gunObj);
    EXPECT_EQ(actor->gunObj->parent(), actor->rifleRoot.get());
    ASSERT_TRUE(runUntil([&] { return actor->state == GameActor::STATE_IDLE; }));
    EXPECT_TRUE(actor->rifleAni->isPlaying("idle"));
}

TEST_F(GameActorTest, SwitchingToTheHeldTypeDoesNothing) {
    // The pistol in hand is already of type 1, so no clip starts and the state stays idle.
    actor->changeGun(1);
    EXPECT_EQ(actor->state, GameActor::STATE_IDLE);
    EXPECT_FALSE(actor->gunAni->isPlaying("draw"));
}

TEST_F(GameActorTest, NoOtherGunOfTheTypeIsRefusedWithATip) {
    // The third gun is the only shotgun. Once it is not equipped, the search for type 3 finds
    // nothing and the switch must not begin.
    StoreManager::actorInfo.gunList[2]->isEquip = false;
    // The tip is seen through the log, so capturing has to start before the call that raises it.
    Log::startCapture();
    actor->changeGun(3);
    EXPECT_TRUE(Log::sawLine("tip:"));
    Log::stopCapture();
    EXPECT_EQ(actor->state, GameActor::STATE_IDLE);
}

TEST_F(GameActorTest, ThrowPutsTheGunAwayThrowsAndTakesTheSameGunOut) {
    actor->ChangeStateGen();
    // Between the call and this state the gun is put away first; the throw has a rig of its own,
    // which is shown for this state and hidden again after it.
    ASSERT_TRUE(runUntil([&] { return actor->state == GameActor::STATE_GEN; }));
    EXPECT_TRUE(actor->genPlayer->activeSelf());
    EXPECT_TRUE(actor->genAni->isPlaying("fullanim"));
    ASSERT_TRUE(runUntil([&] { return actor->state == GameActor::STATE_DRAW; }));
    EXPECT_FALSE(actor->genPlayer->activeSelf());
    EXPECT_TRUE(actor->gunAni->isPlaying("holster"));  // the one-handed rig's take-out clip
    ASSERT_TRUE(runUntil([&] { return actor->state == GameActor::STATE_IDLE; }));
    // A throw goes through the same put-away and take-out as a switch, but must leave the held
    // index alone.
    EXPECT_EQ(StoreManager::actorInfo.curentGunId, 0);
}

TEST_F(GameActorTest, NewGunIsSearchedAfterTheHeldOne) {
    // The list now has model 101 at index 0, in hand, and at index 3, not equipped. A search from
    // the front would find the held one; starting after it finds 3. The new gun is then equipped
    // and the usual switch begins.
    StoreManager::actorInfo.gunList.push_back(ownedGun(101, 2, false));
    actor->changeNewGun(101);
    EXPECT_EQ(actor->nextGunId, 3);
    EXPECT_TRUE(StoreManager::actorInfo.gunList[3]->isEquip);
    EXPECT_EQ(actor->state, GameActor::STATE_HOLSTER);
}

// ---- the stat block ----

TEST_F(GameActorTest, EveryExtraEffectReachesItsStatistic) {
    struct Case {
        int id;
        double value;
        // A small reader for each row, since every effect lands in a different field of the actor.
        std::function<float(const GameActor&)> stat;
        float expected;
    };
    // Most values are percentages. 10 becomes 0.1 where the field starts at 0 and 1.1 where it
    // multiplies. Effect 6 adds to the gun's own 0.9 and gives 1.0; effect 7 makes 9 x 1.5 = 13.5.
    // Effect 23 subtracts: 20 leaves 0.8, and 80 would leave 0.2 but is held at 0.5.
    const Case cases[] = {
        {1, 10, [](const GameActor& a) { return a.m_blood_pct; }, 0.1f},
        {4, 10, [](const GameActor& a) { return a.m_atk_pct; }, 1.1f},
        {5, 100, [](const GameActor& a) { return a.m_shot_delay; }, 0.25f},  // 1 / (2 x 2)
        {6, 10, [](const GameActor& a) { return a.m_hit; }, 1.0f},
        {7, 50, [](const GameActor& a) { return a.m_shotDis; }, 13.5f},
        {8, 10, [](const GameActor& a) { return a.m_dmg_deduce; }, 0.1f},
        {9, 10, [](const GameActor& a) { return a.m_speed_pct; }, 1.1f},
        {10, 10, [](const GameActor& a) { return a.m_evd; }, 0.1f},
        {11, 10, [](const GameActor& a) { return a.m_armor_dis; }, 0.1f},
        {12, 10, [](const GameActor& a) { return a.m_coin_pct; }, 1.1f},
        {13, 10, [](const GameActor& a) { return a.m_exp_pct; }, 1.1f},
        {14, 10, [](const GameActor& a) { return a.m_crit_pct; }, 0.1f},
        {17, 10, [](const GameActor& a) { return a.m_rec_pct; }, 1.1f},
        {19, 10, [](const GameActor& a) { return a.m_head_shot_pct; }, 1.5f},
        {20, 3, [](const GameActor& a) { return a.m_cold; }, 3},
        {21, 3, [](const GameActor& a) { return a.m_lightning; }, 3},
        {22, 3, [](const GameActor& a) { return a.m_fire; }, 3},
        {23, 20, [](const GameActor& a) { return a.m_hate; }, 0.8f},
        {23, 80, [](const GameActor& a) { return a.m_hate; }, 0.5f},  // never below 0.5
        {24, 3, [](const GameActor& a) { return a.m_black; }, 3},
        {25, 3, [](const GameActor& a) { return a.m_blast_fire; }, 3},
        {101, 1, [](const GameActor& a) { return a.m_speed_down ? 1.0f : 0.0f; }, 1},
        {104, 1, [](const GameActor& a) { return a.m_posion_pct; }, 20},
        {2, 50, [](const GameActor& a) { return a.m_atk_pct; }, 1},  // no effect here
    };
    std::vector<ExtInfo>& effects = *StoreManager::actorInfo.gunList[0]->extInfoList;
    for (const Case& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.id) + " value " + std::to_string(c.value));
        // Replaces the whole list, so a row sees its own effect alone. loadProperty must work the
        // stats out afresh; if it added to the old values, the rows would pile up.
        effects = {ExtInfo(c.id, c.value)};
        actor->loadProperty();
        EXPECT_NEAR(c.stat(*actor), c.expected, 1e-5);
    }
}

TEST_F(GameActorTest, WornEquipmentAddsToTheStatBlockAndTheWalkingSpeed) {
    auto piece = std::make_shared<Equip>(1);
    piece->atk = 10;
    piece->def = 5;
    piece->hp = 50;
    piece->spd = 20;
    piece->extInfoList->push_back(ExtInfo(10, 15));
    StoreManager::actorInfo.equipOnList = {piece};
    // Set far above the maximum on purpose: the piece raises that from 100 to 150, and loading the
    // stats has to cut the current health down to it.
    actor->hp = 500;
    actor->loadProperty();
    EXPECT_NEAR(actor->m_atk_pct, 1.1f, 1e-5);
    EXPECT_FLOAT_EQ(actor->m_def, 5);
    EXPECT_FLOAT_EQ(actor->maxHp, 150);
    EXPECT_FLOAT_EQ(actor->hp, 150);  // cut to the new maximum
    EXPECT_NEAR(actor->m_evd, 0.15f, 1e-5);
    // 3 x 1.2 x 1.2 = 4.32. This is read from the character controller, so the speed has to reach
    // the component that moves the player and not just the stat block.
    EXPECT_NEAR(actor->fs->walkSpeed, 3 * 1.2f * 1.2f, 1e-4);
}

TEST_F(GameActorTest, PetWithSkill17QuickensThePlayer) {
    auto* pet = Engine::create("Pet")->addComponent<GamePet>();
    pet->petInfo = std::make_shared<Pet>(2);
    // Skill 16 serves as the counter-check: a pet with some other skill leaves the speed at 1, and
    // adding 17 in another slot lifts it to 1.1.
    pet->petInfo->skill2 = 16;
    Root::pet.reset(pet);
    actor->loadProperty();
    EXPECT_FLOAT_EQ(actor->m_speed_pct, 1);
    pet->petInfo->skill3 = 17;
    actor->loadProperty();
    EXPECT_FLOAT_EQ(actor->m_speed_pct, 1.1f);
}

// ---- damage, poison, regeneration ----

TEST_F(GameActorTest, DamageFollowsArmourAndReduction) {
    struct Case {
        const char* what;
        float atk;
        float def;
        float deduce;
        float loss;
        float deduceAfter;
    };
    // Armour takes off four fifths of its value: 100 - 50 x 0.8 = 60. At 130 it would take off
    // 104, more than the hit, and the loss is held at 0 instead of healing the player. A reduction
    // of 0.8 is cut to 0.5, and the cut value is written back to the field.
    const Case cases[] = {
        {"bare", 100, 0, 0, 100, 0},
        {"armour", 100, 50, 0, 60, 0},
        {"reduction", 100, 0, 0.3f, 70, 0.3f},
        {"reduction above half is cut to half", 100, 0, 0.8f, 50, 0.5f},
        {"armour above 1.25 x atk removes nothing", 100, 130, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Plenty of health and no dodge, so each hit lands and its full loss can be read without
        // the player dying.
        actor->maxHp = actor->hp = 1000;
        actor->m_evd = 0;
        actor->m_def = c.def;
        actor->m_dmg_deduce = c.deduce;
        actor->underAttack(nullptr, c.atk);
        EXPECT_NEAR(1000 - actor->hp, c.loss, 1e-3);
        EXPECT_FLOAT_EQ(actor->m_dmg_deduce, c.deduceAfter);
        EXPECT_FALSE(actor->isDead);
    }
}

TEST_F(GameActorTest, FullDodgeIgnoresEveryHit) {
    actor->m_evd = 1;
    for (int i = 0; i < 200; ++i) actor->underAttack(nullptr, 50);
    EXPECT_FLOAT_EQ(actor->hp, actor->maxHp);
    actor->m_evd = 0.5f;
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        // Health is refilled before each hit, so a loss shows that this very hit landed and the
        // player cannot die on the way.
        const float before = actor->hp = actor->maxHp;
        actor->underAttack(nullptr, 10);
        if (actor->hp < before) ++hits;
    }
    // At a dodge of one half about 200 of the 400 hits land; the range from 140 to 260 is wide
    // enough for the draw.
    EXPECT_GT(hits, 140);
    EXPECT_LT(hits, 260);
}

TEST_F(GameActorTest, DeathStopsFireAndIgnoresLaterHits) {
    actor->m_evd = 0;
    actor->shotBtnDown();
    actor->underAttack(nullptr, 1000);
    EXPECT_TRUE(actor->isDead);
    EXPECT_EQ(actor->hp, 0);
    EXPECT_EQ(actor->state, GameActor::STATE_IDLE);
    EXPECT_FALSE(actor->onMain);
    // Health is put back while isDead stays set. A later hit is therefore turned away by the flag,
    // not because health is at 0.
    actor->hp = 10;
    actor->underAttack(nullptr, 1000);
    EXPECT_FLOAT_EQ(actor->hp, 10);
    actor->setPosion(3, 100);
    EXPECT_FALSE(actor->onPosion);
}

class GameActorTimedTest : public GameActorTest {
protected:
    /// One player step at exactly `seconds` since start.
    void stepAt(double seconds) {
        // Calls the player's step directly instead of running a frame, so the driver adds no steps
        // of its own and time jumps exactly where the test wants it.
        Time::time = seconds;
        Time::deltaTime = 0.02f;
        actor->update();
    }
};

TEST_F(GameActorTimedTest, PoisonTicksEverySecondAndLandsItsLastTickAsItEnds) {
    // A last regeneration far in the future keeps the next one from coming due, so health changes
    // by poison alone.
    actor->lastRecTime = 1e9;  // no regeneration in the way
    Time::time = 10;
    actor->setPosion(2, 100);
    ASSERT_TRUE(actor->onPosion);
    // For the player the poison lasts as many seconds as its strength, here 2, so it ends at 12.
    EXPECT_FLOAT_EQ(actor->posionDealy, 2);
    // A tick takes 1.5 % of the maximum: 1.5 of 100 health.
    const float tick = actor->maxHp * 0.015f;
    stepAt(10.5);  // more than a second since the last tick (none yet)
    EXPECT_FLOAT_EQ(actor->hp, 100 - tick);
    stepAt(11.2);  // 0.7 s since the tick: none
    EXPECT_FLOAT_EQ(actor->hp, 100 - tick);
    // The step that ends the poison still has to deal the tick that is due. If the end were
    // handled first and the step left there, this last 1.5 would be lost.
    stepAt(12.1);  // the poison ends, and 1.6 s have passed: the last tick lands
    EXPECT_FALSE(actor->onPosion);
    EXPECT_FLOAT_EQ(actor->hp, 100 - 2 * tick);
    stepAt(14);
    EXPECT_FLOAT_EQ(actor->hp, 100 - 2 * tick);

    // A new poisoning restarts the timer; a chance below the draw does nothing.
    Time::time = 20;
    actor->setPosion(3, 100);
    Time::time = 21;
    // The second poisoning replaces the first: the start moves from 20 to 21 and the length from 3
    // to 5, with nothing added together.
    actor->setPosion(5, 100);
    EXPECT_EQ(actor->startPosionTime, 21);
    EXPECT_FLOAT_EQ(actor->posionDealy, 5);
    actor->onPosion = false;
    // A chance of -1 lies below whatever is drawn, so it fails for certain and needs no luck. A
    // strength of 0 is refused even at a full chance.
    actor->setPosion(5, -1);
    EXPECT_FALSE(actor->onPosion);
    actor->setPosion(0, 100);
    EXPECT_FALSE(actor->onPosion);
}

TEST_F(GameActorTimedTest, PoisonCanKill) {
    actor->lastRecTime = 1e9;
    // One tick takes 1.5, more than the single point left, so the first tick is deadly.
    actor->hp = 1;
    Time::time = 10;
    actor->setPosion(5, 100);
    stepAt(11.5);
    EXPECT_TRUE(actor->isDead);
}

TEST_F(GameActorTimedTest, RegenerationRestoresAtLeastOnePointEveryThreeSeconds) {
    struct Case {
        const char* what;
        float maxHp;
        float recPoint;
        float gain;
    };
    // The gain is 3 % of the maximum plus the flat points, but at least 1: 3 % of 10 is 0.3 and
    // becomes 1, 3 % of 1000 is 30, and 3 + 4 = 7 for the last row.
    const Case cases[] = {
        {"small health: at least one point", 10, 0, 1},
        {"three percent", 1000, 0, 30},
        {"plus the flat regeneration", 100, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actor->maxHp = c.maxHp;
        // Half health leaves room above, so the cap at the maximum cannot cut the gain that is
        // measured.
        actor->hp = c.maxHp / 2;
        actor->m_rec_point = c.recPoint;
        actor->m_rec_pct = 1;
        actor->lastRecTime = 0;
        stepAt(3.01);
        EXPECT_NEAR(actor->hp, c.maxHp / 2 + c.gain, 1e-3);
        // 2.89 seconds after the last one, just short of the interval, so health must not move.
        stepAt(5.9);  // within three seconds of the last: nothing
        EXPECT_NEAR(actor->hp, c.maxHp / 2 + c.gain, 1e-3);
    }
    // Never above the maximum, and never while dead.
    actor->hp = actor->maxHp - 0.5f;
    actor->lastRecTime = 0;
    stepAt(4);
    EXPECT_FLOAT_EQ(actor->hp, actor->maxHp);
    actor->isDead = true;
    actor->hp = 1;
    actor->lastRecTime = 0;
    stepAt(4);
    EXPECT_FLOAT_EQ(actor->hp, 1);
}

// ---- view ----

TEST_F(GameActorTest, HeadBobMovesAQuarterOfTheWay) {
    Transform& root = actor->playerRoot->transform();
    actor->updateWalk(-0.1f);
    // Each call covers a quarter of what is left to the goal. From 0 to -0.1 that is 0.025; the
    // second call has 0.075 left and adds 0.01875, which makes 0.04375 below the rest position.
    EXPECT_NEAR(root.localPosition.y, actor->playerRootPos.y - 0.025f, 1e-6);
    actor->updateWalk(-0.1f);
    EXPECT_NEAR(root.localPosition.y, actor->playerRootPos.y - 0.025f - 0.075f * 0.25f, 1e-6);
    // The turn is approached step by step as well, so it takes many calls before the angle has
    // settled at 8 within the tolerance.
    for (int i = 0; i < 60; ++i) actor->updateRot(8);
    EXPECT_NEAR(Transform::toEuler(root.localRotation).y, 8, 1e-2);
}

} // namespace
