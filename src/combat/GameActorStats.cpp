/*
 * Rebuilds the player's combat numbers from nothing on each call, so it can run again after any
 * change of level, gun or equipment. `loadProperty` first resets the running sums, then lays down
 * talent and level values, then the gun's, then those of the equipment. `cacuExtList` is run on
 * the gun's effect list and on each worn piece's, adding into the same fields. Products such as
 * range, health and walking speed come last, since they need the finished sums, and the HUD is
 * refreshed after them.
 */
#include "combat/GameActor.h"

#include <algorithm>

#include "combat/GameActorLinks.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/CharacterController.h"
#include "profile/StoreManager.h"
#include "profile/Talents.h"

// The player's stat block: level, talents, the gun in hand, worn equipment and the pet's skills
// summed into the `m_` fields the shots, the enemies and the pick-ups read.

namespace {
float f(double v) { return static_cast<float>(v); }
} // namespace

void GameActor::loadProperty() {
    if (ml == nullptr) return;
    m_walk_speed = baseMoveSpeed * 1.2f;
    m_add_coins = static_cast<int>(links::talentValue(Talents::T_6_MONEY));

    // These fields only gather additions further down, so without this reset every further call
    // would stack the same bonuses again. Sums start at 0, multipliers at 1.
    m_blast_fire = m_cold = m_black = m_armor_dis = m_crit_pct = m_blood_pct = 0;
    m_t_coin = m_t_exp = m_lightning = m_fire = m_evd = m_def = m_rec_point = 0;
    m_beast = m_coin_pct = m_hate = m_rec_pct = m_shot_speed_pct = m_shotDis_pct = 1;
    m_speed_down = false;
    m_head_shot_pct = 1.4f;
    m_posion_time = 4;

    m_posion_pct = links::talentValue(Talents::T_8_POSION);
    // A gun record of type 2 keeps 30% of the talent's value: 10 becomes 3.
    if (gm != nullptr && gm->type == 2) m_posion_pct *= 0.3f;
    m_exp_pct = 1 + links::talentValue(Talents::T_9_EXP) * 0.01f;
    m_crit_damage = 1 + links::talentValue(Talents::T_7_CRIT_DMG) * 0.01f;
    m_dmg_deduce = links::talentValue(Talents::T_3_ARMOR) * 0.01f;
    m_speed_pct = 1 + links::talentValue(Talents::T_4_SPEED) * 0.01f;
    m_atk_pct = 1 + links::talentValue(Talents::T_1_DAMAGE) * 0.01f;
    m_hit = links::talentValue(Talents::T_5_HIT) * 0.01f;
    maxHp = static_cast<float>(ml->hp);

    const Gun* gun = curGun_.get();
    if (gun != nullptr) {
        m_maxAtk = f(gun->maxAtk);
        m_minAtk = f(gun->minAtk);
        m_shotDis = f(gun->shotDis);
        m_hit = f(gun->hitRate);
        // The test avoids a division by zero; a `shotSpd` of 5 gives 0.2 s. The delay is worked
        // out again below once the fire-rate bonuses are known.
        if (gun->shotSpd > 0) m_shot_delay = f(1 / gun->shotSpd);
        if (gun->extInfoList) cacuExtList(*gun->extInfoList);
    }

    m_atk_pct += DEF::getEquipPro(DEF::EQUIP_ATK) * 0.01f;
    m_hit += DEF::getEquipPro(DEF::EQUIP_HIT) * 0.01f;
    m_def += DEF::getEquipPro(DEF::EQUIP_DEF);
    m_crit_pct += DEF::getEquipPro(DEF::EQUIP_CRIT) * 0.01f;
    maxHp += DEF::getEquipPro(DEF::EQUIP_HP);
    m_rec_point += DEF::getEquipPro(DEF::EQUIP_REC);
    m_speed_pct += DEF::getEquipPro(DEF::EQUIP_SPD) * 0.01f;
    // Empty slots and pieces without an effect list are skipped.
    for (const std::shared_ptr<Equip>& piece : StoreManager::actorInfo.equipOnList) {
        if (piece && piece->extInfoList) cacuExtList(*piece->extInfoList);
    }

    if (links::petHasSkill(17)) m_speed_pct += 0.1f;

    // Range bonuses from gun and equipment add up before they multiply: 10% and 20% turn a range
    // of 50 into 65.
    m_shotDis *= m_shotDis_pct;
    // The talent also raises the flat health from equipment: 100 from the level plus 50 worn, with
    // a talent value of 20, gives 180.
    maxHp *= 1 + links::talentValue(Talents::T_2_LIFE) * 0.01f;
    // Health is only cut down to a lower maximum; a higher maximum does not heal.
    hp = std::min(hp, maxHp);

    if (platform::CharacterController* c = fs.get()) c->walkSpeed = m_walk_speed * m_speed_pct;
    if (gun != nullptr && gun->shotSpd * m_shot_speed_pct > 0) m_shot_delay = f(1 / (gun->shotSpd * m_shot_speed_pct));
    // Reductions add up without a limit of their own, so the floor is set here: 70% in total would
    // leave 0.3 and is raised to 0.5.
    m_hate = std::max(m_hate, 0.5f);

    links::hud::refHp();
    links::hud::updatePower();
}

