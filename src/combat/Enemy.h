#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "combat/ClipSet.h"
#include "combat/GameObj.h"

namespace platform {
class NavAgent;
class MeshRenderer;
class Collider;
class BoxCollider;
}
class ModelEnemy;
class TargetEnemy;
class BossBloodView;
class BornPoint;

/// One attacker an enemy hates, and how much.
struct HateEntry {
    platform::Ref<GameObj> who;  // none once the attacker is destroyed
    float hate = 0;
};

/// One monster of a fight map: a zombie, animal or boss. It stands or wanders near its spawn box,
/// notices the player or the pet, calls its kin, chases on the navigation mesh, attacks in two
/// alternating animations, suffers poison, cold and fire, walks home when led too far, and on death
/// drops coins and sometimes equipment and gives the player experience. Kinds are data (the enemy
/// table and the template); this one class serves them all.
class Enemy : public GameObj {
public:
    Enemy();
    ~Enemy() override;
    const char* typeName() const override { return "Enemy"; }
    void read(const platform::FieldReader& f) override;
    void Start() override;
    void OnDestroy() override;

    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_WALK_RANDOM = 1;
    static constexpr int STATE_CATCH_ENEMY = 2;
    static constexpr int STATE_ON_DIE = 3;
    static constexpr int STATE_ATTACK_1 = 4;
    static constexpr int STATE_ATTACK_2 = 5;
    static constexpr int STATE_GO_BACK = 6;
    static constexpr int STATE_WATCH = 7;
    static constexpr int STATE_GO_FIRE = 8;  // wounded: running to a lit campfire to heal there

    ClipSet clips;  // the clips, their speeds and `pct` (1.2 for elites), the animation player

    // Set on the template.
    platform::Ref<platform::GameObject> aniFather;  // node whose animation player is used, else the enemy's own
    platform::Ref<platform::GameObject> render;     // node whose renderers are tinted, else the whole body
    bool isTemple = false;
    bool isArena = false;

    glm::vec4 oldColor{1, 1, 1, 1};  // the tint before any effect
    bool aniStop = false;

    // Identity.
    int enemyId = 0;
    const ModelEnemy* me = nullptr;
    int enemyLv = 1;
    bool isElite = false;
    bool isBoss = false;
    int bossId = 0;
    bool onEvent = false;        // a scripted event: not hittable, not targeted
    bool isGreatSpider = false;  // spits the large projectile
    platform::Ref<BossBloodView> bloodBar;
    platform::Ref<platform::GameObject> mapIcon;
    platform::Ref<platform::GameObject> wudi;  // the invulnerability marker, when attached
    bool inited = false;

    // Spawn and leash.
    glm::vec3 born{0, 0, 0};
    float xx = 0;  // half extents of the wander box
    float zz = 0;
    glm::vec3 atkPoint{0, 0, 0};  // where the current pursuit started
    glm::vec3 watchPoint{0, 0, 0};
    glm::vec3 tgtPos{0, 0, 0};
    glm::vec3 halfPos{0, 0, 0};  // from the origin to the body centre
    float outDis = 0;            // leash length

    // Combat values.
    float m_atk = 0;
    float m_def = 0;
    float move_speed = 0.3f;
    float run_speed = 1;
    float bakAtk = 0;
    float bakDef = 0;
    float bakSpd = 0;
    float scope = 5;  // sight radius
    float atkDist = 0;
    float poisonRate = 0;  // percent chance a hit poisons the player
    float bulletSpeed = 6;
    float maxAtkDelay = 1;  // seconds per attack cycle
    float fightUp = 1;      // chase escalation, 1 to 1.4
    double fightUpTime = 0;
    int weakTime = 0;
    bool onCauseSlow = false;
    std::vector<HateEntry> hateMap;  // attacker -> accumulated hate, in the order first hated
    std::unique_ptr<TargetEnemy> tgt;

    // State.
    int tstate = STATE_IDLE;
    int restTime = 0;    // fixed steps in idle
    int idleTime = 200;  // fixed steps of idle before a wander
    float atk_delay = 0;
    bool hadAttack = false;
    float deadTime = 0;  // seconds since death
    bool cryed = false;
    bool hadeDrop = false;
    platform::Ref<BornPoint> fire;  // the campfire it runs to while in STATE_GO_FIRE

