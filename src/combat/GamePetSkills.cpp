// The pet's damage taken, poison, cries and timed skills.
#include <algorithm>

#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GameActorLinks.h"
#include "combat/GamePet.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "core/SoundNumbers.h"
#include "data/DataTableManager.h"
#include "platform/Time.h"
#include "profile/ProfileRecords.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "world/SceneManager.h"

namespace {
const glm::vec4 kPoisonTint{0.45f, 1.0f, 0.45f, 1};

double now() { return platform::Time::time; }
GameActor* player() { return Root::actor.get(); }
// The player's factor on the reach of the area skills; 1 when there is no player.
float beast() {
    const GameActor* actor = player();
    return actor != nullptr ? actor->m_beast : 1;
}
void cureEffect(GamePet& pet) {
    if (SceneManager::inst != nullptr) SceneManager::inst->playCureEft(&pet.gameObject());
}
} // namespace

// The sum equals atk - 0.8 * def. With atk 50, def 20 and maxHp 1000 it gives 10 + 24 = 34, under
// the cap of 50; atk 100 gives 84 and is cut to 50. The floor is applied last, so it wins even
// when 5 % of the health is below 1.
float GamePet::hitDamage(float atk, float def, float maxHp) {
    const float d = atk * 0.2f + (atk - def) * 0.8f;
    return std::max(std::min(d, maxHp * 0.05f), 1.0f);
}

void GamePet::underAttack(GameObj* attacker, float atk) {
    if (links::storyConversation() || !petInfo || petInfo->dead) return;
    Pet& p = *petInfo;
    const glm::vec3 above = transform().position() + glm::vec3(0, 0.5f, 0);
    // The dodge comes before everything else, so a dodged hit can neither poison nor set a foe.
    // `evd` is a share: 0.1 from skill 3 dodges about one hit in ten.
    if (DEF::random(0, 1) < p.evd) {
        links::popup::setLoseBlootEft(2, 1, above, false);
        return;
    }
    const float d = hitDamage(atk, static_cast<float>(p.def), static_cast<float>(p.maxHp));
    p.hp -= d;
    hp = static_cast<float>(p.hp);
    // The popup shows whole points while the record loses the exact amount: 3.7 appears as 3.
    links::popup::setLoseBlootEft(0, static_cast<int>(d), above, false);
    if (p.hp <= 0) {
        die();
        return;
    }
    if (attacker == nullptr) return;
    int posionAtk = 0;
    float rate = 0;
    if (links::enemyPoison(*attacker, posionAtk, rate)) setPosion(posionAtk, rate);
    // A pet without a foe remembers its attacker, and inScope() then keeps it while it lives. The
    // cast gives null for an attacker that is not an Enemy, which leaves the reference empty. The
    // state does not change here.
    if (!enemy) enemy.reset(dynamic_cast<Enemy*>(attacker));
}

void GamePet::die() {
    Pet& p = *petInfo;
    p.hp = 0;
    hp = 0;
    p.dead = true;
    p.deadTime = Root::GetTimeStamp();
    isDead = true;
    changeStateDie();
    links::playSound(SoundNumbers::SOUND_DEAD, &gameObject());
    AnalyticsManager::petDead();
    // Saving comes last, when health, `dead` and `deadTime` are already in the record. Arena
    // deaths are not saved.
    if (!isArena) StoreManager::save();
}

// `posiAtk` is used as a duration in seconds, not as damage: 5 poisons for 5 s. `ratio` is the
// chance in percent. A new success while poisoned restarts the time.
void GamePet::setPosion(int posiAtk, float ratio) {
    if (posiAtk == 0 || !petInfo || petInfo->dead) return;
    if (DEF::randomInt(0, 100) > ratio) return;
    petInfo->onPosion = true;
    setTint(kPoisonTint);
    posionDealy = static_cast<float>(posiAtk);
    startPosionTime = now();
}

void GamePet::stepPosion() {
    // A story conversation holds back the damage but not the clock, so poison can run out during
    // it.
    if (!petInfo->onPosion || links::storyConversation()) return;
    if (now() - startPosionTime > posionDealy) {
        petInfo->onPosion = false;
        setTint(oldColor);
        return;
    }
    if (now() - lastPosionHurtTime < 1) return;
    lastPosionHurtTime = now();
    Pet& p = *petInfo;
    // Costs 2 % of the maximum health per second, regardless of def, and at least 1: 300 gives 6,
    // while 30 gives 0.6 and is raised to 1.
    float d = static_cast<float>(p.maxHp) * 0.02f;
    d = d > 0 ? std::max(1.0f, d) : static_cast<float>(p.maxHp) * 0.01f;
    p.hp -= d;
    hp = static_cast<float>(p.hp);
    links::popup::setLoseBlootEft(98, static_cast<int>(d), transform().position() + glm::vec3(0, 0.5f, 0), false);
    if (p.hp <= 0) die();
}

