// The enemy's damage, status effects and death payout (the behaviour is in Enemy.cpp).
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/SoundNumbers.h"
#include "combat/BossBloodView.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GameActorLinks.h"
#include "combat/GamePet.h"
#include "combat/GunManager.h"
#include "combat/TargetEnemy.h"
#include "core/DEF.h"
#include "core/EventManager.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "data/WeightItems.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/ProfileRecords.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "world/DropedItem.h"
#include "world/SceneManager.h"

namespace {
const glm::vec4 kPoisonTint{0.45f, 1.0f, 0.4f, 1};
const glm::vec4 kColdTint{0.45f, 0.7f, 1.0f, 1};
constexpr int kDropLayer = 9;

double now() { return platform::Time::time; }
GameActor* player() { return Root::actor.get(); }
// The chance is in percent and the draw runs from 0 to 99, so a chance of 30 passes on draws 0 to
// 30.
bool chancePasses(float chance) { return static_cast<float>(DEF::randomInt(0, 100)) <= chance; }

bool petHasSkill(const GamePet& pet, int skill) {
    if (!pet.petInfo) return false;
    const Pet& p = *pet.petInfo;
    return p.skill1 == skill || p.skill2 == skill || p.skill3 == skill;
}

void moveToLayer(platform::GameObject& o, int layer) {
    // The layer is set node by node down the tree, so parts nested inside a drop end up on the
    // same layer as its root.
    o.layer = layer;
    for (const auto& child : o.children()) moveToLayer(*child, layer);
}
} // namespace

void Enemy::setTint(const glm::vec4& c) {
    std::vector<platform::MeshRenderer*> renderers;
    // The template's render node ("Body" by default) takes the tint; the health bar above it does not.
    platform::GameObject* root = render ? render.get() : gameObject().find("Body");
    // With neither a render node nor a "Body" child, the tint falls on everything under the enemy.
    if (root == nullptr) root = &gameObject();
    root->getComponentsInChildren(renderers, true);
    for (platform::MeshRenderer* r : renderers) r->tint = c;
}

// ---- damage ----

void Enemy::hateFrom(GameObj* attacker, float dmg) {
    // Damage can arrive without an attacker, for example a poison tick whose spender is gone. It
    // then costs health but makes nobody hated.
    if (attacker == nullptr) return;
    float hate = dmg;
    if (attacker->isPet) {
        const auto* pet = dynamic_cast<GamePet*>(attacker);
        if (pet != nullptr && petHasSkill(*pet, 16)) hate *= 1.4f;
        // For a pet with skill 16 and a hate value of 2, a hit of 10 counts as 10 * 1.4 * 1.5 * 2
        // = 42. Without pet data the last factor is 1.
        hate *= 1.5f * (pet != nullptr && pet->petInfo ? static_cast<float>(pet->petInfo->hate) : 1.0f);
    } else if (GameActor* actor = player(); actor != nullptr && actor->gm != nullptr) {
        hate *= actor->m_hate;
    }
    tgt->addHate(*this, attacker, hate);
}