    // Status effects (seconds since start).
    bool onPosion = false;
    double startPosionTime = 0;
    double lastPosionHurtTime = 0;
    float posionDealy = 0;
    platform::Ref<GameObj> posionSpender;
    bool onCold = false;
    double startColdTime = 0;
    float coldDealy = 0;
    bool onFire = false;
    double startFireTime = 0;
    float fireDealy = 0;
    double lastFireHurtTime = 0;
    platform::Ref<GameObj> fireSpender;
    bool onStun = false;
    double stunTime = 0;

    static double lastBlastTime;
    static double lastCryTime;

    /// Called by the fight map once the template is made. `isFT` and `adp` are kept for callers.
    void init(int id, bool elite, bool boss, int level, int isFT = 0, int adp = 0);
    void setBornPoint(const glm::vec3& bornPos, float x, float z);
    glm::vec3 getBornPoint() const { return born; }
    /// Each fixed step, from the fight map.
    void update();
    /// The first chapter's boss waits for the player: within `STORY_DISTANCE` it starts the
    /// story scene of its first sight, and it stays passive until that scene recorded its event
    /// and the dialogue ended. True while it holds still this step.
    bool update101();
    static constexpr float STORY_DISTANCE = 8;
    /// Once, from the map's dead-enemy sweep: drops, rewards, chapter completion.
    void deadLogic();
    void destroyIcon();

    void underAttack(GameObj* attacker, float dmg) override;
    void setPosion(GameObj* spender, float posiAtk, float ratio);
    void setCold(float ratio);
    void setFire(float ratio);
    void setStun(float time);
    void causeSlow(const glm::vec3& point);
    void weak();
    glm::vec3 getLoseBloodPos() const;

    void changeStateIdle();
    void changeStateRandomWalk();
    void changeStateWatch();
    void changeStateCatchEnemy();
    void changeStateAttack();
    void changeStateGoBack();
    void changeStateOnDie();
    /// Runs to the lit campfire `p` to heal there.
    void changeStateGoFire(BornPoint& p);
    /// Below 60 % of its health, a living enemy (not a temple keeper) runs to the nearest lit
    /// campfire of its map, when there is one.
    void fleeWhenWounded();

    /// The current target, or none.
    GameObj* target() const;
    /// Sight test: true when the player or the pet is seen (and becomes the target).
    bool inScope();
    /// Leash test: true when the enemy gives up the pursuit.
    bool outScope();
    /// Calls every idle, wandering or watching enemy of the same kind in range onto `attacker`.
    void onCry(GameObj* attacker);
    /// Arrival: the agent's next position within `dis` of `destination` on x and z, 3 on y.
    bool onNavEnd(const glm::vec3& destination, float dis) const;

    platform::NavAgent* agent() const;
    /// The height of the body collider, 0 when the template has none.
    float colliderHeight() const;
    /// The body box (the box collider tagged "enemy"), or none.
    const platform::BoxCollider* bodyBox() const;

    /// Back to the state of a fresh process (tests).
    static void resetShared();

private:
    void setupAgent();
    void attachBloodBar();
    void agentOn(float speed);
    void agentOff();
    void steerTo(const glm::vec3& p);
    void setTint(const glm::vec4& c);
    void stepStatus();
    void stepIdle();
    void stepWalk();
    /// The target a chase or an attack goes on after, or none once the leash test gave up (and the
    /// enemy went home, or idle in the temple).
    GameObj* pursuedTarget();
    void stepCatch();
    void stepAttack();
    void stepWatch();
    void stepGoFire();
    void endFlight();
    void alarm();
    void cacufightUp();
    void wanderCry();
    void attackCry();
    void chaseCry();
    void bossDeath(float a, int level);
    void dropCoin(float amount);
    void dropEquip();
    void blastFire(float dmg);
    void hateFrom(GameObj* attacker, float dmg);
    /// The cry cool-down shared by all enemies; true and restarted when it has passed.
    static bool cryCoolDown();
};

/// Turns a quality draw into the quality of a dropped piece: `k` chapters back, `rank` 2 boss,
/// 1 elite, 0 other, `r` the draw 0..99.
int dropQuality(int k, int rank, int r);
