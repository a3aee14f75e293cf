#pragma once
#include <memory>
#include <vector>

// The small records the profile owns. Guns, pets, equipment and item stacks are held through
// shared pointers on purpose: they move between lists (shop offers, bag, worn) and the bags, the
// shops and the fighting pet keep using the same record while the lists change. Each record lists
// its stored fields once, in declaration order, in `fields`; the JSON reader and writer walk it, so
// the keys are exactly the field names, in this order.

/// One extra effect on a gun or a piece of equipment.
struct ExtInfo {
    int id = 0;        // ModelGunEft.id
    double value = 0;  // the effect's strength

    ExtInfo() = default;
    ExtInfo(int id, double value) : id(id), value(value) {}

    template <class R, class V>
    static void fields(R& r, V& v) {
        v.field("id", r.id);
        v.field("value", r.value);
    }
};

/// An effect list. Shared on purpose: a cloned gun or piece of equipment shares its source's list.
using ExtInfoList = std::shared_ptr<std::vector<ExtInfo>>;

/// One stack of items in the bag, or one goods-shop stock entry (`id` the offer, `num` the buys).
struct Item {
    int id = 0;          // ModelItem.id (in `shop`: the goods offer id)
    int num = 0;         // count in the stack (in `shop`: the number of buys)
    int p0 = 0;
    double endure = -1;

    Item() = default;
    Item(int id, int num) : id(id), num(num) {}

    template <class R, class V>
    static void fields(R& r, V& v) {
        v.field("id", r.id);
        v.field("num", r.num);
        v.field("p0", r.p0);
        v.field("endure", r.endure);
    }
};

/// One owned (or offered) gun.
struct Gun {
    int modelId = 0;       // ModelGun.id
    int quality = 0;       // 0 lowest .. 5
    bool isEquip = false;  // carried into fights
    double minAtk = 0;     // rolled at creation
    double maxAtk = 0;
    double shotSpd = 0;    // shots per second
    double hitRate = 0;
    double shotDis = 0;
    double _maxAtk = 0;    // bonuses: set to 0 whenever the power is computed, written by nothing else
    double _shotSpd = 0;
    double _hitRate = 0;
    double _shotDis = 0;
    int power = 10;        // rating from statistics and effects
    int priceCoin = 50;    // price when offered by the gun shop
    int priceGem = 0;
    int level = 1;         // player level needed to use it
    double exp = 0;
    double tcoin = 0;
    ExtInfoList extInfoList = std::make_shared<std::vector<ExtInfo>>();
    // Shown numbers, stored under the keys "__atk", "__hit", "__end".
    int shownAtk = 0;
    int shownHit = 0;
    int shownEnd = 0;

    explicit Gun(int modelId = 0) : modelId(modelId) {}
    /// A shallow copy: the clone shares this gun's effect list.
    std::shared_ptr<Gun> Clone() const { return std::make_shared<Gun>(*this); }

    template <class R, class V>
    static void fields(R& r, V& v) {
        v.field("modelId", r.modelId);
        v.field("quality", r.quality);
        v.field("isEquip", r.isEquip);
        v.field("minAtk", r.minAtk);
        v.field("maxAtk", r.maxAtk);
        v.field("shotSpd", r.shotSpd);
        v.field("hitRate", r.hitRate);
        v.field("shotDis", r.shotDis);
        v.field("_maxAtk", r._maxAtk);
        v.field("_shotSpd", r._shotSpd);
        v.field("_hitRate", r._hitRate);
        v.field("_shotDis", r._shotDis);
        v.field("power", r.power);
        v.field("priceCoin", r.priceCoin);
        v.field("priceGem", r.priceGem);
        v.field("level", r.level);
        v.field("exp", r.exp);
        v.field("tcoin", r.tcoin);
        v.field("extInfoList", r.extInfoList);
        v.field("__atk", r.shownAtk);
        v.field("__hit", r.shownHit);
        v.field("__end", r.shownEnd);
    }
};

