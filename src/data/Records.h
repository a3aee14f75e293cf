#pragma once
#include <string>

#include "data/IDataRow.h"

// The 24 designer record kinds, one per table. Every field is named exactly like its column and
// listed in column order; `fields` hands each to the row reader under that name.

/// Table "gun". One gun kind; a profile gun's `modelId` is its `id`.
class ModelGun : public DataRow<ModelGun> {
public:
    int id = 0;
    int modelId = 0;
    std::string name;
    int canSell = 0;
    int type = 0;                 // gun class 1, 2 or 3
    int hand = 0;                 // arm rig: 1 one-handed, 2 rifle, else shotgun
    std::string description;      // replaced at load by text id + 9000, or ""
    int isSuper = 0;              // 1: fixed effects from `eft`, no random ones
    int level = 0;
    float minAtk = 0;
    float maxAtk = 0;
    float hit = 0;
    float shotDist = 0;
    float shotSpd = 0;            // shots per second
    float dam = 0;
    float stdDam = 0;
    float endure = 0;
    float price = 0;
    float bornx = 0;
    float borny = 0;
    float bornz = 0;
    int upItemId = 0;
    int upItemNum = 0;
    float bullet = 0;
    std::string eft;              // "id:value#id:value" fixed effects of a special gun
    int hideArm = 0;
    float costEndure = 0;
    float grows = 0;
    float dmgPct = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("modelId", modelId);
        f.field("name", name);
        f.field("canSell", canSell);
        f.field("type", type);
        f.field("hand", hand);
        f.field("description", description);
        f.field("isSuper", isSuper);
        f.field("level", level);
        f.field("minAtk", minAtk);
        f.field("maxAtk", maxAtk);
        f.field("hit", hit);
        f.field("shotDist", shotDist);
        f.field("shotSpd", shotSpd);
        f.field("dam", dam);
        f.field("stdDam", stdDam);
        f.field("endure", endure);
        f.field("price", price);
        f.field("bornx", bornx);
        f.field("borny", borny);
        f.field("bornz", bornz);
        f.field("upItemId", upItemId);
        f.field("upItemNum", upItemNum);
        f.field("bullet", bullet);
        f.field("eft", eft);
        f.field("hideArm", hideArm);
        f.field("costEndure", costEndure);
        f.field("grows", grows);
        f.field("dmgPct", dmgPct);
    }
};

/// Table "level". One player level: the experience needed to leave it and the base health at it.
class ModelLevel : public DataRow<ModelLevel> {
public:
    int id = 0;
    int exp = 0;
    int hp = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("exp", exp);
        f.field("hp", hp);
    }
};

/// Table "enemy". One enemy kind (bosses included).
class ModelEnemy : public DataRow<ModelEnemy> {
public:
    int id = 0;
    std::string name;             // replaced at load by text id + 7000 when that is not empty
    int model = 0;
    int type = 0;
    std::string description;
    int div = 0;                  // creature kind: sounds and who answers its cry
    float cryRange = 0;
    int level = 0;                // a boss: the level number of its fight
    int posionAtk = 0;
    int posionRate = 0;           // percent
    float dentisy = 0;            // multiplier of the enemy count on a map
    float hp = 0;
    float atk = 0;
    int atkMode = 0;              // 1: ranged spitter, else melee
    float def = 0;
    float evd = 0;
    float atkDist = 0;
    float walkSpeed = 0;
    float runSpeed = 0;
    float scope = 0;
    float money = 0;
    float moneyDrop = 0;
    float exp = 0;
    int first = 0;
    int fq = 0;
    int chestLevel = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("model", model);
        f.field("type", type);
        f.field("description", description);
        f.field("div", div);
        f.field("cryRange", cryRange);
        f.field("level", level);
        f.field("posionAtk", posionAtk);
        f.field("posionRate", posionRate);
        f.field("dentisy", dentisy);
        f.field("hp", hp);
        f.field("atk", atk);
        f.field("atkMode", atkMode);
        f.field("def", def);
        f.field("evd", evd);
        f.field("atkDist", atkDist);
        f.field("walkSpeed", walkSpeed);
        f.field("runSpeed", runSpeed);
        f.field("scope", scope);
        f.field("money", money);
        f.field("moneyDrop", moneyDrop);
        f.field("exp", exp);
        f.field("first", first);
        f.field("fq", fq);
        f.field("chestLevel", chestLevel);
    }
};

