// The scene manager's shot resolution, aim scan, pet hits, area damage and effects.
#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "combat/BulletLightning.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GameActorLinks.h"
#include "combat/GamePet.h"
#include "core/DEF.h"
#include "core/Ports.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "profile/ProfileRecords.h"
#include "profile/StoreManager.h"
#include "world/RoomItem.h"
#include "world/SceneManager.h"
#include "world/WorldPorts.h"

// Order is meaning here: the scan stops at the first point that finds an enemy, and the ring's
// index sets aimReward, from 1 in the centre down to 0.8 in the fifth ring.
const std::vector<std::vector<glm::vec2>> SceneManager::aimPoint = {
    {{0, 0}},
    {{-8, -8}, {8, 8}, {8, -8}, {-8, 8}},
    {{-15, 0}, {15, 0}, {0, -15}, {0, 15}},
    {{-45, -45}, {45, 45}, {45, -45}, {-45, 45}},
    {{-60, 0}, {60, 0}, {0, -60}, {0, 60}},
};

namespace {

// An empty result means no camera or nothing hit within the range. Walls count as hits, so an
// enemy behind one is not found.
std::optional<platform::RaycastHit> aimRay(float offx, float offy) {
    platform::Camera* cam = Root::mainCamera.get();
    if (cam == nullptr) return std::nullopt;
    const platform::Ray ray = cam->screenPointToRay({Root::HALF_WIDTH + offx, Root::HALF_HEIGHT + offy});
    return platform::Physics::raycast(ray, DEF::SHOT_RANGE);
}

bool enemyTag(const platform::GameObject& o) { return o.tag == "enemy" || o.tag == "head"; }

// The collider that was hit can sit on a child such as the head, so the component is looked up
// through the parents.
Enemy* enemyOf(platform::GameObject* o) { return o != nullptr ? o->getComponentInParent<Enemy>() : nullptr; }

/// Inside an area: heights within 4 and the horizontal distance within `r`.
bool insideArea(const Enemy& e, const glm::vec3& pos, float r) {
    // The area is an upright cylinder, not a sphere: with `r` 2, an enemy 3 higher and 2 to the
    // side is inside although it is about 3.6 away.
    const glm::vec3 p = e.transform().position();
    if (std::abs(p.y - pos.y) >= 4) return false;
    return glm::distance(glm::vec2(p.x, p.z), glm::vec2(pos.x, pos.z)) <= r;
}

} // namespace

platform::GameObject* SceneManager::playEffect(const std::string& path, const glm::vec3& at, float seconds,
                                               platform::GameObject* parent) {
    // Shared by all calls for the life of the process, so a path is not reported again after a
    // scene change.
    static std::set<std::string> missing;
    if (!platform::Resources::exists(path)) {
        if (missing.insert(path).second) platform::Log::warn("effect template " + path + " is missing");
        return nullptr;
    }
    platform::GameObject* o = platform::Resources::instantiate(path, parent);
    if (o == nullptr) return nullptr;
    if (parent != nullptr) {
        // With a parent, `at` is a local offset: a zero vector puts the effect on the parent's
        // origin, and it moves along with it. The camera's rotation is applied only to free
        // effects.
        o->transform().localPosition = at;
    } else {
        o->transform().setPosition(at);
        if (platform::Camera* cam = Root::mainCamera.get()) o->transform().setRotation(cam->transform().rotation());
    }
    if (seconds > 0) platform::Engine::destroy(o, seconds);
    return o;
}

// ---- the aim scan ----

namespace {
/// A hit burst keeps about the size it has at 4 m on screen: point-blank it would fill the view,
/// across a hall it would vanish.
void sizeForView(platform::GameObject* o, const glm::vec3& at) {
    const platform::Camera* cam = Root::mainCamera.get();
    if (o == nullptr || cam == nullptr) return;
    const float d = glm::distance(cam->transform().position(), at);
    // The factor multiplies the template's own scale: 0.5 at 2 m, 1 at 4 m, and 2.5 from 10 m
    // onwards.
    o->transform().localScale *= std::clamp(d / 4.0f, 0.2f, 2.5f);
}

/// What the HUD's aim accepts: an enemy or head collider of a living enemy not in an event.
bool acceptsAim(platform::GameObject* o) {
    if (o == nullptr || !enemyTag(*o)) return false;
    const Enemy* e = enemyOf(o);
    return e != nullptr && !e->isDead && !e->onEvent;
}
} // namespace