// The common entry for hits and for the poison and fire ticks of stepStatus. Hate is added first,
// then health is lost, and only a survivor goes on to status effects, alarm and flight. Hits
// during an event, after death or on the way home change nothing.
void Enemy::underAttack(GameObj* attacker, float dmg) {
    if (onEvent || hp <= 0 || tstate == STATE_GO_BACK) return;
    hateFrom(attacker, dmg);
    if (wudi) links::popup::showTip(DEF::getLLStr(1264));
    hp -= dmg;
    GameActor* actor = player();
    const bool byPlayer = attacker != nullptr && attacker == actor;
    // Rolled before the death check, so a killing hit can set off the blast as well.
    if (byPlayer) blastFire(dmg);
    if (hp <= 0) {
        // A dead enemy hates nobody, so the hate just added above is dropped too.
        hateMap.clear();
        if (auto* pet = dynamic_cast<GamePet*>(attacker); pet != nullptr && petHasSkill(*pet, 19))
            links::hud::addPetHpPct(0.05f);
        isDead = true;
        hp = 0;
        changeStateOnDie();
        const int div = me != nullptr ? me->div : 0;
        links::playSound(div == 0 || div == 1 || div == 5 ? SoundNumbers::SOUND_ZOMBIE_DEAD : SoundNumbers::SOUND_DEAD,
                         &gameObject());
        if (BossBloodView* bar = bloodBar.get()) platform::Engine::destroy(&bar->gameObject());
        return;
    }
    // In the arena a hit costs health only: no cold or fire, no call to the kin, no flight to a
    // campfire.
    if (isArena) return;
    if (byPlayer) {
        if (actor->m_cold > 0) setCold(actor->m_cold);
        if (actor->m_fire > 0) setFire(actor->m_fire);
    }
    // Tested after setCold above, because this very hit may have frozen the enemy and a chase
    // would set it moving again. cryed then stays false, so the alarm is left for a later hit.
    if (!onCold && !cryed) {
        cryed = true;
        atkPoint = transform().position();
        onCry(attacker);
        changeStateCatchEnemy();
    }
    if (!onCold) fleeWhenWounded();
}

void Enemy::blastFire(float dmg) {
    GameActor* actor = player();
    // lastBlastTime is static, so all enemies together set off at most one blast a second.
    if (actor == nullptr || actor->m_blast_fire <= 0 || now() - lastBlastTime <= 1) return;
    const int n = actor->gm != nullptr && actor->gm->type == 2 ? 250 : 100;
    // With m_blast_fire at 2 the limit is 2 * 5 + 8 = 18, which is 18 in 100, or 18 in 250 for a
    // gun of type 2.
    if (DEF::randomInt(0, static_cast<float>(n)) >= actor->m_blast_fire * 5 + 8) return;
    // Stamped before the area damage is dealt, so damage that leads back into this method finds
    // the cool-down already running.
    lastBlastTime = now();
    SceneManager* scene = SceneManager::inst;
    if (scene == nullptr) return;
    scene->playBlastFireEft(this);
    // With m_blast_fire at 2 the share is 0.02 for a boss and 0.09 for any other enemy.
    const float pct = isBoss ? (actor->m_blast_fire * 0.5f + 1) * 0.01f : (actor->m_blast_fire * 3 + 3) * 0.01f;
    scene->attrangeTargetPctByActor(transform().position(), pct, dmg * 0.3f);
}

// ---- status effects ----

void Enemy::setPosion(GameObj* spender, float posiAtk, float ratio) {
    // A frozen enemy takes no new poison. One already poisoned does, and the new dose restarts the
    // time and replaces length and spender.
    if (isDead || posiAtk == 0 || onCold) return;
    if (!chancePasses(ratio)) return;
    onPosion = true;
    startPosionTime = now();
    // The length in seconds: a posiAtk of 3 poisons for 6 seconds.
    posionDealy = 2 * posiAtk;
    posionSpender.reset(spender);
    setTint(kPoisonTint);
}

void Enemy::setCold(float ratio) {
    if (isDead || onCold) return;
    // Bosses and elites resist: a ratio of 40 becomes 12 for a boss, 20 for an elite and stays 40
    // for the rest.
    if (!chancePasses(ratio * (isBoss ? 0.3f : isElite ? 0.5f : 1.0f))) return;
    onCold = true;
    startColdTime = now();
    coldDealy = isBoss ? 1.0f : isElite ? 2.0f : 3.0f;
    setTint(kColdTint);
    // Agent and animation stay stopped until stepStatus ends the cold and enters a state again.
    agentOff();
    if (platform::Animation* a = clips.ani.get()) a->stop();
    if (SceneManager* scene = SceneManager::inst) scene->playIceEft(&gameObject(), coldDealy);
}

