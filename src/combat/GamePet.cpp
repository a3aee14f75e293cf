/*
 * Runs the pet as a state machine over a shared record, `petInfo`. A call of update() applies
 * poison, then cure, then the step of the current `tstate`. Idle, walking and following look for a
 * foe through inScope(), which leads to the chase, and the chase to the attack; a lost or dead foe
 * leads back to idle. The changeState methods set `tstate`, the agent and the clip together. No
 * fight step runs before setPetInfo() has supplied a record and Start() an animation player.
 */
#include "combat/GamePet.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/AgentSteering.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Animation.h"
#include "platform/Navigation.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/ProfileRecords.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"

namespace {
GameActor* player() { return Root::actor.get(); }
float stepSeconds() { return platform::Time::fixedDeltaTime; }
float distanceTo(const platform::Component& a, const glm::vec3& p) { return glm::distance(a.transform().position(), p); }
} // namespace

void GamePet::read(const platform::FieldReader& f) {
    f.objectRef("aniFather", aniFather);
    f.objectRef("render", render);
    isArena = f.getBool("isArena", isArena);
    showMode = f.getInt("showMode", showMode);
}

// ---- the record ----

void GamePet::setPetInfo(const std::shared_ptr<Pet>& p) {
    if (!p) return;
    // Cleared first, so no skill of an earlier call stays on.
    skills.fill(false);
    isPet = true;
    isDead = p->dead;
    petInfo = p;
    // Puts the combat values back to their base before the skills multiply them, so loadProperty()
    // can run again without stacking: a base def of 50 with skill 4 gives 55 each time, not 60.5
    // on the second call. Current health is left as it was.
    GunManager::resetPetInfo(*p);
    p->blood = 0;
    mp = DataTableManager::petTable.get(p->modelId);
    if (mp != nullptr) {
        atk_radio = mp->atkDist;
        if (p->level >= mp->skill1LV) activateSkill(p->skill1);
        if (p->level >= mp->skill2LV) activateSkill(p->skill2);
        if (p->level >= mp->skill3LV) activateSkill(p->skill3);
    }
    // Copied after the skills, since two of them raise `speed`.
    run_speed = static_cast<float>(p->speed);
    hp = static_cast<float>(p->hp);
    maxHp = static_cast<float>(p->maxHp);
}

void GamePet::loadProperty() { setPetInfo(petInfo); }

// Passive skills change the record here; for the rest only the flag is raised, which skill() tests
// later. Multipliers combine: skills 9 and 17 together give 1.3 * 1.1 = 1.43 times the base speed.
// Id 0 marks an empty slot and is ignored. Needs `petInfo` set.
void GamePet::activateSkill(int id) {
    if (id <= 0 || id >= static_cast<int>(skills.size()) || id == 21) return;
    skills[id] = true;
    Pet& p = *petInfo;
    switch (id) {
        case 1: p.blood += 0.23; break;
        case 3: p.evd += 0.1; break;
        case 4: p.def *= 1.1; break;
        case 5: p.crit += 0.05; break;
        case 7: p.atk_max *= 1.1; break;
        case 9: p.speed *= 1.3; break;
        case 17: p.speed *= 1.1; break;
        default: break;
    }
}

// ---- start, animation and the agent ----

void GamePet::Start() {
    isPet = true;
    setupAgent();
    clips.take(aniFather ? *aniFather : gameObject());
    if (platform::Animation* a = clips.ani.get()) {
        a->setSpeed(ClipSet::ANI_WALK, showMode > 0 ? clips.ani_walk_speed : clips.ani_walk_speed * clips.pct);
        a->setSpeed(ClipSet::ANI_RUN_AWAY, clips.ani_run_speed * clips.pct);
    }
    idleTime = DEF::randomInt(0, 300);
    // The centre of random walks while there is no player.
    born = transform().position();
    // setPetInfo() copies the dead flag but leaves `tstate` alone, so a pet that starts dead has
    // to enter its death state here.
    if (petInfo && petInfo->dead) changeStateDie();
}

platform::NavAgent* GamePet::agent() const { return gameObject().getComponent<platform::NavAgent>(); }

