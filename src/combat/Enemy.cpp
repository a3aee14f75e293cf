/*
 * Runs an enemy as a state machine stepped by `update`. `init` fills the stats from the enemy
 * table and the chapter, and `Start` prepares the agent and clips. An idle, strolling or watching
 * enemy looks for the player or pet through `inScope`, then alternates between chase and attack
 * until `outScope` sends it home or a wound sends it to a fire. The `changeState` methods set
 * state, agent and clip together, while `tgt` holds the hated target that chase and attack read.
 */
#include "combat/Enemy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/SoundNumbers.h"
#include "combat/AgentSteering.h"
#include "combat/BossBloodView.h"
#include "combat/GameActor.h"
#include "combat/GameActorLinks.h"
#include "combat/GamePet.h"
#include "combat/TargetEnemy.h"
#include "core/DEF.h"
#include "core/NpcIds.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/ProfileRecords.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "world/BornPoint.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

double Enemy::lastBlastTime = 0;
double Enemy::lastCryTime = 0;

namespace {
const glm::vec4 kEliteTint{1.0f, 0.86f, 0.3f, 1};

double now() { return platform::Time::time; }
float stepSeconds() { return platform::Time::fixedDeltaTime; }

GameActor* player() { return Root::actor.get(); }
} // namespace

Enemy::Enemy() : tgt(std::make_unique<TargetEnemy>()) {}
Enemy::~Enemy() = default;

void Enemy::read(const platform::FieldReader& f) {
    f.objectRef("aniFather", aniFather);
    f.objectRef("render", render);
    isTemple = f.getBool("isTemple", isTemple);
    isArena = f.getBool("isArena", isArena);
    // An enemy placed in a scene (the temple's guards) names its kind; the map gives it life.
    enemyId = f.getInt("enemyId", enemyId);
    isElite = f.getBool("isElite", isElite);
    isBoss = f.getBool("isBoss", isBoss);
}

void Enemy::resetShared() {
    lastBlastTime = 0;
    lastCryTime = 0;
}

// ---- start and init ----

void Enemy::Start() {
    isEnemy = true;
    setupAgent();
    clips.take(aniFather ? *aniFather : gameObject());
    // An enemy already dying keeps its death state instead of being put back to idle.
    if (tstate != STATE_ON_DIE) {
        changeStateIdle();
        // Replaces the wait that `changeStateIdle` has just drawn, so a group does not set off
        // together: about 30 in 100 stroll on their first idle step, the others within 300 steps.
        idleTime = DEF::randomInt(0, 100) < 30 ? 0 : DEF::randomInt(0, 300);
    }
}

void Enemy::OnDestroy() {
    // Drops the references to other actors, so nothing here still points at them after the enemy
    // is gone.
    hateMap.clear();
    if (tgt) tgt->tgt.reset();
}

void Enemy::setupAgent() {
    platform::NavAgent* a = gameObject().getComponent<platform::NavAgent>();
    if (a == nullptr) {
        a = gameObject().addComponent<platform::NavAgent>();
        // Sized from the body box: long animals get a narrower disc so they pass in corridors.
        if (const platform::BoxCollider* body = bodyBox()) {
            const glm::vec3 size = body->size * transform().lossyScale();
            // Half the length counts against the full width: a body 1 wide and 3 long gives max(1,
            // 1.5) / 2 = 0.75. The radius is capped at 0.9.
            a->radius = std::min(std::max(size.x, size.z / 2) / 2, 0.9f);
            a->height = size.y;
        }
    }
    a->stoppingDistance = 0.3f;
    a->angularSpeed = 720;
    a->speed = move_speed;
    // The agent stays off until a state needs to walk; `steerTo` ignores a disabled agent, so
    // `agentOn` must come first.
    a->setEnabled(false);
}

platform::NavAgent* Enemy::agent() const { return gameObject().getComponent<platform::NavAgent>(); }