// Besides working the fire button, the scan leaves offx, offy and aimReward behind. shotTarget and
// shootHead cast through that offset and hitEnemy applies the reward, so a shot goes where the
// latest scan looked.
void SceneManager::testTarget() {
    GameActor* actor = Root::actor.get();
    // Lets go only of a button the scan itself pressed, so fire held by the player is not cut off.
    auto release = [&] {
        if (aimPressed && actor != nullptr) actor->shotBtnUp();
        aimPressed = false;
    };
    // The button is released before leaving, otherwise a player who dies or returns to the hall
    // during automatic fire would keep shooting.
    if (curLevel == 0 || actor == nullptr || actor->isDead) {
        release();
        return;
    }
    const bool automatic = StoreManager::actorInfo.fireModeAuto;
    bool found = false;
    if (automatic) {
        for (size_t ring = 0; ring < aimPoint.size() && !found; ++ring) {
            // Each ring outwards costs five percent: the third one gives 0.9.
            aimReward = 1 - 0.05f * static_cast<float>(ring);
            for (const glm::vec2& off : aimPoint[ring]) {
                offx = off.x;
                offy = off.y;
                const auto hit = aimRay(offx, offy);
                if (hit && acceptsAim(hit->gameObject)) {
                    found = true;
                    break;
                }
            }
        }
    } else {
        offx = offy = 0;
        const auto hit = aimRay(0, 0);
        found = hit && acceptsAim(hit->gameObject);
        // Sent on every manual scan, with null when nothing is found, so the receiver can drop its
        // previous target.
        send(WorldPorts::get().aimAt, found ? hit->gameObject : nullptr);
    }
    if (!found) {
        release();
        return;
    }
    // While onMain blocks the press, aimPressed stays false and the next scan tries again. Once it
    // is set, later finds do not press a second time.
    if (automatic && !aimPressed && !actor->onMain) {
        aimPressed = true;
        actor->shotBtnDown();
    }
}

// ---- shot resolution ----

bool SceneManager::shootHead(const Enemy& e) const {
    platform::Camera* cam = Root::mainCamera.get();
    if (cam == nullptr) return false;
    const platform::Ray ray = cam->screenPointToRay({Root::HALF_WIDTH + offx, Root::HALF_HEIGHT + offy});
    // All colliders along the ray are examined because the body can lie in front of the head. The
    // owner is compared as well, so the head of another enemy further back does not count.
    for (const platform::RaycastHit& hit : platform::Physics::raycastAll(ray, DEF::SHOT_RANGE))
        if (hit.gameObject != nullptr && hit.gameObject->tag == "head" && enemyOf(hit.gameObject) == &e) return true;
    return false;
}