/// One owned (or offered) pet.
struct Pet {
    bool dead = false;       // must be revived before it fights again
    bool onPosion = false;   // poisoned now
    int modelId = 0;         // ModelPet.id
    int quality = 0;         // 0 lowest .. 5
    int priceCoin = 60;      // price when offered by the pet shop
    int priceGem = 0;
    double atk_max = 0;      // derived from the base values
    double atk_min = 0;
    double baseMaxAtk = 0;   // rolled at creation
    double baseMinAtk = 0;
    double baseDef = 0;
    double baseSpeed = 0;
    double baseHP = 0;
    double def = 0;          // derived
    double evd = 0;
    double hate = 1.5;       // threat value
    double crit = 0;
    double maxHp = 0;        // derived
    double hp = 0;
    double rec = 0;
    double blood = 0;
    double bloodO = 0;
    double deadTime = 0;     // time stamp of the death; the revive wait counts from it
    double _atk = 0;
    double _def = 0;
    double _maxHp = 0;
    int shownSpd = 0;  // shown by the pet bag, stored as "__spd" etc.; nothing writes them
    int shownAtk = 0;
    int shownDef = 0;
    int shownMaxHp = 0;
    int level = 1;           // player level needed to use it
    double exp = 0;
    double speed = 0;        // derived
    double howlPct = 1;
    bool onFight = false;    // the pet that goes into fights
    int skill1 = 0;          // ModelPetSkill ids
    int skill2 = 0;
    int skill3 = 0;
    int power = 6;           // rating

    explicit Pet(int modelId = 0) : modelId(modelId) {}
    std::shared_ptr<Pet> Clone() const { return std::make_shared<Pet>(*this); }

    template <class R, class V>
    static void fields(R& r, V& v) {
        v.field("dead", r.dead);
        v.field("onPosion", r.onPosion);
        v.field("modelId", r.modelId);
        v.field("quality", r.quality);
        v.field("priceCoin", r.priceCoin);
        v.field("priceGem", r.priceGem);
        v.field("atk_max", r.atk_max);
        v.field("atk_min", r.atk_min);
        v.field("baseMaxAtk", r.baseMaxAtk);
        v.field("baseMinAtk", r.baseMinAtk);
        v.field("baseDef", r.baseDef);
        v.field("baseSpeed", r.baseSpeed);
        v.field("baseHP", r.baseHP);
        v.field("def", r.def);
        v.field("evd", r.evd);
        v.field("hate", r.hate);
        v.field("crit", r.crit);
        v.field("maxHp", r.maxHp);
        v.field("hp", r.hp);
        v.field("rec", r.rec);
        v.field("blood", r.blood);
        v.field("bloodO", r.bloodO);
        v.field("deadTime", r.deadTime);
        v.field("_atk", r._atk);
        v.field("_def", r._def);
        v.field("_maxHp", r._maxHp);
        v.field("__spd", r.shownSpd);
        v.field("__atk", r.shownAtk);
        v.field("__def", r.shownDef);
        v.field("__maxHp", r.shownMaxHp);
        v.field("level", r.level);
        v.field("exp", r.exp);
        v.field("speed", r.speed);
        v.field("howlPct", r.howlPct);
        v.field("onFight", r.onFight);
        v.field("skill1", r.skill1);
        v.field("skill2", r.skill2);
        v.field("skill3", r.skill3);
        v.field("power", r.power);
    }
};

/// One owned (or offered) piece of equipment.
struct Equip {
    int id = 0;            // ModelEquip.id (the body slot is its `div`)
    int qlt = 0;           // quality, 0 lowest .. 5
    int priceCoin = 0;     // price when offered
    int priceGem = 0;
    double crit = 0;       // rolled at creation, summed over the worn pieces
    double def = 0;
    double hp = 0;
    double hit = 0;
    double spd = 0;
    double rec = 0;
    double atk = 0;
    int power = 10;        // rating
    int level = 1;         // player level needed to wear it
    ExtInfoList extInfoList = std::make_shared<std::vector<ExtInfo>>();

    explicit Equip(int id = 0) : id(id) {}
    /// A shallow copy: the clone shares this piece's effect list.
    std::shared_ptr<Equip> Clone() const { return std::make_shared<Equip>(*this); }

    template <class R, class V>
    static void fields(R& r, V& v) {
        v.field("id", r.id);
        v.field("qlt", r.qlt);
        v.field("priceCoin", r.priceCoin);
        v.field("priceGem", r.priceGem);
        v.field("crit", r.crit);
        v.field("def", r.def);
        v.field("hp", r.hp);
        v.field("hit", r.hit);
        v.field("spd", r.spd);
        v.field("rec", r.rec);
        v.field("atk", r.atk);
        v.field("power", r.power);
        v.field("level", r.level);
        v.field("extInfoList", r.extInfoList);
    }
};

/// A talent and its points. A record kind only: the profile keeps talent levels as the plain
/// integers of `ActorInfo::talentList`.
struct Talent {
    int id = 0;
    int point = 0;

    template <class R, class V>
    static void fields(R& r, V& v) {
        v.field("id", r.id);
        v.field("point", r.point);
    }
};