// Returns the first box tagged "enemy", inactive children included, or null; `setupAgent` then
// leaves the new agent's size as it was.
const platform::BoxCollider* Enemy::bodyBox() const {
    std::vector<platform::BoxCollider*> boxes;
    gameObject().getComponentsInChildren(boxes, true);
    for (const platform::BoxCollider* b : boxes)
        if (b->gameObject().tag == "enemy") return b;
    return nullptr;
}

// Measures the first collider tagged "enemy", whatever its shape, and gives 0 when there is none.
// `init` takes half of it as the height where blood and lightning aim.
float Enemy::colliderHeight() const {
    std::vector<platform::Collider*> colliders;
    gameObject().getComponentsInChildren(colliders, true);
    for (platform::Collider* c : colliders) {
        if (c->gameObject().tag != "enemy") continue;
        const platform::ColliderExtent e = c->extent();
        switch (e.kind) {
            case platform::ColliderShape::Box: return e.halfExtents.y * 2;
            case platform::ColliderShape::Sphere: return e.radius * 2;
            case platform::ColliderShape::Capsule: return e.height;
        }
    }
    return 0;
}

// The order matters: the elite scale comes before the collider is measured, and the multipliers
// before the backups. An unknown id returns early and leaves `inited` false, which also keeps
// `fleeWhenWounded` from acting.
void Enemy::init(int id, bool elite, bool boss, int level, int /*isFT*/, int /*adp*/) {
    isElite = elite;
    isBoss = boss;
    if (isElite) transform().localScale *= glm::vec3(1.2f, 1.1f, 1.2f);
    enemyId = id;
    me = DataTableManager::enemyTable.get(id);
    if (me == nullptr) {
        platform::Log::error("Enemy::init: there is no enemy record " + std::to_string(id));
        return;
    }
    atkDist = me->atkDist;
    scope = std::trunc(me->scope);
    poisonRate = static_cast<float>(me->posionRate);
    if (isElite) {
        poisonRate *= 3;
        scope *= 1.2f;
    }
    enemyLv = level;
    // How far it may stray from `atkPoint` before giving up: a scope of 10 allows 60, or 1000 for
    // a boss. An elite's scope is already raised here, so 10 becomes 12 and allows 72.
    outDis = scope * (isBoss ? 100.0f : 6.0f);
    move_speed = me->walkSpeed;
    run_speed = me->runSpeed * 0.8f;

    const ModelChapter* chapter = SceneManager::mc;
    const float h = chapter != nullptr ? chapter->hardp : 1.0f;
    // With `hardp` 1.5, a table value of 100 and chapter 3 this is 150 + 30 = 180; a `deep` above
    // 1 makes it 189, and an elite then triples that to 567.
    maxHp = h * me->hp + (chapter != nullptr ? chapter->id : 0) * 10.0f;
    m_def = h * me->def;
    m_atk = h * me->atk;
    if (SceneManager::deep > 1) {
        maxHp *= 1.05f;
        m_def *= 1.05f;
        m_atk *= 1.05f;
    }
    halfPos = glm::vec3(0, colliderHeight() * 0.5f, 0);
    hp = maxHp;
    if (isElite) {
        clips.pct = 1.2f;
        run_speed *= 1.2f;
        move_speed *= 1.2f;
        setTint(kEliteTint);
        hp = maxHp = 3 * hp;
        m_def *= 1.1f;
        m_atk *= 1.2f;
    }
    if (isElite || isBoss) {
        // Attack mode 1 gets a faster shot, a longer reach and a new attack interval for bosses,
        // and a milder form of the same for elites above level 5.
        if (isBoss && me->atkMode == 1) {
            bulletSpeed = 10;
            maxAtkDelay = 0.8f;
            atkDist *= 2;
            isGreatSpider = true;
        } else if (isElite && level > 5 && me->atkMode == 1) {
            bulletSpeed = 8;
            maxAtkDelay = 0.9f;
            atkDist *= 1.3f;
            isGreatSpider = true;
        }
        attachBloodBar();
    }
    oldColor = isElite ? kEliteTint : glm::vec4(1, 1, 1, 1);
    // Taken after all multipliers, because `changeStateGoBack` restores these values; taken
    // earlier, an elite would come home with ordinary stats.
    bakSpd = run_speed;
    bakAtk = m_atk;
    bakDef = m_def;
    inited = true;
}