// Adds to whatever the fields already hold, so it must run after the reset in `loadProperty`.
// Percentage effects use `p`, where a value of 15 adds 0.15; the cold, lightning, fire, black and
// blast effects add the raw value.
void GameActor::cacuExtList(const std::vector<ExtInfo>& list) {
    for (const ExtInfo& e : list) {
        const float value = f(e.value);
        const float p = value * 0.01f;
        switch (e.id) {
            case GunManager::GUN_EXT_P1_吸血: m_blood_pct += p; break;
            case GunManager::GUN_EXT_P4_攻击力: m_atk_pct += p; break;
            case GunManager::GUN_EXT_P5_射击频率: m_shot_speed_pct += p; break;
            case GunManager::GUN_EXT_P6_命中: m_hit += p; break;
            case GunManager::GUN_EXT_P7_射程: m_shotDis_pct += p; break;
            case GunManager::GUN_EXT_P8_伤害减免: m_dmg_deduce += p; break;
            case GunManager::GUN_EXT_P9_移动速度: m_speed_pct += p; break;
            case GunManager::GUN_EXT_P10_躲闪: m_evd += p; break;
            case GunManager::GUN_EXT_P11_护甲穿透: m_armor_dis += p; break;
            case GunManager::GUN_EXT_P12_钱币增益: m_coin_pct += p; break;
            case GunManager::GUN_EXT_P13_经验增益: m_exp_pct += p; break;
            case GunManager::GUN_EXT_P14_致死: m_crit_pct += p; break;
            case GunManager::GUN_EXT_P17_生命恢复: m_rec_pct += p; break;
            case GunManager::GUN_EXT_P19_爆头伤害: m_head_shot_pct += p; break;
            case GunManager::GUN_EXT_P20_寒冷: m_cold += value; break;
            case GunManager::GUN_EXT_P21_雷电: m_lightning += value; break;
            case GunManager::GUN_EXT_P22_火焰: m_fire += value; break;
            case GunManager::GUN_EXT_P23_仇恨降低: m_hate -= p; break;
            case GunManager::GUN_EXT_P24_黑暗: m_black += value; break;
            case GunManager::GUN_EXT_P25_爆裂火焰: m_blast_fire += value; break;
            case GunManager::GUN_EXT_P101_减速: m_speed_down = true; break;
            // Assigned rather than added: a second such effect changes nothing, and the talent's
            // value, with its cut for type 2 guns, is replaced.
            case GunManager::GUN_EXT_P104_剧毒:
                m_posion_pct = 20;
                m_posion_time = 4;
                break;
            default: break;  // the other effects act elsewhere or not at all
        }
    }
}

