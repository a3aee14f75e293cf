/*
 * Turns game happenings into event names and hands them to the platform's analytics service. The
 * event methods only build a string and pass through `log`, the one place that sends. The login
 * event takes its name from the service first and then goes the same way. Nothing is stored
 * between calls.
 */
#include "services/AnalyticsManager.h"

#include <exception>

#include "platform/Analytics.h"
#include "platform/Log.h"

void AnalyticsManager::log(const std::string& name) {
    try {
        platform::Analytics::instance().logEvent(name);
    } catch (const std::exception& e) {
        // The service's trouble is its own: the game action that reports goes on.
        platform::Log::warn("analytics: " + name + " not sent (" + e.what() + ")");
    } catch (...) {
        // Catches what is thrown without being a standard exception, so there is no text to add.
        platform::Log::warn("analytics: " + name + " not sent");
    }
}

void AnalyticsManager::loginEvent() {
    try {
        // Asking for the name happens before `log` is entered, so its handlers would not catch a
        // failure here; this method needs its own.
        log(platform::Analytics::instance().loginEventName());
    } catch (...) {
        platform::Log::warn("analytics: login event not sent");
    }
}

void AnalyticsManager::levelUp(int level) { log("levelUp_" + std::to_string(level)); }
void AnalyticsManager::relife() { log("relife"); }
void AnalyticsManager::petDead() { log("petDead"); }
void AnalyticsManager::relifePet() { log("relifePet"); }
void AnalyticsManager::killBoss(int bossId) { log("killBoss_" + std::to_string(bossId)); }
void AnalyticsManager::chellangeDeathCave() { log("chellangeDeathCave"); }
void AnalyticsManager::gotItem(int id) { log("gotItem_" + std::to_string(id)); }
void AnalyticsManager::useItem(int id) { log("useItem_" + std::to_string(id)); }
void AnalyticsManager::tradeCoin(int diamonds) { log("tradeCoin_" + std::to_string(diamonds)); }
void AnalyticsManager::buyShopItem(int goodsId) { log("buyShopItem_" + std::to_string(goodsId)); }
void AnalyticsManager::rollGamble() { log("rollGamble"); }
void AnalyticsManager::resetTalent() { log("resetTalent"); }

namespace {

const char* shopWord(AnalyticsManager::Shop shop) {
    switch (shop) {
        case AnalyticsManager::Shop::GUN: return "Gun";
        case AnalyticsManager::Shop::PET: return "Pet";
        case AnalyticsManager::Shop::EQUIP: return "Equip";
    }
    // Reached only by a value outside the three enumerators; the event name then simply lacks the
    // shop word.
    return "";
}

} // namespace

void AnalyticsManager::resetShop(Shop shop, bool byGem) {
    // The first piece must be a `std::string`, since two plain literals cannot be joined with +.
    log(std::string("reset") + shopWord(shop) + (byGem ? "ShopByGem" : "ShopFree"));
}

void AnalyticsManager::buyFromShop(Shop shop, bool withGems, int model, int quality) {
    // Gems, GUN, model 12 and quality 3 give "GemBuyGun_12_3".
    log(std::string(withGems ? "GemBuy" : "CoinBuy") + shopWord(shop) + "_" + std::to_string(model) + "_" +
        std::to_string(quality));
}

void AnalyticsManager::boughtRelife(bool withGems, int chapterId) {
    log(std::string(withGems ? "gemRelife_" : "coinRelife_") + std::to_string(chapterId));
}

logdata logdata::Init(const std::string& o, const std::string& s) {
    logdata d;
    d.output = o;
    d.stack = s;
    return d;
}