void GamePet::setupAgent() {
    if (showMode > 0) return;
    platform::NavAgent* a = agent();
    // An agent already on the object keeps its own radius and height; the settings below apply to
    // both cases.
    if (a == nullptr) {
        a = gameObject().addComponent<platform::NavAgent>();
        // A narrow disc: the pet slips past the player in a corridor instead of plugging it.
        a->radius = 0.25f;
        a->height = 0.8f;
    }
    a->stoppingDistance = 0.3f;
    a->angularSpeed = 720;
    a->speed = run_speed;
    a->setEnabled(false);
}

void GamePet::agentOn(float speed) { steering::agentOn(agent(), speed); }

void GamePet::agentOff() { steering::agentOff(agent()); }

void GamePet::steerTo(const glm::vec3& p) { steering::steerTo(agent(), p); }

// Measures from the agent's position while it is active, else from the transform. The distance
// includes height, and exactly `dis` counts as arrived.
bool GamePet::arrived(const glm::vec3& p, float dis) const {
    const platform::NavAgent* a = agent();
    const glm::vec3 at = a != nullptr && a->isActiveAndEnabled() ? a->nextPosition() : transform().position();
    return glm::distance(at, p) <= dis;
}

void GamePet::setTint(const glm::vec4& c) {
    std::vector<platform::MeshRenderer*> renderers;
    platform::GameObject* root = render ? render.get() : &gameObject();
    root->getComponentsInChildren(renderers, true);
    for (platform::MeshRenderer* r : renderers) r->tint = c;
}

// ---- modes ----

void GamePet::setShowMode(int mode) {
    showMode = mode;
    if (mode > 0) agentOff();
}

// With fighting on this does nothing: the next idle, walking or following step finds a foe by
// itself.
void GamePet::setFight() {
    if (!StoreManager::actorInfo.fight && !isDead) {
        enemy.reset();
        changeStateFollowing();
    }
}

void GamePet::catchUpTo(const glm::vec3& at) {
    // Agent and transform move together; otherwise arrived(), which reads an active agent, would
    // still measure from the old spot.
    if (platform::NavAgent* a = agent(); a != nullptr && a->enabled()) a->warp(at);
    transform().setPosition(at);
    enemy.reset();
    // A dead pet is moved too, but must not be put back into a living state.
    if (tstate != STATE_ON_DIE) changeStateIdle();
}

// ---- the per-step update ----

void GamePet::update() {
    if (!clips.ani) return;
    if (showMode > 0) {
        clips.crossFade(ClipSet::ANI_WALK, 0.3f, clips.ani_walk_speed);  // a stand walks at the plain pace
        return;
    }
    if (!petInfo || petInfo->dead) {
        if (tstate == STATE_ON_DIE) deadTime += stepSeconds();
        return;
    }
    stepPosion();
    // Poison may just have killed the pet; going on would let the cure raise the health of a dead
    // record.
    if (petInfo->dead) return;
    stepCure();
    switch (tstate) {
        case STATE_IDLE: stepIdle(); break;
        case STATE_WALK_RANDOM: stepWalk(); break;
        case STATE_FOLLOWING: stepFollow(); break;
        case STATE_CATCH_ENEMY: stepCatch(); break;
        case STATE_ATTACK_1:
        case STATE_ATTACK_2: stepAttack(); break;
        case STATE_ON_DIE: deadTime += stepSeconds(); break;
        default: break;
    }
}

// Expects `enemy` to be set by inScope(). stepAttack() returns to the chase without this method,
// so a foe that merely steps back causes no new cry.
void GamePet::engage() {
    cry();
    changeStateCatchEnemy();
}

void GamePet::stepIdle() {
    if (inScope()) {
        engage();
        return;
    }
    // Counts steps, not seconds: with an `idleTime` of 200 the walk starts on step 201, unless the
    // player is more than 6 away, which is tested first.
    restTime += 1;
    const GameActor* actor = player();
    if (actor != nullptr && distanceTo(*this, actor->transform().position()) > 6) changeStateFollowing();
    else if (restTime > idleTime) changeStateWalkRandom();
}