void SceneManager::shotTarget(platform::GameObject* autoObj, glm::vec3 hitPoint, float dmgPct) {
    GameActor* actor = Root::actor.get();
    if (actor == nullptr) return;
    // The exact comparison works because a primary shot passes a plain 1, while hitEnemy gives a
    // bolt 0.6 of its own value, so 0.6 and then 0.36.
    const bool primary = dmgPct == 1;
    isBlack = false;
    // Two percent for each point of m_black: 10 points give 20 in 100. The result is kept in a
    // member because hitEnemy doubles the damage by it.
    if (primary && actor->m_black > 0 && DEF::randomInt(0, 100) < 2 * actor->m_black) isBlack = true;
    platform::GameObject* target = autoObj;
    // A given target keeps the caller's hitPoint; only the ray replaces it.
    if (target == nullptr) {
        const auto hit = aimRay(offx, offy);
        if (!hit) return;  // nothing within reach: the gun fired into the dark
        target = hit->gameObject;
        hitPoint = hit->point;
    }
    if (target == nullptr) return;
    // Either a tag or an Enemy on the object itself is enough. Arena enemies and dead ones end the
    // shot here without even a wall burst.
    if (enemyTag(*target) || target->getComponent<Enemy>() != nullptr) {
        Enemy* e = enemyOf(target);
        if (e == nullptr || e->isArena || e->isDead) return;
        hitEnemy(*actor, *e, target->tag == "head" || shootHead(*e), hitPoint, dmgPct);
        return;
    }
    if (target->tag == "troch") {
        // A torch at 0 is not counted down again, so its objects are switched off just once. The
        // shot then goes on to the wall burst as on any other surface.
        if (RoomItem* torch = target->getComponentInParent<RoomItem>(); torch != nullptr && torch->hp >= 1) {
            torch->hp -= 1;
            if (torch->hp == 0)
                for (const auto& o : torch->destroyItem)
                    if (o) o->setActive(false);
        }
    }
    sizeForView(playEffect(hitwallEftPref, hitPoint, 1), hitPoint);
}

// Resolves a hit in a fixed order: hit roll, base damage, healing and poison, then the black and
// critical factors, the damage itself, and last the splash and the lightning that spread from this
// enemy.
void SceneManager::hitEnemy(GameActor& actor, Enemy& e, bool head, const glm::vec3& hitPoint, float dmgPct) {
    const bool primary = dmgPct == 1;
    const float evd = e.me != nullptr ? e.me->evd : 0;
    // Evasion cannot push the chance below 0.7: m_hit 0.9 against evd 0.3 would be 0.6 and becomes
    // 0.7.
    const float chance = std::max(actor.m_hit - evd, 0.7f);
    if (DEF::random(0, 1) <= chance) {
        lastMiss = false;
    } else if (!lastMiss) {
        lastMiss = true;
        // The tiny damage still takes a miss through underAttack with the player as the attacker.
        e.underAttack(&actor, 0.001f);
        links::popup::setLoseBlootEft(2, 1, hitPoint, false);
        return;
    }
    // With attack 100 to 200, a head hit rolls 125 to 200 and a body hit 100 to 188.
    const float a = head ? DEF::random(actor.m_minAtk + (actor.m_maxAtk - actor.m_minAtk) * 0.25f, actor.m_maxAtk)
                         : DEF::random(actor.m_minAtk, actor.m_maxAtk * 0.94f);
    const bool crit = DEF::random(0, 1) < actor.m_crit_pct;
    // One share of the attack is reduced by defence and the other ignores it, and m_armor_dis
    // moves weight to the second. With a 100, defence 20 and m_armor_dis 0.1 it is 80 * 0.8 + 100
    // * 0.2 = 84. Against defence 150 the first part stops at 0 and 20 remain.
    float d = std::max((a - e.m_def) * (0.9f - actor.m_armor_dis), 0.0f) + a * (actor.m_armor_dis + 0.1f);
    if (primary) d *= aimReward;
    if (head) {
        d = d * actor.m_head_shot_pct + 3;
        if (actor.m_speed_down) e.causeSlow(hitPoint);
    }
    d = std::max(d, 1.0f);
    // Healing uses the damage before the black and critical factors and is capped at 12 percent:
    // 84 damage gives back at most 10.08.
    if (primary) StoreManager::addHp(d * std::min(actor.m_blood_pct, 0.12f));
    // Bosses take a weakened rate with a fixed base: 50 becomes 40.
    if (actor.m_posion_pct > 0)
        e.setPosion(&actor, actor.m_posion_time, e.isBoss ? actor.m_posion_pct * 0.4f + 20 : actor.m_posion_pct);
    float g = isBlack ? d * 2 : d;
    if (crit) g = g * DEF::random(1.1f, 1.2f) * actor.m_crit_damage;
    e.underAttack(&actor, g * actor.m_atk_pct);
    // The popup kinds are 4 for a critical head hit, 3 for a head hit, 1 for a critical and 0 for
    // a plain one; the miss above uses 2.
    const int kind = crit && head ? 4 : head ? 3 : crit ? 1 : 0;
    links::popup::setLoseBlootEft(kind, static_cast<int>(g), hitPoint, isBlack);
    // Splash grows with the distance of the shot: 5 m gives radius 1.4, with limits of 1 and 3.
    // The enemy that was hit is left out so that it does not pay twice.
    if (primary && actor.gm != nullptr && actor.gm->type == 3) {
        const float radius =
            std::clamp(glm::distance(actor.transform().position(), e.transform().position()) * 0.28f, 1.0f, 3.0f);
        attrangeGroupByActor(e.transform().position(), g * DEF::random(0.2f, 0.5f), &e, radius);
    }
    // Without m_lightning there is no chance at all, despite the added 5; with 3 it is 17 in 100.
    // No bolt starts when getRangeEnemy finds nobody else nearby.
    if (actor.m_lightning > 0 && DEF::randomInt(0, 100) < actor.m_lightning * 4 + 5) {
        if (Enemy* next = getRangeEnemy(&e, 8)) launchLightning(hitPoint, *next, dmgPct * 0.6f);
    }
    sizeForView(playEffect(head ? bloodShotHeadPref : bloodEftPref, hitPoint, 1), hitPoint);
}