void Enemy::attachBloodBar() {
    platform::GameObject* bar = platform::Resources::instantiate("Prefabs/UI/bossBloodBar", &gameObject());
    if (bar == nullptr) return;
    const glm::vec3 s = transform().localScale;
    // The inverse of the body's scale cancels it out, so the bar is not stretched on an elite.
    bar->transform().localScale = glm::vec3(1 / s.x, 1 / s.y, 1 / s.z);
    BossBloodView* view = bar->getComponent<BossBloodView>();
    if (view == nullptr) view = bar->addComponent<BossBloodView>();
    view->setName(isElite ? DEF::getGoldText(me->name) : DEF::getRedText(me->name));
    float centre = 0;
    std::vector<platform::Collider*> colliders;
    gameObject().getComponentsInChildren(colliders, true);
    for (platform::Collider* c : colliders)
        if (c->gameObject().tag == "enemy") centre = c->center.y;
    // The offset is in the body's local space, so the measured height is divided by the scale:
    // height 2.2 at scale 1.1 puts the bar 1.0 above the collider centre, plus the margin.
    bar->transform().localPosition = glm::vec3(0, colliderHeight() * 0.5f / s.y + centre + (isElite ? 0.2f : 0.15f), 0);
    view->setValue(1);
    bloodBar.reset(view);
}

// `x` and `z` are half-widths of the stroll area around `bornPos`. The birth place is also the
// point to return to until the enemy first notices someone.
void Enemy::setBornPoint(const glm::vec3& bornPos, float x, float z) {
    born = bornPos;
    xx = x;
    zz = z;
    atkPoint = bornPos;
}

glm::vec3 Enemy::getLoseBloodPos() const { return transform().position() + halfPos; }

GameObj* Enemy::target() const { return tgt ? tgt->tgt.get() : nullptr; }

// ---- the per-step update ----

void Enemy::update() {
    if (!clips.ani) return;
    stepStatus();
    if (BossBloodView* bar = bloodBar.get()) {
        bar->setValue(maxHp > 0 ? hp / maxHp : 0);
        bar->update();
    }
    // A frozen enemy skips its state but has had its status and bar updated above, so the cold can
    // still run out. A dead one goes on, or its death timer would stop.
    if (onCold && !isDead) return;
    if (isBoss && enemyId == 101 && !isDead && gameObject().activeInHierarchy() && update101()) return;
    switch (tstate) {
        case STATE_IDLE: stepIdle(); break;
        case STATE_WALK_RANDOM: stepWalk(); break;
        case STATE_CATCH_ENEMY: stepCatch(); break;
        case STATE_ON_DIE:
            deadTime += stepSeconds();
            // Two seconds into the fall the clip's speed is set to 0, once, which freezes the
            // pose.
            if (deadTime > 2 && !aniStop) {
                aniStop = true;
                clips.ani->setSpeed(ClipSet::ANI_DIE, 0);
            }
            break;
        case STATE_ATTACK_1:
        case STATE_ATTACK_2: stepAttack(); break;
        case STATE_GO_BACK:
            fightUp = 1;
            if (onNavEnd(atkPoint, 0.6f)) changeStateIdle();
            break;
        case STATE_WATCH: stepWatch(); break;
        case STATE_GO_FIRE: stepGoFire(); break;
        default: platform::Log::error("Enemy: unknown state " + std::to_string(tstate)); break;
    }
}