/// Table "gunEft". One kind of random extra effect for guns and equipment.
class ModelGunEft : public DataRow<ModelGunEft> {
public:
    int id = 0;
    std::string name;
    std::string des;
    int c1 = 0;
    int c2 = 0;
    int c3 = 0;
    int c4 = 0;
    int c5 = 0;
    int c6 = 0;
    int c7 = 0;
    int quality = 0;              // lowest item quality that may get it
    int weightA = 0;              // gun class 1 and equipment
    int weightB = 0;              // gun class 2
    int weightC = 0;              // gun class 3
    int min = 0;
    float max1 = 0;
    float max2 = 0;
    float max3 = 0;
    float max4 = 0;
    float delay = 0;
    int icon = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("des", des);
        f.field("c1", c1);
        f.field("c2", c2);
        f.field("c3", c3);
        f.field("c4", c4);
        f.field("c5", c5);
        f.field("c6", c6);
        f.field("c7", c7);
        f.field("quality", quality);
        f.field("weightA", weightA);
        f.field("weightB", weightB);
        f.field("weightC", weightC);
        f.field("min", min);
        f.field("max1", max1);
        f.field("max2", max2);
        f.field("max3", max3);
        f.field("max4", max4);
        f.field("delay", delay);
        f.field("icon", icon);
    }
};

/// Table "gunLevel". Loaded and kept; nothing in the game reads it yet.
class ModelGunLevel : public DataRow<ModelGunLevel> {
public:
    int id = 0;
    int exp = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("exp", exp);
    }
};

/// Table "achievement". Loaded and kept; nothing in the game reads it yet.
class ModelAchievement : public DataRow<ModelAchievement> {
public:
    int id = 0;
    int condition = 0;
    int obj = 0;
    int time = 0;
    int rewardType = 0;
    int rewardID = 0;
    int rewardValue = 0;
    int quality = 0;
    int rec = 0;
    std::string desc;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("condition", condition);
        f.field("obj", obj);
        f.field("time", time);
        f.field("rewardType", rewardType);
        f.field("rewardID", rewardID);
        f.field("rewardValue", rewardValue);
        f.field("quality", quality);
        f.field("rec", rec);
        f.field("desc", desc);
    }
};

/// Table "pet". One pet kind; a profile pet's `modelId` is its `id`.
class ModelPet : public DataRow<ModelPet> {
public:
    int id = 0;
    std::string name;             // replaced at load by text id + 4000 when that is not empty
    std::string skills;           // comma-separated pet skill ids
    int Sell = 0;
    int sort = 0;
    int modelID = 0;              // "Prefabs/Scenes/Pet/" + modelID
    int lifeNum = 0;
    int canSell = 0;
    std::string title;
    int type = 0;
    int level = 0;
    std::string glass;
    float hp = 0;
    float atk_min = 0;
    float atk_max = 0;
    float def = 0;
    int posionAtk = 0;
    int posionRate = 0;
    int atkMode = 0;              // 1: spits (ranged), else bites
    float crit = 0;
    float hate = 0;
    float atkDist = 0;
    float walkSpeed = 0;
    float runSpeed = 0;
    int sk1 = 0;
    int sk2 = 0;
    int sk3 = 0;
    int skill1LV = 0;
    int skill2LV = 0;
    int skill3LV = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("skills", skills);
        f.field("Sell", Sell);
        f.field("sort", sort);
        f.field("modelID", modelID);
        f.field("lifeNum", lifeNum);
        f.field("canSell", canSell);
        f.field("title", title);
        f.field("type", type);
        f.field("level", level);
        f.field("glass", glass);
        f.field("hp", hp);
        f.field("atk_min", atk_min);
        f.field("atk_max", atk_max);
        f.field("def", def);
        f.field("posionAtk", posionAtk);
        f.field("posionRate", posionRate);
        f.field("atkMode", atkMode);
        f.field("crit", crit);
        f.field("hate", hate);
        f.field("atkDist", atkDist);
        f.field("walkSpeed", walkSpeed);
        f.field("runSpeed", runSpeed);
        f.field("sk1", sk1);
        f.field("sk2", sk2);
        f.field("sk3", sk3);
        f.field("skill1LV", skill1LV);
        f.field("skill2LV", skill2LV);
        f.field("skill3LV", skill3LV);
    }
};

