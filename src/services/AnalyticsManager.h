#pragma once
#include <string>

/// Builds the analytics event names and sends them. Every event is a bare name; the values that
/// matter are written into it after an underscore, in plain decimal. Reporting never blocks or
/// fails a game action: `log` swallows every error of the service.
class AnalyticsManager {
public:
    /// Sends one event with this name.
    static void log(const std::string& name);
    /// The service's own login event; once at game start, after the orientation is set.
    static void loginEvent();

    /// "levelUp_" + the new level, from the player's level-up.
    static void levelUp(int level);
    /// "relife": the player was revived by any means.
    static void relife();
    /// "petDead": the fighting pet died.
    static void petDead();
    /// "relifePet": a dead pet was revived with a stone of life.
    static void relifePet();
    /// "killBoss_" + boss id, when a boss's drop is prepared.
    static void killBoss(int bossId);
    /// "chellangeDeathCave": the player stepped onto a death-cave entry point.
    static void chellangeDeathCave();
    /// "gotItem_" + item id: one item stack added by the list form of adding items.
    static void gotItem(int id);
    /// "useItem_" + item id: one item stack spent by the list form of spending items.
    static void useItem(int id);
    /// "tradeCoin_" + diamonds spent at the coin trader.
    static void tradeCoin(int diamonds);
    /// "buyShopItem_" + goods record id.
    static void buyShopItem(int goodsId);
    /// "rollGamble": a gamble roll ended and its prize was given.
    static void rollGamble();
    /// "resetTalent": talents were reset for diamonds.
    static void resetTalent();

    /// The three shops whose offers are renewed and bought from.
    enum class Shop { GUN, PET, EQUIP };
    /// "resetGunShopByGem" / "resetGunShopFree" and the pet and equipment ones.
    static void resetShop(Shop shop, bool byGem);
    /// "CoinBuyGun_" / "GemBuyGun_" + model + "_" + quality, and "...Pet_", "...Equip_".
    static void buyFromShop(Shop shop, bool withGems, int model, int quality);
    /// "coinRelife_" / "gemRelife_" + chapter id: a revive bought with coins or diamonds.
    static void boughtRelife(bool withGems, int chapterId);
};

/// Captured log output shown on screen: the text and its call stack.
class logdata {
public:
    std::string output;
    std::string stack;

    static logdata Init(const std::string& o, const std::string& s);
};