// Returns true while the boss must hold still: during a conversation, or before the first meeting
// while the player is absent or too far away. Once the story is in `storyList`, or if it cannot be
// started, the state machine runs as for other enemies.
bool Enemy::update101() {
    const std::vector<int>& seen = StoreManager::actorInfo.storyList;
    const bool met = std::find(seen.begin(), seen.end(), NpcIds::STORY_FIRST_BOSS) != seen.end();
    if (links::storyConversation()) return true;
    if (met) return false;
    const GameActor* player = Root::actor.get();
    if (player == nullptr || glm::distance(player->transform().position(), transform().position()) >= STORY_DISTANCE) {
        return true;
    }
    // Without a dialogue frame to play the scene in, the boss does not wait for it.
    return links::gotoStory(NpcIds::STORY_FIRST_BOSS);
}

void Enemy::stepIdle() {
    fightUp = 1;
    // Stun lasts 3 s and is checked only in idle; until it ends the enemy neither looks around nor
    // counts its rest.
    if (onStun) {
        if (now() - stunTime > 3) onStun = false;
        else return;
    }
    if (inScope()) {
        alarm();
        return;
    }
    restTime += 1;
    if (restTime > idleTime) {
        if (isBoss && SceneManager::isDeathCave > 0) changeStateWatch();
        else changeStateRandomWalk();
    }
}

void Enemy::stepWalk() {
    if (onNavEnd(tgtPos, 0.5f)) {
        changeStateIdle();
        wanderCry();
    }
    // Checked on arrival too, so an enemy that has just gone idle can start the chase in the same
    // step.
    if (inScope()) alarm();
}

// Null means the state has already been changed to idle or go-back, so the caller must return at
// once and not steer or strike.
GameObj* Enemy::pursuedTarget() {
    if (!outScope()) return target();
    // Temple keepers stand where they are; the others run home.
    if (isTemple) changeStateIdle();
    else changeStateGoBack();
    return nullptr;
}

void Enemy::stepCatch() {
    GameObj* t = pursuedTarget();
    if (t == nullptr) return;
    const glm::vec3 tp = t->transform().position();
    // `atkDist` serves as the arrival distance, so the chase ends where the attack can begin.
    if (onNavEnd(tp, atkDist)) {
        changeStateAttack();
    } else {
        steerTo(tp);
    }
    chaseCry();
    cacufightUp();
}

void Enemy::stepAttack() {
    GameObj* t = pursuedTarget();
    if (t == nullptr) return;
    const glm::vec3 tp = t->transform().position();
    glm::vec3 to = tp - transform().position();
    // Flattened so the body turns about the vertical axis only and does not tilt towards a higher
    // or lower target.
    to.y = 0;
    if (glm::length(to) > 1e-4f) {
        // `quatLookAt` points -Z along its argument; the negated direction therefore turns the
        // model's +Z to the target. The slerp covers a fifth of the remaining turn each step.
        const glm::quat want = glm::quatLookAt(-glm::normalize(to), glm::vec3(0, 1, 0));
        transform().setRotation(glm::slerp(transform().rotation(), want, 0.2f));
    }
    atk_delay += stepSeconds();
    if (atk_delay >= maxAtkDelay) {
        const int r = DEF::randomInt(0, 100);
        // Either clip has an even chance of giving way to the other; without a switch the looping
        // clip simply plays on.
        if ((tstate == STATE_ATTACK_1 && r < 50) || (tstate == STATE_ATTACK_2 && r >= 50)) {
            tstate = tstate == STATE_ATTACK_1 ? STATE_ATTACK_2 : STATE_ATTACK_1;
            clips.fadeAttack(tstate == STATE_ATTACK_2, 0.5f);
        }
        hadAttack = false;
        atk_delay = 0;
        glm::vec3 d = tp - transform().position();
        // Distance is tested only when an interval ends, so a target stepping away does not cut a
        // swing short.
        if (glm::length(d) > atkDist) {
            changeStateCatchEnemy();
            return;
        }
    }
    // The blow falls 0.5 s into each interval, once. `maxAtkDelay` must stay above 0.5, or the
    // timer would be reset before any blow; the 0.8 and 0.9 set in `init` keep to this.
    if (!hadAttack && atk_delay >= 0.5f) {
        attackCry();
        hadAttack = true;
        tgt->underAttack(*this, m_atk * fightUp, me != nullptr ? me->atkMode : 0, transform().position());
    }
    cacufightUp();
}