/// Table "petSkill". One pet skill.
class ModelPetSkill : public DataRow<ModelPetSkill> {
public:
    int id = 0;
    std::string name;             // replaced at load by text id + 4200 when that is not empty
    std::string d;
    std::string desc;             // replaced at load by text id + 4300 when that is not empty

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("d", d);
        f.field("desc", desc);
    }
};

/// Table "talentTree". Loaded and kept; nothing in the game reads it yet.
class ModelTalentTree : public DataRow<ModelTalentTree> {
public:
    int id = 0;
    int g1 = 0;
    int g2 = 0;
    int g3 = 0;
    int g4 = 0;
    int g5 = 0;
    int p1 = 0;
    int p2 = 0;
    int p3 = 0;
    int p4 = 0;
    int p5 = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("g1", g1);
        f.field("g2", g2);
        f.field("g3", g3);
        f.field("g4", g4);
        f.field("g5", g5);
        f.field("p1", p1);
        f.field("p2", p2);
        f.field("p3", p3);
        f.field("p4", p4);
        f.field("p5", p5);
    }
};

/// Table "talent". Loaded and kept; nothing in the game reads it yet.
class ModelTalent : public DataRow<ModelTalent> {
public:
    int id = 0;
    std::string name;
    int type = 0;
    std::string father;
    std::string desc;
    int max = 0;
    std::string dd;
    int levelAdd = 0;
    int needPoint = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("type", type);
        f.field("father", father);
        f.field("desc", desc);
        f.field("max", max);
        f.field("dd", dd);
        f.field("levelAdd", levelAdd);
        f.field("needPoint", needPoint);
    }
};

/// Table "item". One item kind; a profile item's `id` is its `id` (1 diamonds, 2 experience, 3 coins).
class ModelItem : public DataRow<ModelItem> {
public:
    int id = 0;
    std::string name;             // replaced at load by text id + 5000 when that is not empty
    int prefeb = 0;
    int type = 0;                 // item class; class 6 changes the player's statistics
    int subType = 0;
    int level = 0;
    int p0 = 0;
    int pile = 0;                 // largest stack
    int useAble = 0;
    int price = 0;                // sale price; 0 or below: cannot be sold
    std::string desc;             // replaced at load by text id + 6000 when that is not empty
    std::string desc1;
    int icon = 0;
    int quality = 0;              // 0 lowest .. 5

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("prefeb", prefeb);
        f.field("type", type);
        f.field("subType", subType);
        f.field("level", level);
        f.field("p0", p0);
        f.field("pile", pile);
        f.field("useAble", useAble);
        f.field("price", price);
        f.field("desc", desc);
        f.field("desc1", desc1);
        f.field("icon", icon);
        f.field("quality", quality);
    }
};

/// Table "skill". Loaded and kept; nothing in the game reads it yet.
class ModelSkill : public DataRow<ModelSkill> {
public:
    int id = 0;
    std::string name;
    std::string d;
    std::string desc;
    float eft = 0;
    int maxRank = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("d", d);
        f.field("desc", desc);
        f.field("eft", eft);
        f.field("maxRank", maxRank);
    }
};

/// Table "goods". One offer of the goods shop.
class ModelGoods : public DataRow<ModelGoods> {
public:
    int id = 0;
    int itemId = 0;
    int div = 0;
    int count = 0;
    int maxTimes = 0;
    int value = 0;
    int moneyType = 0;            // 0 coins, 1 diamonds, 2 items of id 2, 3 items of id 4
    std::string desc;
    float inc = 0;                // price growth; 0: fixed price
    int rec = 0;                  // above 0: not shown
    int freeTime = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("itemId", itemId);
        f.field("div", div);
        f.field("count", count);
        f.field("maxTimes", maxTimes);
        f.field("value", value);
        f.field("moneyType", moneyType);
        f.field("desc", desc);
        f.field("inc", inc);
        f.field("rec", rec);
        f.field("freeTime", freeTime);
    }
};

