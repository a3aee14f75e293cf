#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/GameObj.h"

namespace platform {
class Animation;
class CharacterController;
}
class GunFire;
class ModelGun;
class ModelLevel;
struct ExtInfo;
struct Gun;

/// The player's body: the arms and gun seen in first person, the gun's state machine, the combat
/// statistics (the stat block, `m_` fields, read by the shot resolution, the enemies, the pet and
/// the coin pick-up), damage taken, poison, regeneration and death. There is one; the game root
/// drives it.
class GameActor : public GameObj {
public:
    const char* typeName() const override { return "GameActor"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Start() override;

    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_HOLSTER = 1;
    static constexpr int STATE_DRAW = 2;
    static constexpr int STATE_FIRE = 3;
    static constexpr int STATE_GEN = 4;

    static constexpr int GUN_MODE_NONE = 0;
    static constexpr int GUN_MODE_ONE_HAND = 1;
    static constexpr int GUN_MODE_RIFLE = 2;
    static constexpr int GUN_MODE_SHOTGUN = 3;

    // Scene links.
    platform::Ref<platform::GameObject> gunPlayer;    // one-handed rig
    platform::Ref<platform::GameObject> riflePlayer;  // rifle rig
    platform::Ref<platform::GameObject> shotPlayer;   // shotgun rig
    platform::Ref<platform::GameObject> genPlayer;    // throw rig
    platform::Ref<platform::GameObject> playerRoot;   // the node that bobs and sways
    platform::Ref<platform::GameObject> gunRoot;      // where the one-handed rig holds its gun
    platform::Ref<platform::GameObject> rifleRoot;
    platform::Ref<platform::GameObject> shotRoot;
    platform::Ref<platform::GameObject> gunAim;
    std::string smoke;  // resource path of the smoke left where a long gun's shot leaves it
    std::vector<platform::Ref<platform::GameObject>> handRender;  // the arm meshes; default: every "arm" under the rigs
    platform::Ref<platform::GameObject> flasLight;
    platform::Ref<platform::CharacterController> fs;  // the movement controller
    /// Footstep clips (resource paths) by the profile's gender: 1 the male list, else the female one.
    std::vector<std::string> maleFootsteps;
    std::vector<std::string> femaleFootsteps;

    // Animation players of the four rigs, found at start.
    platform::Ref<platform::Animation> gunAni;
    platform::Ref<platform::Animation> rifleAni;
    platform::Ref<platform::Animation> shotAni;
    platform::Ref<platform::Animation> genAni;

    // The gun in hand.
    ModelGun* gm = nullptr;        // the held gun's record (the first listed gun's when none is held)
    platform::Ref<platform::GameObject> gunObj;  // the gun model shown
    platform::Ref<GunFire> gunFire;              // its muzzle flash, may be absent
    int gunMode = GUN_MODE_NONE;
    int nextGunId = 0;             // profile gun-list index to switch to
    ModelLevel* ml = nullptr;      // the record of the player's level; none until `initGun`

    // Movement.
    float baseMoveSpeed = 0;  // the controller's walking speed at start
    float m_walk_speed = 0;
    glm::vec3 playerRootPos{0, 0, 0};  // rest position of `playerRoot`

    // State machine.
    int state = STATE_IDLE;
    float aniTime = 0;
    float maxAniTime = 0;
    bool nextGet = false;  // after putting the gun away, run the throw
    float idleTime = 0;
    float maxIdle = 30;
    double shotTime = 0;   // seconds since start of the last shot
    bool onMain = false;   // the main fire button is held
    bool onVice = false;   // the second fire button is held
    platform::Ref<platform::GameObject> autoHitObj;  // explicit shot target; callers store none
    glm::vec3 autoHitPoint{0, 0, 0};
    glm::vec3 bulletStartPos{0, 0, 0};  // world position where the last shot left the gun

    // Timers, seconds since start.
    double lastRecTime = 0;
    double lastHurtTime = 0;
    bool onPosion = false;
    double startPosionTime = 0;
    double lastPosionHurtTime = 0;
    float posionDealy = 0;  // seconds the current poisoning lasts; restarted by a new one

    // The stat block.
    float m_minAtk = 0;
    float m_maxAtk = 0;
    float m_shotDis = -1;
    float m_hit = -1;
    float m_armor_dis = 0;
    float m_coin_pct = 1;
    float m_exp_pct = 1;
    float m_crit_pct = 0;
    float m_blood_pct = 0;
    float m_atk_pct = 1;
    float m_shot_delay = 1;  // seconds between shots
    float m_evd = 0;
    float m_dmg_deduce = 1;
    float m_def = 0;
    float m_rec_pct = 1;
    float m_head_shot_pct = 1.4f;
    float m_cold = 0;
    bool m_speed_down = false;
    float m_t_coin = 0;
    float m_t_exp = 0;
    float m_lightning = 0;
    float m_fire = 0;
    float m_posion_pct = 0;
    float m_posion_time = 0;
    float m_black = 0;
    float m_hate = 1;
    float m_beast = 1;
    float m_blast_fire = 0;
    float m_crit_damage = 1;
    float m_rec_point = 0;
    float m_speed_pct = 1;
    float m_shot_speed_pct = 1;
    float m_shotDis_pct = 1;
    int m_add_coins = 0;

    /// The profile's gun in hand, or none (shared with the profile's gun list).
    std::shared_ptr<Gun> curGun() const;

    /// Called every fixed step by the game root, after the scene manager and before the pet.
    void update();
    /// Every 0.1 s from the game root: the scene manager's aim test.
    void testTarget();
    /// Takes the profile's current gun into the hands.
    void initGun();
    /// Recomputes the stat block from level, talents, gun and equipment. Nothing before `initGun`.
    void loadProperty();
    void onLevelUp();
    void setBlackWhite(bool show);
    void openFlash(bool on);
    /// Head bob from the touch look: a quarter of the way towards the rest position raised by `off`.
    void updateWalk(float off);
    /// A quarter of the way towards a turn of `off` degrees about the vertical axis.
    void updateRot(float off);
    /// A footstep from the movement controller's lists, only while on the ground.
    void playFootStepAudio();
    /// Applies the profile's gender to the arms.
    void loadGender();

    // Fire controls.
    void shotBtnDown();
    void shotBtnUp();
    void shotBtnDownVice();
    void shotBtnUpVice();
    void fireBtnDown();
    /// Releases both fire buttons; stops firing.
    void fireBtnUp();
    void autoShotEnemy(platform::GameObject* target, glm::vec3 point);
    void endFire();
    bool isOnFire() const { return state == STATE_FIRE; }
    bool gunCanShot() const { return curGun_ != nullptr; }

    // Gun switching.
    void changeGun1() { changeGun(1); }
    void changeGun2() { changeGun(2); }
    void changeGun3() { changeGun(3); }
    void changeGun(int type);
    void changeNewGun(int modelId);
    void ChangeStateGen();

    // Combat.
    static bool god;  // tester's switch: the player takes no damage
    void underAttack(GameObj* attacker, float atk) override;
    void setPosion(int posiAtk, float ratio);
    void undePosion(float amount);

    // State entries.
    void ChangeStateIdle();
    void ChangeStateHolster();
    void ChangeStateDraw();
    void ChangeStateGen1();
    void startFire();

    /// Adds the effects of one extra-effect list to the stat block.
    void cacuExtList(const std::vector<ExtInfo>& list);
    /// Shows or hides the arm meshes by the held gun's `hideArm`.
    void setHideArm();

private:
    void recHp();
    void checkPosion();
    void shotOne();
    void shot();
    void dead();
    /// Runs the movement controller's step with the stick (or the keys) as input.
    void stepMovement();
    platform::Animation* curAni() const;
    /// Plays `name` from its start on `ani`; its length, or 0 when it cannot.
    float playFromStart(platform::Animation* ani, const std::string& name);
    void hideRigs();
    void collectArms();
    /// The muzzle flash when it exists: shows it and takes the shot's start from it.
    void flashMuzzle();
    void resolveShot();
    std::shared_ptr<Gun> curGun_;
};