void SceneManager::launchLightning(const glm::vec3& at, Enemy& next, float dmgPct) {
    platform::GameObject* bolt = playEffect(lightningBullet, at, 0);
    if (bolt == nullptr) {
        // Without a template the bolt still flies: an invisible carrier keeps the chain going.
        bolt = platform::Engine::create("lightningBullet");
        bolt->transform().setPosition(at);
    }
    // The component is reused when the template has one and added otherwise, so the invisible
    // carrier works the same way. No removal time is set here, unlike in bulletShot.
    BulletLightning* b = bolt->getComponent<BulletLightning>();
    if (b == nullptr) b = bolt->addComponent<BulletLightning>();
    b->setTarget(&next, dmgPct);
}

// ---- the pet's hits and area damage ----

void SceneManager::enemyUnderPetAttack(Enemy& e, GamePet& p) {
    // Bites do nothing during a story conversation or without a pet record.
    if (links::storyConversation() || !p.petInfo) return;
    const Pet& info = *p.petInfo;
    playEffect(bloodEftPref, e.transform().position(), 1);
    const float a = DEF::random(static_cast<float>(info.atk_min), static_cast<float>(info.atk_max));
    // A tenth of the attack always gets through: attack 50 against defence 20 gives 5 + 27 = 32,
    // and attack below the defence still leaves that tenth.
    float d = a * 0.1f + std::max((a - e.m_def) * 0.9f, 0.0f);
    const bool crit = DEF::random(0, 1) < info.crit;
    if (crit) d *= 1.4f;
    d *= DEF::random(0.6f, 1);
    if (info.blood > 0) {
        // The player's share is taken from what the pet heals, not from the damage: 30 damage with
        // blood 0.1 heals the pet by 3, and bloodO 0.5 gives the player 1.5.
        const float h = d * static_cast<float>(info.blood);
        links::hud::addPetHp(h);
        if (info.bloodO > 0) StoreManager::addHp(h * static_cast<float>(info.bloodO));
    }
    d = std::max(d, 1.0f);
    links::popup::setLoseBlootEft(crit ? 1 : 0, static_cast<int>(d), e.getLoseBloodPos(), false);
    e.underAttack(&p, d);
    const int skills[] = {info.skill1, info.skill2, info.skill3};
    // Every slot is checked on its own, so an effect held in two slots is applied twice.
    for (int skill : skills) {
        if (skill == 12 || skill == 13) {
            const float posionAtk = p.mp != nullptr ? static_cast<float>(p.mp->posionAtk) : 0;
            const float posionRate = p.mp != nullptr ? static_cast<float>(p.mp->posionRate) : 0;
            e.setPosion(&p, posionAtk, posionRate);
        } else if (skill == 14) {
            e.weak();
        } else if (skill == 15) {
            // The slowdown builds up with each bite: after ten of them about 74 percent of the
            // speed is left.
            e.run_speed *= 0.97f;
        }
    }
}

