// The scene manager's enemy queries, the pet taunt, the spit projectile and the chests.
#include <cmath>

#include <glm/geometric.hpp>

#include "combat/Bullet.h"
#include "combat/Enemy.h"
#include "combat/GameActorLinks.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/TargetEnemy.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "profile/ProfileRecords.h"
#include "world/BornPoint.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

// The result is a snapshot of pointers it does not own. Callers can change enemies while looping
// over it, but one that dies during the loop stays in the list.
std::vector<Enemy*> SceneManager::livingEnemies() const {
    std::vector<Enemy*> out;
    if (const SceneMap* map = sceneMap.get()) {
        for (Enemy* e : map->enemies())
            if (!e->isDead) out.push_back(e);
    }
    return out;
}

namespace {
bool hates(const Enemy& e, const GameObj* o) {
    // The null test is needed because an entry whose `who` is gone also yields null and would
    // otherwise match a missing pet.
    for (const HateEntry& h : e.hateMap)
        if (o != nullptr && h.who.get() == o) return true;
    return false;
}
} // namespace

Enemy* SceneManager::getActEnemy() const {
    std::vector<Enemy*> active;
    const GameObj* actor = Root::actor.get();
    const GameObj* pet = Root::pet.get();
    for (Enemy* e : livingEnemies()) {
        // Temple enemies count as active through their hate list, the others through their chase
        // and attack states.
        if (e->isTemple) {
            if (hates(*e, actor) || hates(*e, pet)) active.push_back(e);
        } else if (e->tstate == Enemy::STATE_CATCH_ENEMY || e->tstate == Enemy::STATE_ATTACK_1 ||
                   e->tstate == Enemy::STATE_ATTACK_2) {
            active.push_back(e);
        }
    }
    if (active.empty()) return nullptr;
    // The upper bound is left out, so three active enemies give index 0, 1 or 2.
    return active[DEF::randomInt(0, static_cast<float>(active.size()))];
}

// Built on getActEnemy, so a temple enemy that hates the player or the pet already counts as a
// fight, whatever its state.
bool SceneManager::isFightState() { return inst != nullptr && inst->getActEnemy() != nullptr; }

Enemy* SceneManager::getActortEnemy() const {
    const GameObj* actor = Root::actor.get();
    if (actor == nullptr) return nullptr;
    // The first match in map order is returned, not the nearest enemy.
    for (Enemy* e : livingEnemies())
        if (e->target() == actor) return e;
    return nullptr;
}

Enemy* SceneManager::getScopeEnemy() const {
    const GameActor* actor = Root::actor.get();
    if (actor == nullptr) return nullptr;
    const glm::vec3 ap = actor->transform().position();
    for (Enemy* e : livingEnemies()) {
        if (e->onEvent) continue;
        const glm::vec3 p = e->transform().position();
        // m_beast scales the radius: at 0.5 an enemy is found up to 8 away. The height limit keeps
        // enemies of other storeys out.
        if (glm::distance(p, ap) <= 16 * actor->m_beast && std::abs(p.y - ap.y) < 2) return e;
    }
    return nullptr;
}

Enemy* SceneManager::getRangeEnemy(const Enemy* t, int range) const {
    if (t == nullptr) return nullptr;
    const glm::vec3 tp = t->transform().position();
    for (Enemy* e : livingEnemies()) {
        if (e == t || e->onEvent) continue;
        const glm::vec3 p = e->transform().position();
        const float d = glm::distance(p, tp);
        // An enemy that already has a target is accepted half as far again and at any height. With
        // range 8 that means up to 12, while an idle one must be within 8 and less than 2 higher
        // or lower.
        if (e->target() != nullptr) {
            if (d <= range * 1.5f) return e;
        } else if (d <= range && std::abs(p.y - tp.y) < 2) {
            return e;
        }
    }
    return nullptr;
}