void Enemy::stepWatch() {
    if (onNavEnd(watchPoint, 0.6f)) changeStateIdle();
    if (inScope()) alarm();
}

// Below 60 % health, for example under 120 of 200, it makes for a nearby fire. One already
// fleeing, returning or dying is left alone, and without a fire it fights on.
void Enemy::fleeWhenWounded() {
    if (isTemple || isDead || !inited || hp >= maxHp * 0.6f) return;
    if (tstate == STATE_GO_FIRE || tstate == STATE_GO_BACK || tstate == STATE_ON_DIE) return;
    SceneManager* scene = SceneManager::inst;
    SceneMap* map = scene != nullptr ? scene->sceneMap.get() : nullptr;
    if (BornPoint* p = map != nullptr ? map->getNearBornPoint(*this) : nullptr) changeStateGoFire(*p);
}

void Enemy::changeStateGoFire(BornPoint& p) {
    tstate = STATE_GO_FIRE;
    fire.reset(&p);
    agentOn(run_speed);
    if (platform::NavAgent* a = agent()) a->setDestination(p.transform().position());
    clips.fadeRun();
}

void Enemy::stepGoFire() {
    BornPoint* p = fire.get();
    // The fire can be used up by others on the way, so this is tested on every step and not just
    // on arrival.
    if (p == nullptr || p->hp <= 0) {
        endFlight();
        return;
    }
    if (!onNavEnd(p->transform().position(), 1.0f)) return;
    // The enabled agent marks the moment of arrival: switching it off here makes the idle fade
    // start once and not on each healing step.
    if (platform::NavAgent* a = agent(); a != nullptr && a->enabled()) {
        agentOff();
        clips.fadeIdle();
    }
    // The fire gives one heal of 5 % every 0.3 s, whoever sits at it, until its heals are spent.
    if (now() - p->lastHpTime < 0.3) return;
    p->lastHpTime = static_cast<float>(now());
    p->hp -= 1;
    hp = std::min(maxHp, hp + maxHp * 0.05f);
    if (p->hp <= 0) {
        if (platform::GameObject* flame = p->fireEft.get()) flame->setActive(false);
    }
    if (hp >= maxHp) endFlight();
}

void Enemy::endFlight() {
    // Cleared before the next state is chosen, because `changeStateCatchEnemy` refuses an enemy
    // that is still on its way to a fire.
    fire.reset();
    tstate = STATE_IDLE;
    GameObj* t = target();
    if (t != nullptr && !t->isDead) changeStateCatchEnemy();
    else changeStateIdle();
}

// Called after `inScope` has added the hate, so there is normally a target to pass on to the
// neighbours.
void Enemy::alarm() {
    if (!isTemple) onCry(target());
    changeStateCatchEnemy();
}

// Tests a box, not a circle: with `dis` 2, offsets of 1.9 along both x and z still count as
// arrived. Height may differ by up to 3. An active agent's own next position is used in place of
// the transform's.
bool Enemy::onNavEnd(const glm::vec3& destination, float dis) const {
    const platform::NavAgent* a = agent();
    const glm::vec3 p = a != nullptr && a->isActiveAndEnabled() ? a->nextPosition() : transform().position();
    return std::abs(p.x - destination.x) <= dis && std::abs(p.z - destination.z) <= dis &&
           std::abs(p.y - destination.y) <= 3;
}