void GamePet::stepWalk() {
    if (inScope()) {
        engage();
        return;
    }
    const GameActor* actor = player();
    if (actor != nullptr && distanceTo(*this, actor->transform().position()) > 6) {
        changeStateFollowing();
        return;
    }
    const platform::NavAgent* a = agent();
    // A path still being computed does not count as missing, so a walk is not given up right after
    // its start; with no agent or no route the pet returns to idle instead of walking on the spot.
    const bool noPath = a == nullptr || (!a->pathPending() && !a->hasPath());
    if (arrived(tgtPos, 0.6f) || noPath) changeStateIdle();
}

void GamePet::stepFollow() {
    if (inScope()) {
        engage();
        return;
    }
    const GameActor* actor = player();
    if (actor == nullptr) {
        changeStateIdle();
        return;
    }
    const glm::vec3 p = actor->transform().position();
    // Following ends within 0.6 of the player and starts again beyond 6, and this gap keeps the
    // pet from switching between the two states at every small move.
    if (arrived(p, 0.6f)) changeStateIdle();
    else steerTo(p);
}

void GamePet::stepCatch() {
    Enemy* foe = enemy.get();
    if (foe == nullptr || foe->isDead) {
        changeStateIdle();
        return;
    }
    // protectOwner() has already dropped the foe and gone to idle, so steering on would work
    // against the new state.
    if (protectOwner()) return;
    const glm::vec3 p = foe->transform().position();
    // The attack starts closer than it ends: with an `atk_radio` of 1 the pet attacks at 0.8 and
    // resumes the chase beyond 1.5, so a foe on the edge does not flip the state.
    if (arrived(p, atk_radio - 0.2f)) changeStateAttack();
    else steerTo(p);
    taunt();
}

// One timer drives both halves of a round. The blow falls at 0.5 s and sets `atk_delay` back to 0
// with `hadAtk` true; 1 s later the round ends, the clip may change and the foe is checked again.
// Blows on a standing foe therefore come about 1.5 s apart, the first 0.5 s after entry.
void GamePet::stepAttack() {
    Enemy* foe = enemy.get();
    if (foe != nullptr) {
        glm::vec3 d = foe->transform().position() - transform().position();
        d.y = 0;
        // Normalizing a zero vector would give an invalid rotation when pet and foe stand on the
        // same spot.
        if (glm::length(d) > 1e-4f) {
            // quatLookAt points the -Z axis along its direction by default, so the negated vector
            // turns +Z to the foe. Each step covers a fifth of the remaining angle: 90 degrees
            // become 72, then 57.6.
            const glm::quat look = glm::quatLookAt(-glm::normalize(d), glm::vec3(0, 1, 0));
            transform().setRotation(glm::slerp(transform().rotation(), look, 0.2f));
        }
    }
    atk_delay += stepSeconds();
    if (atk_delay >= 1) {
        const int r = DEF::randomInt(0, 100);
        if (tstate == STATE_ATTACK_1 && r < 50) {
            tstate = STATE_ATTACK_2;
            clips.fadeAttack(true, 0.5f);
        } else if (tstate == STATE_ATTACK_2 && r >= 50) {
            tstate = STATE_ATTACK_1;
            clips.fadeAttack(false, 0.5f);
        }
        atk_delay = 0;
        hadAtk = false;
        // Checked once per round, so after a killing blow the pet stays in its attack for up to a
        // second.
        if (foe == nullptr || foe->isDead || foe->tstate == Enemy::STATE_GO_BACK) {
            changeStateIdle();
            return;
        }
        if (distanceTo(*this, foe->transform().position()) > atk_radio + 0.5f) {
            changeStateCatchEnemy();
            return;
        }
    }
    if (protectOwner()) return;
    if (!hadAtk && atk_delay >= 0.5f && foe != nullptr && !foe->isDead) {
        atk_delay = 0;
        hadAtk = true;
        blow(*foe);
    }
    taunt();
}