Enemy* SceneManager::getNearEnemy(const Enemy* mmm, int maxd) const {
    if (mmm == nullptr) return nullptr;
    const glm::vec3 mp = mmm->transform().position();
    Enemy* best = nullptr;
    float bestDistance = static_cast<float>(maxd);
    for (Enemy* e : livingEnemies()) {
        if (e == mmm) continue;
        const float d = glm::distance(e->transform().position(), mp);
        // The limit itself is allowed for the first find, so an enemy exactly maxd away counts.
        // Later ones must be strictly nearer, so on a tie the earlier one in map order stays.
        if (d <= bestDistance && (best == nullptr || d < bestDistance)) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<Enemy*> SceneManager::getGroopEnemy(const glm::vec3& pos, float range, const Enemy* decide, int num) const {
    std::vector<Enemy*> out;
    for (Enemy* e : livingEnemies()) {
        // Testing before adding makes a `num` of 0 return an empty list. The cap takes enemies in
        // map order, not by distance.
        if (static_cast<int>(out.size()) >= num) break;
        if (e != decide && glm::distance(e->transform().position(), pos) <= range) out.push_back(e);
    }
    return out;
}

BornPoint* SceneManager::getTreasurePos() const {
    const SceneMap* map = sceneMap.get();
    if (map == nullptr || map->enemyGroupBornPoints.empty()) return nullptr;
    const auto& points = map->enemyGroupBornPoints;
    // The chosen reference may itself be empty, so callers have to expect null here too.
    return points[DEF::randomInt(0, static_cast<float>(points.size()))].get();
}

void SceneManager::clearHightHate(int high) {
    const GameActor* actor = Root::actor.get();
    if (actor == nullptr) return;
    const float y = actor->transform().position().y;
    for (Enemy* e : livingEnemies()) {
        // A dying enemy may not be flagged dead yet, and sending it back would pull it out of its
        // death state.
        if (e->tstate == Enemy::STATE_ON_DIE) continue;
        if (std::abs(e->transform().position().y - y) > static_cast<float>(high)) e->changeStateGoBack();
    }
}

// Tries to keep three enemies on the pet. Those already after it get more hate first, then enemies
// busy with another target are added until the count is three: with one on the pet, two more are
// taken. Idle enemies are left in peace. The count is of hate added, not of targets that really
// changed, and the result is true on every path.
bool SceneManager::setTargetToPet(GamePet* p, float hateDec) {
    if (p == nullptr) return true;
    int count = 0;
    const std::vector<Enemy*> enemies = livingEnemies();
    for (Enemy* e : enemies) {
        if (e->target() != p) continue;
        e->tgt->addHate(*e, p, hateDec);
        ++count;
    }
    if (count > 2) return true;
    for (Enemy* e : enemies) {
        if (count > 2) break;
        if (e->target() == p || e->target() == nullptr) continue;
        e->tgt->addHate(*e, p, hateDec);
        ++count;
    }
    return true;
}

void SceneManager::bulletShot(GameObj* spender, const glm::vec3& pos, float atk, GameObj* recevier, float speed) {
    if (recevier == nullptr) return;
    bool great = false;
    if (const auto* enemy = dynamic_cast<const Enemy*>(spender)) great = enemy->isGreatSpider;
    // A pet of this model gets the super template and a fixed speed of 10, whatever the caller
    // passed; a great spider keeps the caller's speed.
    if (const auto* pet = dynamic_cast<const GamePet*>(spender); pet != nullptr && pet->petInfo && pet->petInfo->modelId == 104) {
        great = true;
        speed = 10;
    }
    const glm::vec3 at = pos + glm::vec3(0, 0.4f, 0);
    // No lifetime is given here because the destroy call at the end covers both the template and
    // the stand-alone object.
    platform::GameObject* spit = playEffect(great ? spiderBulletSuper : spiderBullet, at, 0);
    if (spit == nullptr) {
        // Without a template the spit still flies and lands, unseen.
        spit = platform::Engine::create("spiderBullet");
        spit->transform().setPosition(at);
    }
    // A template may bring its own Bullet; adding a second one would make two components drive the
    // same object.
    Bullet* b = spit->getComponent<Bullet>();
    if (b == nullptr) b = spit->addComponent<Bullet>();
    b->setTarget(spender, atk, recevier, speed, recevier->transform().position());
    // Six seconds is the longest a spit can exist, even when it never lands.
    platform::Engine::destroy(spit, 6);
}

void SceneManager::initChest(const glm::vec3& pos) {
    platform::GameObject* chest = playEffect(chest_wood_pref, pos, 0);
    if (chest == nullptr) return;
    // Quarter turns only: 0, 90, 180 or 270 degrees.
    chest->transform().setRotation(platform::Transform::fromEuler({0, 90.0f * DEF::randomInt(0, 4), 0}));
}

void SceneManager::stopBossCry() { links::stopBossMusic(); }