// More than a query: on success it adds hate and moves `atkPoint`, and for a temple enemy it
// forces idle and reports nothing seen.
bool Enemy::inScope() {
    if (isTemple) {
        if (tstate != STATE_IDLE) changeStateIdle();
        return false;
    }
    GameActor* actor = player();
    if (actor == nullptr || actor->isDead) return false;
    const glm::vec3 me3 = transform().position();
    const glm::vec3 ap = actor->transform().position();
    const float dis_0 = glm::distance(me3, ap);
    if (!(dis_0 < scope && std::abs(me3.y - ap.y) < 2)) return false;
    GameObj* seen = actor;
    GamePet* pet = Root::pet.get();
    // The pet is considered only once the player is in range himself; a pet standing alone near
    // the enemy goes unnoticed.
    if (pet != nullptr && !pet->isDead) {
        const float dis_1 = glm::distance(me3, pet->transform().position());
        if (dis_1 <= dis_0) seen = pet;  // ties go to the pet
    }
    // The place of noticing becomes both the centre of the `outDis` limit and the point to run
    // back to.
    atkPoint = me3;
    tgt->addHate(*this, seen, 1);
    return true;
}

bool Enemy::outScope() {
    GameObj* t = target();
    // A dead or vanished target is replaced from the hate list first; the pursuit ends only if
    // that yields no living one.
    if (t == nullptr || t->isDead) t = tgt->selectTarget(*this);
    if (t == nullptr || t->isDead) return true;
    if (isTemple) return false;
    const glm::vec3 p = transform().position();
    // Measured from where the fight began, not from the target, so a nearby target cannot lead the
    // enemy on without end.
    if (std::abs(atkPoint.y - p.y) > 6 || glm::distance(atkPoint, p) > outDis) {
        tgt->tgt.reset();
        return true;
    }
    return false;
}

// Raises `fightUp` by 0.2 at most every 20 s, from 1 to 1.2 to 1.4, where it stops. The factor
// speeds up the chase and multiplies the damage in `stepAttack`.
void Enemy::cacufightUp() {
    if (isTemple || fightUp >= 1.4f) return;
    if (now() - fightUpTime > 20) {
        fightUp += 0.2f;
        fightUpTime = now();
    }
    if (platform::NavAgent* a = agent()) a->speed = run_speed * fightUp;
}

void Enemy::onCry(GameObj* attacker) {
    if (isTemple || me == nullptr || attacker == nullptr) return;
    SceneManager* scene = SceneManager::inst;
    SceneMap* map = scene != nullptr ? scene->sceneMap.get() : nullptr;
    if (map == nullptr) return;
    // A `cryRange` of 10 reaches 7 at levels below 3, 8 at levels 3 and 4, and 10 from level 5 on.
    const float range = me->cryRange * (enemyLv < 3 ? 0.7f : enemyLv < 5 ? 0.8f : 1.0f);
    const glm::vec3 p = transform().position();
    for (Enemy* other : map->enemies()) {
        if (other == this || other->isDead || other->me == nullptr || other->me->div != me->div) continue;
        // Only calm neighbours answer, so those fighting, fleeing or returning keep their own
        // course.
        if (other->tstate != STATE_IDLE && other->tstate != STATE_WALK_RANDOM && other->tstate != STATE_WATCH) continue;
        if (glm::distance(other->transform().position(), p) > range) continue;
        other->tgt->addHate(*other, attacker, 1);
        // Entered directly and not through `alarm`, so a called neighbour does not call others and
        // the cry cannot spread across the map.
        other->changeStateCatchEnemy();
    }
}

// ---- state entries ----

void Enemy::agentOn(float speed) { steering::agentOn(agent(), speed); }

void Enemy::agentOff() { steering::agentOff(agent()); }

void Enemy::steerTo(const glm::vec3& p) { steering::steerTo(agent(), p); }

void Enemy::changeStateIdle() {
    tstate = STATE_IDLE;
    restTime = 0;
    idleTime = enterIdle(clips, agent());
}