void GamePet::stepCure() {
    if (!skill(10) || now() - lastCureTime < 10) return;
    Pet& p = *petInfo;
    if (isArena) {
        lastCureTime = now();
        // With a maxHp of 1000 and a roll of 1 this heals 80 + 5 = 85, never past the maximum. The
        // player gets nothing in the arena.
        p.hp = std::min(p.maxHp, p.hp + p.maxHp * 0.08 * DEF::random(0.8f, 1.1f) + 5);
        hp = static_cast<float>(p.hp);
        p.onPosion = false;
        return;
    }
    GameActor* actor = player();
    const bool actorWell = actor == nullptr || (actor->hp >= actor->maxHp && !actor->onPosion);
    // Returns before the cast time is stored, so a cure with nothing to do leaves the skill ready.
    if (actorWell && p.hp >= p.maxHp && !p.onPosion) return;
    lastCureTime = now();
    cureEffect(*this);
    // One roll serves player and pet: at 0.06 a body of 1000 maximum health gains 65.
    const float r = DEF::random(0.05f, 0.07f);
    if (actor != nullptr) {
        StoreManager::addHp(r * actor->maxHp + 5);
        actor->onPosion = false;
    }
    p.hp = std::min(p.maxHp, p.hp + r * p.maxHp + 5);
    hp = static_cast<float>(p.hp);
    p.onPosion = false;
    // stepPosion() does nothing once `onPosion` is false, so the tint must be put back here.
    setTint(oldColor);
    links::hud::onPosionEnd();
}

void GamePet::taunt() {
    if (!skill(6) || now() - skill_6_CD < 4) return;
    skill_6_CD = now();
    // The value passed grows with the top attack: an `atk_max` of 40 and a `howlPct` of 1 give 60.
    if (SceneManager::inst != nullptr)
        SceneManager::inst->setTargetToPet(this, static_cast<float>(petInfo->atk_max * 1.5 * petInfo->howlPct));
    cureEffect(*this);
    cry();
}

void GamePet::areaBite() {
    // The scene is tested before the cast time is stored, and areaBlow() relies on that test
    // because it uses the scene unchecked.
    if (!skill(18) || now() - skill_18_CD < 5 || SceneManager::inst == nullptr) return;
    skill_18_CD = now();
    cry();
    cureEffect(*this);
    areaBlow(beast() * 5, 0.3f, 0.15f, 0.2f, 0);
}

void GamePet::roar() {
    if (!skill(20) || now() - skill_20_CD < 10 || SceneManager::inst == nullptr) return;
    skill_20_CD = now();
    if (mp != nullptr && mp->type == 6) links::playSound(SoundNumbers::SOUND_TREX_CRY2, &gameObject());
    cureEffect(*this);
    areaBlow(beast() * 7, 0.6f, 0.3f, 0.4f, 1);
}

// With attacks of 20 to 40, areaBite() deals 40 * 0.3 = 12 on a critical and 3 to 8 otherwise;
// roar() deals 24, or 6 to 16. The damage is rolled once per call, so one value is passed for the
// whole area.
void GamePet::areaBlow(float radius, float critShare, float lo, float hi, int stun) {
    const Pet& p = *petInfo;
    const float amin = static_cast<float>(p.atk_min);
    const float amax = static_cast<float>(p.atk_max);
    if (DEF::random(0, 1) < p.crit)
        SceneManager::inst->attrangeTarget(this, transform().position(), radius, amax * critShare, 1, stun);
    else
        SceneManager::inst->attrangeTarget(this, transform().position(), radius,
                                           DEF::random(amin, amax) * DEF::random(lo, hi), 0, stun);
}

void GamePet::pctDamage() {
    // One second is shorter than the usual 1.5 s between blows, so this wait matters when the pet
    // re-enters its attack early.
    if (!skill(22) || now() - skill_22_CD < 1 || SceneManager::inst == nullptr) return;
    skill_22_CD = now();
    SceneManager::inst->attrangeTargetPct(this, transform().position(), beast() * 8);
}

void GamePet::cry() {
    const int type = mp != nullptr ? mp->type : 0;
    const auto ofThree = [](int a, int b, int c) {
        const int r = DEF::randomInt(0, 100);
        // Rolls up to 32 give the first sound, 33 to 65 the second and higher ones the third,
        // about a third each.
        return r <= 32 ? a : r < 66 ? b : c;
    };
    int sound = SoundNumbers::SOUND_WOLF_CRY;
    switch (type) {
        case 2: sound = ofThree(SoundNumbers::SOUND_TIGER_CRY, SoundNumbers::SOUND_TIGER_CRY2, SoundNumbers::SOUND_TIGER_CRY3); break;
        case 3: sound = SoundNumbers::SOUND_SNAKE_CRY; break;
        case 4: sound = ofThree(SoundNumbers::SOUND_RAPTOR_CRY, SoundNumbers::SOUND_RAPTOR_CRY1, SoundNumbers::SOUND_RAPTOR_CRY2); break;
        case 5: sound = DEF::randomInt(0, 100) < 50 ? SoundNumbers::SOUND_LEOPARD_CRY_1 : SoundNumbers::SOUND_LEOPARD_CRY_2; break;
        case 6: sound = ofThree(SoundNumbers::SOUND_TREX_CRY, SoundNumbers::SOUND_TREX_CRY1, SoundNumbers::SOUND_TREX_CRY2); break;
        default: break;
    }
    links::playSound(sound, &gameObject());
}