void Enemy::setFire(float ratio) {
    if (isDead || onFire) return;
    // The scaled chance also sets how long the fire burns. A ratio of 10 gives a boss a chance of
    // 6 and 3.6 seconds, an elite 10 and 10 seconds, any other enemy 12 and 24 seconds.
    const float c = ratio * (isBoss ? 0.6f : isElite ? 1.0f : 1.2f);
    if (!chancePasses(c)) return;
    onFire = true;
    startFireTime = now();
    // Starting the tick clock now puts the first burn a full second after ignition.
    lastFireHurtTime = now();
    fireDealy = isBoss ? c * 0.6f : isElite ? c : 2 * c;
    fireSpender.reset(player());
    if (SceneManager* scene = SceneManager::inst) scene->playFireEft(&gameObject(), fireDealy);
}

void Enemy::setStun(float /*time*/) {
    if (onCold || isDead) return;
    onStun = true;
    stunTime = now();
    changeStateIdle();
}

void Enemy::causeSlow(const glm::vec3& point) {
    // The flag makes the slowdown count once, so repeated calls don't multiply run_speed down
    // further.
    if (onCauseSlow) return;
    onCauseSlow = true;
    run_speed *= isBoss ? 0.88f : 0.7f;
    // A running chase has already handed its speed to the agent, so the new value is passed on at
    // once.
    if (platform::NavAgent* a = agent(); a != nullptr && tstate == STATE_CATCH_ENEMY) a->speed = run_speed * fightUp;
    links::popup::setLoseBlootEft(6, 0, point, false);
}

void Enemy::weak() {
    // After 20 calls the values stop falling, at about 82 % of where they began (0.99 to the 20th
    // power).
    if (weakTime >= 20) return;
    weakTime += 1;
    m_def *= 0.99f;
    m_atk *= 0.99f;
    run_speed *= 0.99f;
}

// Advances poison, cold and fire by the clock. Ticks go through underAttack and so can kill, which
// is why isDead is tested again before the cold may end and start a new state.
void Enemy::stepStatus() {
    if (isDead) return;
    if (onPosion && now() - lastPosionHurtTime >= 1) {
        lastPosionHurtTime = now();
        // With maxHp 500 this is 5 plus 1 or 2, so a tick of 6 or 7. Small enemies lose at least
        // 2.
        const float dmg = std::max(1.0f, maxHp * 0.01f) + static_cast<float>(DEF::randomInt(1, 3));
        links::popup::setLoseBlootEft(98, static_cast<int>(dmg), getLoseBloodPos(), false);
        underAttack(posionSpender.get(), dmg);
    }
    if (onPosion && now() - startPosionTime > posionDealy) {
        onPosion = false;
        // The body has one tint for both effects. Cold wins while it lasts, and when it ends the
        // poison tint returns if the poison is still active.
        if (!onCold) setTint(oldColor);
    }
    if (isDead) return;
    if (onCold && now() - startColdTime > coldDealy) {
        onCold = false;
        setTint(onPosion ? kPoisonTint : oldColor);
        if (BornPoint* p = tstate == STATE_GO_FIRE ? fire.get() : nullptr) changeStateGoFire(*p);  // on its way again
        else if (target() != nullptr) changeStateCatchEnemy();
        else changeStateIdle();
    }
    if (onFire && now() - lastFireHurtTime >= 1) {
        lastFireHurtTime = now();
        // Two percent of maxHp each second, at least 1: 10 for an enemy with 500.
        const float dmg = std::max(1.0f, maxHp * 0.02f);
        links::popup::setLoseBlootEft(98, static_cast<int>(dmg), getLoseBloodPos(), false);
        underAttack(fireSpender.get(), dmg);
    }
    if (onFire && now() - startFireTime > fireDealy) onFire = false;
}

// ---- death ----

void Enemy::destroyIcon() {
    if (platform::GameObject* icon = mapIcon.get()) platform::Engine::destroy(icon, 0.5f);
}