/// Table "arena". Loaded and kept; nothing in the game reads it yet.
class ModelArena : public DataRow<ModelArena> {
public:
    int id = 0;
    int rewardType = 0;
    int rewardID = 0;
    int rewardNum = 0;
    int level = 0;
    int enemyNum = 0;
    int boss = 0;
    int petNum = 0;
    int price = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("rewardType", rewardType);
        f.field("rewardID", rewardID);
        f.field("rewardNum", rewardNum);
        f.field("level", level);
        f.field("enemyNum", enemyNum);
        f.field("boss", boss);
        f.field("petNum", petNum);
        f.field("price", price);
    }
};

/// Table "local". One localised text in nine languages; `en` is the fallback of the others.
class ModelLocal : public DataRow<ModelLocal> {
public:
    int id = 0;
    std::string zh;
    std::string en;
    std::string zh_ft;
    std::string ja;
    std::string ru;
    std::string sp;
    std::string pt;
    std::string de;
    std::string fr;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("zh", zh);
        f.field("en", en);
        f.field("zh_ft", zh_ft);
        f.field("ja", ja);
        f.field("ru", ru);
        f.field("sp", sp);
        f.field("pt", pt);
        f.field("de", de);
        f.field("fr", fr);
    }
};

/// Table "treasure". Loaded and kept; nothing in the game reads it yet.
class ModelTreasure : public DataRow<ModelTreasure> {
public:
    int id = 0;
    std::string desc;
    int watch = 0;
    int coin = 0;
    int exp = 0;
    int atk = 0;
    int atkPct = 0;
    int def = 0;
    int hit = 0;
    int cureCD = 0;
    int cureEft = 0;
    int black = 0;
    int unlock = 0;
    int beast = 0;
    int cold = 0;
    int lighting = 0;
    int blastFire = 0;
    int identify = 0;
    int fire = 0;
    int snake = 0;
    int saving = 0;
    int speed = 0;
    int blood = 0;
    int endure = 0;
    int rank = 0;
    int weight = 0;
    int qlt = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("desc", desc);
        f.field("watch", watch);
        f.field("coin", coin);
        f.field("exp", exp);
        f.field("atk", atk);
        f.field("atkPct", atkPct);
        f.field("def", def);
        f.field("hit", hit);
        f.field("cureCD", cureCD);
        f.field("cureEft", cureEft);
        f.field("black", black);
        f.field("unlock", unlock);
        f.field("beast", beast);
        f.field("cold", cold);
        f.field("lighting", lighting);
        f.field("blastFire", blastFire);
        f.field("identify", identify);
        f.field("fire", fire);
        f.field("snake", snake);
        f.field("saving", saving);
        f.field("speed", speed);
        f.field("blood", blood);
        f.field("endure", endure);
        f.field("rank", rank);
        f.field("weight", weight);
        f.field("qlt", qlt);
    }
};

/// Table "trade". Loaded and kept; nothing in the game reads it yet.
class ModelTrade : public DataRow<ModelTrade> {
public:
    int id = 0;
    std::string items;
    int rewardType = 0;
    int reward = 0;
    int num = 0;
    int daily = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("items", items);
        f.field("rewardType", rewardType);
        f.field("reward", reward);
        f.field("num", num);
        f.field("daily", daily);
    }
};

/// Table "tower". Loaded and kept; nothing in the game reads it yet.
class ModelTower : public DataRow<ModelTower> {
public:
    int id = 0;
    int level = 0;
    int rewardNum = 0;
    int detsity = 0;
    int boshu = 0;
    int delay = 0;
    int boss = 0;
    int monster0 = 0;
    int monster1 = 0;
    int monster2 = 0;
    int t1 = 0;
    int t2 = 0;
    int t3 = 0;
    int t4 = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("level", level);
        f.field("rewardNum", rewardNum);
        f.field("detsity", detsity);
        f.field("boshu", boshu);
        f.field("delay", delay);
        f.field("boss", boss);
        f.field("monster0", monster0);
        f.field("monster1", monster1);
        f.field("monster2", monster2);
        f.field("t1", t1);
        f.field("t2", t2);
        f.field("t3", t3);
        f.field("t4", t4);
    }
};

