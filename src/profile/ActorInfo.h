#pragma once
#include <memory>
#include <vector>

#include "profile/ProfileRecords.h"

/// The whole progress of the player: one record, stored as JSON whose keys are the field names in
/// declaration order. Every field travels with the profile, those nothing reads included, so
/// stored profiles keep them.
struct ActorInfo {
    bool ftu = true;                 // first-time user: the first level change goes through the story
    int level = 1;                   // 1 .. MAX_ACTOR_LEVEL
    double exp = 0;                  // experience within the current level
    int maxDarkTombLevel = 1;
    int curDarkTombLevel = 0;        // dark-tomb level last entered
    int acientTombStep = 0;
    int deathTombStep = 0;
    bool crv = true;                 // selects the base coin price of a revive
    int coin = 0;
    int diamond = 0;
    int adct = 0;                    // rewarded videos since the last rest
    int Adly = 0;                    // seconds until the video button may show again
    int gender = 1;                  // the player character's model
    int logDays = 0;
    bool showRT = true;              // set when experience is added; nothing reads it
    bool pb = true;                  // boss music on
    bool firstDC = true;             // the next wooden chest is the first one
    std::vector<int> limitGift;
    double bulletA = 0;              // ammunition, shown as items 101 .. 103
    double bulletB = 0;
    double bulletC = 0;
    int chapterID = 1;               // the chapter step to clear next
    bool showTalent = true;          // the talent panel is offered
    int goodEvalution = 0;
    bool soundOn = true;
    bool hardCore = false;           // manual mode
    bool ado = true;
    bool qh = true;                  // high graphics quality
    double sens = 0.5;               // touch look sensitivity, 0 .. 1
    int day = -1;
    int dgt1 = 0;
    double lrt = 0;
    double lrt_99 = 0;
    int dgt_99 = 0;
    int arenaID = 1;
    bool onLifeComp = false;
    double liftCompStartTime = 0;
    std::shared_ptr<Pet> compPet;    // none is written as null
    std::vector<int> storyList;      // story events already seen
    int maxBossTime = 5;
    int curBossTime = 0;
    int FTstep = 0;
    bool fireModeAuto = true;
    std::vector<std::shared_ptr<Item>> shop;  // goods-shop buy counts by offer
    int treasureMapId = -1;          // dark-tomb level holding a treasure map's treasure
    int treasureMapLv = -1;
    int treasureMapItemId = -1;
    bool use601 = false;             // item 601 has been used
    bool isGoogle = false;           // signed in to the cloud service once
    int tvnum = 0;
    double loadClodTime = -1;
    bool show7day = false;
    std::vector<std::shared_ptr<Item>> itemList;  // the item bag, one stack per id
    int curentGunId = 0;             // index in gunList of the gun in hand
    std::vector<std::shared_ptr<Gun>> gunList;
    bool fight = true;               // the pet may fight
    std::vector<std::shared_ptr<Pet>> petList;
    std::vector<std::shared_ptr<Pet>> shopPetList;
    bool resetShop = false;          // the pet shop renews its offers when next opened
    std::vector<std::shared_ptr<Gun>> shopGunList;
    std::vector<std::shared_ptr<Equip>> shopEquipList;
    bool resetGunShop = false;
    bool resetEquipShop = false;
    std::vector<std::shared_ptr<Equip>> equipOnList;  // worn, at most one per body slot
    std::vector<std::shared_ptr<Equip>> equipList;    // the bag, at most MAX_EQUIP_BAG_SIZE
    double shopFreeTime = 1000;      // seconds of play towards a free shop reset
    double dayTime = 0;              // day cycle, 0 .. 1500 s
    double rainTime = 0;             // rain cycle, 0 .. 600 s
    std::vector<int> talentList;     // talent level by talent index

    template <class R, class V>
    static void fields(R& r, V& v) {
        v.field("ftu", r.ftu);
        v.field("level", r.level);
        v.field("exp", r.exp);
        v.field("maxDarkTombLevel", r.maxDarkTombLevel);
        v.field("curDarkTombLevel", r.curDarkTombLevel);
        v.field("acientTombStep", r.acientTombStep);
        v.field("deathTombStep", r.deathTombStep);
        v.field("crv", r.crv);
        v.field("coin", r.coin);
        v.field("diamond", r.diamond);
        v.field("adct", r.adct);
        v.field("Adly", r.Adly);
        v.field("gender", r.gender);
        v.field("logDays", r.logDays);
        v.field("showRT", r.showRT);
        v.field("pb", r.pb);
        v.field("firstDC", r.firstDC);
        v.field("limitGift", r.limitGift);
        v.field("bulletA", r.bulletA);
        v.field("bulletB", r.bulletB);
        v.field("bulletC", r.bulletC);
        v.field("chapterID", r.chapterID);
        v.field("showTalent", r.showTalent);
        v.field("goodEvalution", r.goodEvalution);
        v.field("soundOn", r.soundOn);
        v.field("hardCore", r.hardCore);
        v.field("ado", r.ado);
        v.field("qh", r.qh);
        v.field("sens", r.sens);
        v.field("day", r.day);
        v.field("dgt1", r.dgt1);
        v.field("lrt", r.lrt);
        v.field("lrt_99", r.lrt_99);
        v.field("dgt_99", r.dgt_99);
        v.field("arenaID", r.arenaID);
        v.field("onLifeComp", r.onLifeComp);
        v.field("liftCompStartTime", r.liftCompStartTime);
        v.field("compPet", r.compPet);
        v.field("storyList", r.storyList);
        v.field("maxBossTime", r.maxBossTime);
        v.field("curBossTime", r.curBossTime);
        v.field("FTstep", r.FTstep);
        v.field("fireModeAuto", r.fireModeAuto);
        v.field("shop", r.shop);
        v.field("treasureMapId", r.treasureMapId);
        v.field("treasureMapLv", r.treasureMapLv);
        v.field("treasureMapItemId", r.treasureMapItemId);
        v.field("use601", r.use601);
        v.field("isGoogle", r.isGoogle);
        v.field("tvnum", r.tvnum);
        v.field("loadClodTime", r.loadClodTime);
        v.field("show7day", r.show7day);
        v.field("itemList", r.itemList);
        v.field("curentGunId", r.curentGunId);
        v.field("gunList", r.gunList);
        v.field("fight", r.fight);
        v.field("petList", r.petList);
        v.field("shopPetList", r.shopPetList);
        v.field("resetShop", r.resetShop);
        v.field("shopGunList", r.shopGunList);
        v.field("shopEquipList", r.shopEquipList);
        v.field("resetGunShop", r.resetGunShop);
        v.field("resetEquipShop", r.resetEquipShop);
        v.field("equipOnList", r.equipOnList);
        v.field("equipList", r.equipList);
        v.field("shopFreeTime", r.shopFreeTime);
        v.field("dayTime", r.dayTime);
        v.field("rainTime", r.rainTime);
        v.field("talentList", r.talentList);
    }
};

/// The cloud copy's wrapper: one field, the profile (none is written as null).
struct SaveGame {
    std::shared_ptr<ActorInfo> actorInfo;

    template <class R, class V>
    static void fields(R& r, V& v) {
        v.field("actorInfo", r.actorInfo);
    }
};
