#pragma once
#include <memory>
#include <vector>

#include "profile/ProfileRecords.h"

class ModelEquip;
class ModelGunEft;

/// Turns designer records into player-owned guns, equipment and pets with rolled statistics,
/// rolls their extra effects by weight and computes the power ratings. Stateless; every roll goes
/// through DEF::random / DEF::randomInt. A kind missing from its table is a data error: it is
/// logged and the create operations return none.
class GunManager {
public:
    // Extra-effect ids (ModelGunEft.id). 1..25 are rolled; 101..113 come only from a special
    // gun's fixed `eft` text.
    static constexpr int GUN_EXT_P1_吸血 = 1;
    static constexpr int GUN_EXT_P2_减速 = 2;
    static constexpr int GUN_EXT_P3_击昏 = 3;
    static constexpr int GUN_EXT_P4_攻击力 = 4;
    static constexpr int GUN_EXT_P5_射击频率 = 5;
    static constexpr int GUN_EXT_P6_命中 = 6;
    static constexpr int GUN_EXT_P7_射程 = 7;
    static constexpr int GUN_EXT_P8_伤害减免 = 8;
    static constexpr int GUN_EXT_P9_移动速度 = 9;
    static constexpr int GUN_EXT_P10_躲闪 = 10;
    static constexpr int GUN_EXT_P11_护甲穿透 = 11;
    static constexpr int GUN_EXT_P12_钱币增益 = 12;
    static constexpr int GUN_EXT_P13_经验增益 = 13;
    static constexpr int GUN_EXT_P14_致死 = 14;
    static constexpr int GUN_EXT_P15_消耗减少 = 15;
    static constexpr int GUN_EXT_P16_永不磨损 = 16;
    static constexpr int GUN_EXT_P17_生命恢复 = 17;
    static constexpr int GUN_EXT_P18_爆头概率 = 18;
    static constexpr int GUN_EXT_P19_爆头伤害 = 19;
    static constexpr int GUN_EXT_P20_寒冷 = 20;
    static constexpr int GUN_EXT_P21_雷电 = 21;
    static constexpr int GUN_EXT_P22_火焰 = 22;
    static constexpr int GUN_EXT_P23_仇恨降低 = 23;
    static constexpr int GUN_EXT_P24_黑暗 = 24;
    static constexpr int GUN_EXT_P25_爆裂火焰 = 25;
    static constexpr int GUN_EXT_P101_减速 = 101;
    static constexpr int GUN_EXT_P102_屠杀 = 102;
    static constexpr int GUN_EXT_P103_精准 = 103;
    static constexpr int GUN_EXT_P104_剧毒 = 104;
    static constexpr int GUN_EXT_P105_雷电 = 105;
    static constexpr int GUN_EXT_P106_寒冷 = 106;
    static constexpr int GUN_EXT_P107_黑暗 = 107;
    static constexpr int GUN_EXT_P108_死亡 = 108;
    static constexpr int GUN_EXT_P109_命运 = 109;
    static constexpr int GUN_EXT_P110_金钱 = 110;
    static constexpr int GUN_EXT_P111_鲜血 = 111;
    static constexpr int GUN_EXT_P112_新手 = 112;
    static constexpr int GUN_EXT_P113_复仇 = 113;

    static constexpr int maxBagSlot = 30;

    /// A gun of kind `modelId` (ModelGun.id) and quality `q` with rolled statistics, random
    /// effects (quality above 0, not a special gun) and its power. None when the kind is unknown.
    static std::shared_ptr<Gun> createGun(int modelId, int q);
    /// Rerolls the gun's extra effects: `quality` draws (one more with a 30 % chance), by the
    /// weight column of the gun's type, never the same effect twice.
    static void setGunWeightEft(Gun& gun);
    /// The value of effect `eft` on a gun of quality `q` (`type` is not used).
    static double randomEftValue(int type, const ModelGunEft& eft, int q);

    /// A piece of equipment of kind `modelId` (ModelEquip.id) and quality `q`. None when unknown.
    static std::shared_ptr<Equip> createEquip(int modelId, int q);
    /// Rerolls the piece's extra effects: `qlt` draws among the effects its body slot admits.
    static void setEquipWeightEft(Equip& equip);
    static double randomEquipEftValue(const ModelEquip& record, const ModelGunEft& eft, int q);
    static void cacuEquipPower(Equip& equip);

    /// A pet of kind `modelId` (ModelPet.id) and quality `q`, at full health. None when unknown.
    static std::shared_ptr<Pet> createPet(int modelId, int q);
    /// Recomputes the pet's current values and power from its rolled base values.
    static void resetPetInfo(Pet& pet);

    /// The power the effects add: value times the effect's weight, summed, integer part.
    static int getExtPower(const std::vector<ExtInfo>& extInfoList);
    /// The power weight of one effect id (0 outside 1..25).
    static int extPowerWeight(int id);
    /// A gun's power; a special gun's fixed effects are rebuilt from its record first.
    static void getCurGunProp(Gun& gun);
};
