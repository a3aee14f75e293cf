#pragma once
#include <array>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "combat/ClipSet.h"
#include "combat/GameObj.h"

struct Pet;
class ModelPet;
class Enemy;
namespace platform {
class NavAgent;
}

/// The animal that fights beside the player: it follows on the navigation mesh (catching up when
/// left behind), picks the player's attackers first, bites or spits, casts its unlocked skills on
/// their cool-downs, can be poisoned and killed. On a display stand (`showMode` > 0) it only walks
/// in place.
class GamePet : public GameObj {
public:
    const char* typeName() const override { return "GamePet"; }
    void read(const platform::FieldReader& f) override;
    void Start() override;

    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_WALK_RANDOM = 1;
    static constexpr int STATE_CATCH_ENEMY = 2;
    static constexpr int STATE_ON_DIE = 3;
    static constexpr int STATE_ATTACK_1 = 4;
    static constexpr int STATE_ATTACK_2 = 5;
    static constexpr int STATE_FOLLOWING = 7;

    ClipSet clips;  // the clips, their speeds and `pct`, the animation player

    platform::Ref<platform::GameObject> aniFather;
    platform::Ref<platform::GameObject> render;
    glm::vec4 oldColor{1, 1, 1, 1};

    std::shared_ptr<Pet> petInfo;  // the profile pet, whose values are the live combat values
    const ModelPet* mp = nullptr;
    platform::Ref<Enemy> enemy;    // current foe

    float run_speed = 1;
    float move_speed = 0.3f;
    float atk_radio = 1;
    glm::vec3 tgtPos{0, 0, 0};
    glm::vec3 born{0, 0, 0};

    int tstate = STATE_IDLE;
    int restTime = 0;
    int idleTime = 200;
    float atk_delay = 0;
    bool hadAtk = false;
    float deadTime = 0;
    double deadTowerTimer = 0;
    int showMode = 0;
    bool isArena = false;

    /// `skills[n]`: skill n (1..22) is active.
    std::array<bool, 23> skills{};
    // Last casts; far in the past so each skill is ready at once.
    double skill_6_CD = -1e9;
    double skill_18_CD = -1e9;
    double skill_20_CD = -1e9;
    double skill_22_CD = -1e9;
    double lastCureTime = -1e9;
    double startPosionTime = 0;
    double lastPosionHurtTime = 0;
    float posionDealy = 0;

    bool skill(int n) const { return n > 0 && n < static_cast<int>(skills.size()) && skills[n]; }

    void setPetInfo(const std::shared_ptr<Pet>& p);
    /// Re-applies `setPetInfo` with the same record (player death, equipment changes).
    void loadProperty();
    /// Every fixed step from the game root, after the player.
    void update();
    void setShowMode(int mode);
    /// The HUD's fight/hold toggle: with fighting off, a living pet follows.
    void setFight();
    void underAttack(GameObj* attacker, float atk) override;
    void setPosion(int posiAtk, float ratio);
    /// A catch-up marker of the player's floor: the pet stands on it at once.
    void catchUpTo(const glm::vec3& at);

    /// The damage one hit of `atk` does to a pet of `def` and `maxHp`: at least 1, at most 5 %
    /// of the maximum health.
    static float hitDamage(float atk, float def, float maxHp);

    // State entries.
    void changeStateIdle();
    void changeStateWalkRandom();
    void changeStateFollowing();
    void changeStateCatchEnemy();
    void changeStateAttack();
    void changeStateDie();

    /// The target search: the player's attacker first; none with fighting off.
    bool inScope();
    /// Drops a foe that is not after the player while another enemy is; true when it did.
    bool protectOwner();

private:
    void activateSkill(int id);
    platform::NavAgent* agent() const;
    void setupAgent();
    void agentOn(float speed);
    void agentOff();
    void steerTo(const glm::vec3& p);
    bool arrived(const glm::vec3& p, float dis) const;
    void setTint(const glm::vec4& c);
    void engage();
    void stepIdle();
    void stepWalk();
    void stepFollow();
    void stepCatch();
    void stepAttack();
    void blow(Enemy& foe);
    // Skills and poison (GamePetSkills.cpp).
    void stepPosion();
    void stepCure();
    void taunt();
    void areaBite();
    void roar();
    /// Hits every enemy within `radius` of the pet: at its crit chance a critical `critShare` of its
    /// top attack, else a roll of its attack times a share drawn from `lo`..`hi`; `stun` 1 may stun.
    void areaBlow(float radius, float critShare, float lo, float hi, int stun);
    void pctDamage();
    void cry();
    void die();
};