void Enemy::changeStateRandomWalk() {
    tstate = STATE_WALK_RANDOM;
    restTime = 0;
    // A zero half-width skips the draw and keeps the stroll on the birth point's line along that
    // axis.
    const float ox = xx > 0 ? DEF::random(-xx, xx) : 0;
    const float oz = zz > 0 ? DEF::random(-zz, zz) : 0;
    tgtPos = born + glm::vec3(ox, 0, oz);
    agentOn(move_speed);
    if (platform::NavAgent* a = agent()) a->setDestination(tgtPos);
    clips.fadeWalk();
}

void Enemy::changeStateWatch() {
    tstate = STATE_WATCH;
    restTime = 0;
    const std::vector<platform::Ref<BornPoint>>& points = SceneManager::caveBornPoint;
    // With no points, or one that is gone, the previous `watchPoint` is kept and walked to.
    if (!points.empty()) {
        const BornPoint* p = points[DEF::randomInt(0, static_cast<float>(points.size()))].get();
        if (p != nullptr) watchPoint = p->transform().position();
    }
    agentOn(move_speed);
    if (platform::NavAgent* a = agent()) a->setDestination(watchPoint);
    clips.fadeWalk();
}

void Enemy::changeStateCatchEnemy() {
    // A new target or a wake-up does not stop a wounded enemy on its way to the fire.
    if (isDead || (tstate == STATE_GO_FIRE && fire)) return;
    tstate = STATE_CATCH_ENEMY;
    // Re-entering the chase keeps the `fightUp` gained so far; idling or going home resets it to
    // 1.
    agentOn(run_speed * fightUp);
    if (GameObj* t = target()) {
        if (platform::NavAgent* a = agent()) a->setDestination(t->transform().position());
    }
    clips.fadeCatch();
    if (isBoss) attackCry();
}

void Enemy::changeStateAttack() {
    hadAttack = false;
    atk_delay = 0;
    agentOff();
    tstate = DEF::randomInt(0, 100) >= 50 ? STATE_ATTACK_2 : STATE_ATTACK_1;
    clips.fadeAttack(tstate == STATE_ATTACK_2, 0.2f);
}

// Gives up the fight completely: full health, base stats, no slow and no hate. `run_speed` is
// restored before the agent starts, so a slowed enemy still runs home at 1.5 times its normal
// speed.
void Enemy::changeStateGoBack() {
    tstate = STATE_GO_BACK;
    fightUp = 1;
    hateMap.clear();
    onCauseSlow = false;
    weakTime = 0;
    hp = maxHp;
    m_def = bakDef;
    m_atk = bakAtk;
    run_speed = bakSpd;
    agentOn(run_speed * 1.5f);
    if (platform::NavAgent* a = agent()) a->setDestination(atkPoint);
    clips.fadeRun();
    tgt->tgt.reset();
}

void Enemy::changeStateOnDie() {
    tstate = STATE_ON_DIE;
    agentOff();
    std::vector<platform::Collider*> colliders;
    gameObject().getComponentsInChildren(colliders, true);
    // Disabled so the corpse no longer stops rays or bodies.
    for (platform::Collider* c : colliders) c->setEnabled(false);
    clips.crossFade(ClipSet::ANI_DIE, 0.1f, clips.ani_die_speed);  // the fall is not hurried for elites
}

// ---- cries ----

bool Enemy::cryCoolDown() {
    // The stamp is shared by all enemies, so after one cry the others are silent for 0.3 s too.
    // Call it only when a sound is about to be played, since success uses up the slot.
    if (now() - lastCryTime <= 0.3) return false;
    lastCryTime = now();
    return true;
}