void GamePet::blow(Enemy& foe) {
    SceneManager* scene = SceneManager::inst;
    if (scene == nullptr) return;
    // Shooting pets return early, so the area bite, the roar and the percentage damage belong to
    // the biting branch. A pet without a table row bites.
    if (mp != nullptr && mp->atkMode == 1) {
        scene->bulletShot(this, transform().position(), 1, &foe, 7);
        if (skill(11)) {
            for (Enemy* e : scene->getGroopEnemy(transform().position(), mp->atkDist, &foe, 2))
                scene->bulletShot(this, transform().position(), 1, e, 7);
        }
        return;
    }
    scene->enemyUnderPetAttack(foe, *this);
    areaBite();
    roar();
    pctDamage();
}

// ---- target choice ----

bool GamePet::inScope() {
    if (!StoreManager::actorInfo.fight) return false;
    const SceneManager* scene = SceneManager::inst;
    if (scene == nullptr) return false;
    // Order of choice: the enemy from getActortEnemy(), the living current foe, getActEnemy(), and
    // with skill 2 also getScopeEnemy(). `enemy` is written only on success, so a failed search
    // keeps the old reference.
    Enemy* foe = scene->getActortEnemy();
    if (foe == nullptr) {
        Enemy* current = enemy.get();
        foe = current != nullptr && !current->isDead ? current : scene->getActEnemy();
    }
    if (foe == nullptr && skill(2)) foe = scene->getScopeEnemy();
    if (foe == nullptr) return false;
    enemy.reset(foe);
    return true;
}

bool GamePet::protectOwner() {
    const Enemy* foe = enemy.get();
    const SceneManager* scene = SceneManager::inst;
    if (foe == nullptr || scene == nullptr) return false;
    const GameActor* actor = player();
    if (actor == nullptr || foe->target() == actor) return false;
    if (scene->getActortEnemy() == nullptr) return false;
    // Dropped before idle is entered; the next idle step searches again, and inScope() asks for
    // getActortEnemy() first.
    enemy.reset();
    changeStateIdle();
    return true;
}

// ---- state entries ----

void GamePet::changeStateIdle() {
    tstate = STATE_IDLE;
    restTime = 0;
    idleTime = enterIdle(clips, agent());
}

void GamePet::changeStateWalkRandom() {
    tstate = STATE_WALK_RANDOM;
    agentOn(move_speed);
    restTime = 0;
    const GameActor* actor = player();
    const glm::vec3 base = actor != nullptr ? actor->transform().position() : born;
    // At most 2 away on each axis, so about 2.83 from the player's position, well inside the 6 at
    // which stepWalk() breaks off to follow.
    tgtPos = base + glm::vec3(DEF::random(-2, 2), 0, DEF::random(-2, 2));
    if (platform::NavAgent* a = agent(); a != nullptr && a->enabled()) a->setDestination(tgtPos);
    clips.fadeWalk();
}

void GamePet::changeStateFollowing() {
    tstate = STATE_FOLLOWING;
    agentOn(run_speed);
    clips.fadeCatch();
}

void GamePet::changeStateCatchEnemy() {
    tstate = STATE_CATCH_ENEMY;
    agentOn(run_speed);
    clips.fadeCatch();
}

void GamePet::changeStateAttack() {
    // Both are reset so that a round cut short earlier cannot shorten the wait for the first blow
    // or suppress it.
    atk_delay = 0;
    hadAtk = false;
    agentOff();
    if (DEF::randomInt(0, 100) >= 50) {
        tstate = STATE_ATTACK_2;
        clips.fadeAttack(true, 0.2f);
    } else {
        tstate = STATE_ATTACK_1;
        if (DEF::randomInt(0, 100) < 30) cry();
        clips.fadeAttack(false, 0.2f);
    }
}

void GamePet::changeStateDie() {
    tstate = STATE_ON_DIE;
    // `deadTowerTimer` keeps the clock time of the death, while update() counts `deadTime` up from
    // 0.
    deadTowerTimer = platform::Time::time;
    deadTime = 0;
    agentOff();
    clips.crossFade(ClipSet::ANI_DIE, 0.1f, clips.ani_die_speed * clips.pct);
}