/// Table "chapter". One step of a chapter (a tomb level); `name` is a text id.
class ModelChapter : public DataRow<ModelChapter> {
public:
    int id = 0;
    int cid = 0;
    int step = 0;
    int name = 0;                 // text id of the step's name
    int deep = 0;
    int black = 0;
    int level = 0;
    std::string DESC;
    int boss = 0;
    int drop1 = 0;
    int drop2 = 0;
    int drop3 = 0;
    int drop4 = 0;
    int drop5 = 0;
    int drop6 = 0;
    int drop7 = 0;
    float hardp = 0;              // multiplier of enemy health, attack and defence
    float hardP1 = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("cid", cid);
        f.field("step", step);
        f.field("name", name);
        f.field("deep", deep);
        f.field("black", black);
        f.field("level", level);
        f.field("DESC", DESC);
        f.field("boss", boss);
        f.field("drop1", drop1);
        f.field("drop2", drop2);
        f.field("drop3", drop3);
        f.field("drop4", drop4);
        f.field("drop5", drop5);
        f.field("drop6", drop6);
        f.field("drop7", drop7);
        f.field("hardp", hardp);
        f.field("hardP1", hardP1);
    }
};

/// Table "equip". One equipment kind; `div` is the body slot 1 to 7.
class ModelEquip : public DataRow<ModelEquip> {
public:
    int id = 0;
    std::string name;             // replaced at load by text id + 11000, or ""
    int price = 0;
    int rank = 0;
    int level = 0;
    int div = 0;                  // body slot 1 to 7
    int atk = 0;
    int def = 0;
    int hit = 0;
    int hp = 0;
    int speed = 0;
    int rec = 0;
    int crit = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("price", price);
        f.field("rank", rank);
        f.field("level", level);
        f.field("div", div);
        f.field("atk", atk);
        f.field("def", def);
        f.field("hit", hit);
        f.field("hp", hp);
        f.field("speed", speed);
        f.field("rec", rec);
        f.field("crit", crit);
    }
};

/// Table "gunShop". One entry of the gun (div 1), pet (2) or equipment (3) shop.
class ModelGunShop : public DataRow<ModelGunShop> {
public:
    int id = 0;
    int itemId = 0;
    int chapterMin = 0;
    int chapterMax = 0;
    int div = 0;                  // 1 gun shop, 2 pet shop, 3 equipment shop
    int coin = 0;
    int diamond = 0;
    int level = 0;
    float param = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("itemId", itemId);
        f.field("chapterMin", chapterMin);
        f.field("chapterMax", chapterMax);
        f.field("div", div);
        f.field("coin", coin);
        f.field("diamond", diamond);
        f.field("level", level);
        f.field("param", param);
    }
};

/// Table "sound". One sound's volume; `id` is the sound number + 1.
class ModelSound : public DataRow<ModelSound> {
public:
    int id = 0;
    std::string name;
    float skills = 0;             // volume

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("skills", skills);
    }
};

/// Table "point". One talent and its values at talent levels 1 to 10.
class ModelPoint : public DataRow<ModelPoint> {
public:
    int id = 0;
    std::string name;             // replaced at load by text id + 8000 when that is not empty
    std::string desc;             // replaced at load by text id + 8100 when that is not empty
    int max = 0;
    int p1 = 0;
    int p2 = 0;
    int p3 = 0;
    int p4 = 0;
    int p5 = 0;
    int p6 = 0;
    int p7 = 0;
    int p8 = 0;
    int p9 = 0;
    int p10 = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("desc", desc);
        f.field("max", max);
        f.field("p1", p1);
        f.field("p2", p2);
        f.field("p3", p3);
        f.field("p4", p4);
        f.field("p5", p5);
        f.field("p6", p6);
        f.field("p7", p7);
        f.field("p8", p8);
        f.field("p9", p9);
        f.field("p10", p10);
    }
};

/// Table "gamele". One slot of the gamble wheel; `type` is the prize's item id.
class ModelGamele : public DataRow<ModelGamele> {
public:
    int id = 0;
    std::string name;
    std::string des;
    int type = 0;                 // prize item id, also its icon
    int num = 0;
    int chance = 0;
    int test = 0;                 // chance in percent shown on the slot
    int color = 0;

    void fields(RowFields& f) {
        f.field("id", id);
        f.field("name", name);
        f.field("des", des);
        f.field("type", type);
        f.field("num", num);
        f.field("chance", chance);
        f.field("test", test);
        f.field("color", color);
    }
};