namespace {
using S = SoundNumbers;

/// One cry: a single sound, or a pair of which a fresh draw of 0..99 below `firstBelow` takes the
/// first.
struct Cry {
    int first = -1;  // none: the kind makes no such cry
    int second = -1;
    int firstBelow = 50;
};

/// Cries by creature kind (`div`); the two tables differ for the snake and the zombies.
const std::array<Cry, 8> kWanderCry = {{
    {S::SOUND_ZOMBIE_IDLE},
    {S::SOUND_ZOMBIE_IDLE},
    {},
    {S::SOUND_MOUSE_CRY},
    {S::SOUND_LEOPARD_CRY_1, S::SOUND_LEOPARD_CRY_2},
    {S::SOUND_ZOMBIE_IDLE},
    {S::SOUND_RAPTOR_CRY, S::SOUND_RAPTOR_CRY1},
    {S::SOUND_TIGER_CRY, S::SOUND_TIGER_CRY2},
}};
// For the first two kinds a draw of 0 to 89 picks the first sound, so the second is heard about
// once in ten.
const std::array<Cry, 8> kAttackCry = {{
    {S::SOUND_ZOMBIE_ATTACK_1, S::SOUND_ZOMBIE_ATTACK_2, 90},
    {S::SOUND_ZOMBIE_ATTACK_1, S::SOUND_ZOMBIE_ATTACK_2, 90},
    {S::SOUND_SNAKE_CRY},
    {S::SOUND_MOUSE_CRY},
    {S::SOUND_LEOPARD_CRY_1, S::SOUND_LEOPARD_CRY_2},
    {S::SOUND_ZOMBIE_IDLE},
    {S::SOUND_RAPTOR_CRY, S::SOUND_RAPTOR_CRY1},
    {S::SOUND_TIGER_CRY, S::SOUND_TIGER_CRY2},
}};

/// The sound of `div`'s cry from `table`, -1 for none. A pair draws even when the shared cool-down
/// will then drop the sound, so the random sequence does not hang on the cool-down.
int cryOf(const std::array<Cry, 8>& table, int div) {
    // A kind outside the table is silent and does not read past the array.
    if (div < 0 || div >= static_cast<int>(table.size())) return -1;
    const Cry& c = table[static_cast<std::size_t>(div)];
    if (c.second < 0) return c.first;
    return DEF::randomInt(0, 100) < c.firstBelow ? c.first : c.second;
}
} // namespace

void Enemy::wanderCry() {
    if (me == nullptr) return;
    GameActor* actor = player();
    if (actor == nullptr || glm::distance(actor->transform().position(), transform().position()) > 40) return;
    // About 21 strolls in 100 end with a cry, or 4 for a temple enemy.
    if (DEF::randomInt(0, 100) >= (isTemple ? 4 : 21)) return;
    const int sound = cryOf(kWanderCry, me->div);
    if (sound >= 0 && cryCoolDown()) links::playSound(sound, &gameObject());
}

void Enemy::attackCry() {
    if (me == nullptr) return;
    // A boss skips the draw, so only the cool-down or a kind without a sound can silence it.
    if (!isBoss && DEF::randomInt(0, 100) >= (isTemple ? 4 : 21)) return;
    const int sound = cryOf(kAttackCry, me->div);
    if (sound >= 0 && cryCoolDown()) links::playSound(sound, &gameObject());
}

void Enemy::chaseCry() {
    if (me == nullptr) return;
    // Drawn on each chase step, hence the small odds: 5 in 1000, about one cry in 200 steps, and
    // 11 in 10000 for a temple enemy. These cries do not go through the shared cool-down.
    const bool cry = isTemple ? DEF::randomInt(0, 10000) <= 10 : DEF::randomInt(0, 1000) <= 4;
    if (!cry) return;
    if (me->div == 0 || me->div == 1) {
        const int sound = DEF::randomInt(0, 2) == 1 ? SoundNumbers::SOUND_ZOMBIE_ATTACK_3 : SoundNumbers::SOUND_ZOMBIE_IDLE;
        links::playSound(sound, &gameObject());
    } else if (me->div == 5) {
        links::playSound(SoundNumbers::SOUND_ZOMBIE_IDLE, &gameObject());
    }
}