void Enemy::deadLogic() {
    destroyIcon();
    if (isBoss) {
        dropEquip();
        // Bosses are counted under their own bossId.
        AnalyticsManager::log("killBoss_" + std::to_string(bossId));
    } else if (isElite || DEF::randomInt(0, 1000) <= 4) {
        dropEquip();
    }
    // Coins and experience are doubled on a boss level. The flat bonuses m_t_coin and m_t_exp are
    // added afterwards and are not doubled.
    const float a = SceneManager::bossLevelId > 0 ? 2.0f : 1.0f;
    const int L = SceneManager::curLevel;
    GameActor* actor = player();
    const float coinPct = actor != nullptr ? actor->m_coin_pct : 1;
    const float tCoin = actor != nullptr ? actor->m_t_coin : 0;
    const float money = me != nullptr ? me->money : 0;
    if (isBoss) {
        bossDeath(a, L);
    } else {
        const int c = DEF::randomInt(7, 11);
        // Draws 0 to 15 pass, so 16 in 100 ordinary kills leave coins. With money 10 on level 1,
        // no bonuses and c at 8, the pile holds 15 + 8 = 23.
        if (DEF::randomInt(0, 100) <= 15)
            dropCoin(std::ceil(a * ((money + 5) * std::pow(1.09f, static_cast<float>(L - 1)) * coinPct) + tCoin + c));
    }
    // A player who died before the sweep gets no experience for this enemy.
    if (actor != nullptr && !actor->isDead && me != nullptr) {
        const double exp = a * (me->exp * std::pow(1.08, L) * actor->m_exp_pct) + actor->m_t_exp;
        if (StoreManager::addExpAndShow(exp)) actor->onLevelUp();
    }
    EventManager::getInstance().dispatchEvent(EventManager::EVENT_REF_USER_INFO);
    // Saved last, so experience and any chapter progress from bossDeath are stored together.
    StoreManager::save();
}

void Enemy::bossDeath(float a, int L) {
    links::stopBossMusic();
    ActorInfo& profile = StoreManager::actorInfo;
    // Progress moves on only when the beaten chapter is the one the profile stands at; replaying
    // an earlier chapter pays coins but unlocks nothing.
    if (const ModelChapter* chapter = SceneManager::mc; chapter != nullptr && profile.chapterID == chapter->id) {
        profile.chapterID = chapter->id + 1;
        AnalyticsManager::log("passTomb_" + std::to_string(chapter->id));
        profile.resetShop = true;
        profile.resetGunShop = true;
        profile.resetEquipShop = true;
    }
    GameActor* actor = player();
    const float coinPct = actor != nullptr ? actor->m_coin_pct : 1;
    const float tCoin = actor != nullptr ? actor->m_t_coin : 0;
    const float money = me != nullptr ? me->money : 0;
    const float m = a * (money * 1.75f * std::pow(1.09f, static_cast<float>(L - 1)) * coinPct) + tCoin +
                    static_cast<float>(DEF::randomInt(8, 13));
    dropCoin(std::ceil(m));
    links::popup::showStageClear(DEF::randomInt(1, 6) + static_cast<int>(m * 2.1f));
}

void Enemy::dropCoin(float amount) {
    platform::GameObject* pile = platform::Resources::instantiate("Prefabs/item/3");
    if (pile == nullptr) return;
    pile->transform().setPosition(transform().position() + glm::vec3(0, 0.8f, 0));
    DropedItem* item = pile->getComponent<DropedItem>();
    if (item == nullptr) item = pile->addComponent<DropedItem>();
    item->setCoin(static_cast<int>(amount));
    moveToLayer(*pile, kDropLayer);
}