void SceneManager::attrangeTarget(GamePet* pet, const glm::vec3& pos, float r, float dam, int crit, int stun) {
    for (Enemy* e : livingEnemies()) {
        if (!insideArea(*e, pos, r)) continue;
        const float d = std::max(dam * DEF::random(0.9f, 1.1f), 1.0f);
        links::popup::setLoseBlootEft(crit, static_cast<int>(d), e->getLoseBloodPos(), false);
        e->underAttack(pet, d);
        // Each enemy rolls separately, with 30 chances in 100.
        if (stun != 0 && DEF::randomInt(0, 100) < 30) e->setStun(3);
    }
}

void SceneManager::attrangeTargetPct(GamePet* pet, const glm::vec3& pos, float r) {
    for (Enemy* e : livingEnemies()) {
        if (!insideArea(*e, pos, r)) continue;
        // Damage follows the enemy's full health, not what is left of it: with maxHp 1000 it is 20
        // to 40, or 15 to 20 for a boss.
        const float d = std::max(e->maxHp * (e->isBoss ? DEF::random(0.015f, 0.02f) : DEF::random(0.02f, 0.04f)), 1.0f);
        links::popup::setLoseBlootEft(0, static_cast<int>(d), e->getLoseBloodPos(), true);
        e->underAttack(pet, d);
    }
}

void SceneManager::attrangeTargetPctByActor(const glm::vec3& pos, float pct, float dmg) {
    GameActor* actor = Root::actor.get();
    for (Enemy* e : livingEnemies()) {
        if (!insideArea(*e, pos, 4)) continue;
        // The flat part is added before a boss's halving: maxHp 500, pct 0.1 and dmg 20 give 70,
        // and 35 for a boss.
        float d = e->maxHp * pct + dmg;
        if (e->isBoss) d *= 0.5f;
        d = std::max(d, 1.0f);
        links::popup::setLoseBlootEft(0, static_cast<int>(d), e->getLoseBloodPos(), false);
        e->underAttack(actor, d);
    }
}

void SceneManager::attrangeGroupByActor(const glm::vec3& pos, float dmg, const Enemy* except, float dis) {
    GameActor* actor = Root::actor.get();
    for (Enemy* e : livingEnemies()) {
        if (e == except || !insideArea(*e, pos, dis)) continue;
        // Cutting the fraction off first makes the number shown equal the damage dealt: 12.7
        // counts as 12.
        const float d = std::max(std::trunc(dmg), 1.0f);
        links::popup::setLoseBlootEft(0, static_cast<int>(d), e->getLoseBloodPos(), false);
        e->underAttack(actor, d);
    }
}

// ---- effects ----

void SceneManager::playCureEft(platform::GameObject* o) {
    if (o != nullptr) playEffect(curePref, glm::vec3(0), 2, o);
}

void SceneManager::playBlastFireEft(Enemy* e) {
    // halfPos serves as a local offset here because the enemy is the parent.
    if (e != nullptr) playEffect(blastFirePref, e->halfPos, 2, &e->gameObject());
}

void SceneManager::addWudiEft(Enemy* e) {
    if (e == nullptr) return;
    // The aura has no lifetime, so the enemy's wudi reference is the handle for ending it. If the
    // template is missing, wudi keeps its old value.
    if (platform::GameObject* aura = playEffect(wudiPref, e->halfPos, 0, &e->gameObject())) e->wudi.reset(aura);
}

void SceneManager::playIceEft(platform::GameObject* o, float time) {
    // The extra second lets the effect outlast `time`, so it does not vanish early.
    if (o != nullptr) playEffect(iceEftPref, glm::vec3(0), time + 1, o);
}

void SceneManager::playFireEft(platform::GameObject* o, float time) {
    if (o != nullptr) playEffect(fireEftPref, glm::vec3(0), time + 1, o);
}

void SceneManager::playBornEft(platform::GameObject* o, float time) {
    if (o != nullptr) playEffect(bornEftPref, glm::vec3(0), time + 1, o);
}