// The further back the piece comes from, the better its quality. A boss draw of 20 gives 3 at k =
// 0, 3 at k = 1 and 4 from k = 2 on. For ordinary enemies the draw plays no part.
int dropQuality(int k, int rank, int r) {
    if (rank == 2) {
        switch (k) {
            case 0: return r < 7 ? 4 : r < 30 ? 3 : 2;
            case 1: return r < 12 ? 4 : r < 50 ? 3 : 2;
            case 2: return r < 50 ? 4 : 3;
            default: return 4;
        }
    }
    if (rank == 1) {
        switch (k) {
            case 0: return r < 3 ? 3 : r < 15 ? 2 : 1;
            case 1: return r < 12 ? 3 : r < 50 ? 2 : 1;
            case 2: return r < 3 ? 4 : r < 15 ? 3 : 2;
            default: return r < 15 ? 4 : r < 50 ? 3 : 2;
        }
    }
    return k >= 2 ? 1 : 0;
}

namespace {
/// How many chapters further back the drop comes from, by the chapter's id.
int stepsBack(int chapterId) {
    // Each k offered is smaller than the chapter's id, so id minus k never falls below 1. From
    // chapter 4 on the weights add up to 260, which gives k = 3 about 15 % of the draws.
    if (chapterId < 2) return 0;
    // Weighted pools of k: {3: 40, 2: 60, 1: 80, 0: 80}, the deeper steps only from chapter 3 and 4 on.
    std::vector<std::pair<int, int>> pool;
    if (chapterId >= 4) pool.push_back({3, 40});
    if (chapterId >= 3) pool.push_back({2, 60});
    pool.push_back({1, 80});
    pool.push_back({0, 80});
    return WeightItems::pick(pool);
}

int dropRank(const ModelChapter& c, int slot) {
    const int ranks[] = {c.drop1, c.drop2, c.drop3, c.drop4, c.drop5, c.drop6, c.drop7};
    // Slots count from 1 to 7; any other value would read outside the array.
    return ranks[slot - 1];
}

/// The first equipment record of slot `div` and rank `rank`, or -1.
int firstEquip(int div, int rank) {
    for (const ModelEquip& e : DataTableManager::equipTable)
        if (e.div == div && e.rank == rank) return e.id;
    return -1;
}
} // namespace

void Enemy::dropEquip() {
    const ModelChapter* current = SceneManager::mc;
    if (current == nullptr) return;
    const ModelChapter* chapter = current;
    // In seven of ten cases the drop is based on the chapter before, and stepsBack then goes
    // further back from there: from chapter 5 to 4, and with k = 3 to chapter 1.
    if (current->id > 1 && DEF::randomInt(0, 100) < 70) {
        if (const ModelChapter* previous = DataTableManager::chapterTable.get(current->id - 1)) chapter = previous;
    }
    const int k = stepsBack(chapter->id);
    const ModelChapter* from = DataTableManager::chapterTable.get(chapter->id - k);
    if (from == nullptr) from = chapter;
    const int rank = isBoss ? 2 : isElite ? 1 : 0;
    const int q = dropQuality(k, rank, DEF::randomInt(0, 100));
    std::vector<int> candidates;
    // A slot with rank 0 offers nothing in that chapter. A slot whose rank has no equipment record
    // still enters as -1, and drawing it means no drop.
    for (int n = 1; n <= 7; ++n)
        if (dropRank(*from, n) > 0) candidates.push_back(firstEquip(n, dropRank(*from, n)));
    if (candidates.empty()) return;
    const int id = candidates[DEF::randomInt(0, static_cast<float>(candidates.size()))];
    if (id < 0) return;
    platform::GameObject* drop = platform::Resources::instantiate("Prefabs/item/0");
    if (drop == nullptr) return;
    drop->transform().setPosition(transform().position() + glm::vec3(0, 1.3f, 0));
    DropedItem* item = drop->getComponent<DropedItem>();
    if (item == nullptr) item = drop->addComponent<DropedItem>();
    item->setEquip(GunManager::createEquip(id, q));
    moveToLayer(*drop, kDropLayer);
}
