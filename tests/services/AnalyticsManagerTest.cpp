/*
 * Checks the names of the game's analytics events and what the local service does with them.
 * AnalyticsManager turns each call into a name and passes it to the service, which keeps a list
 * that sent() reads back and, once a home folder is open, also writes a file. The service and the
 * log are shared by the whole program, so the fixture clears the sent list and the failure switch
 * before each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "services/AnalyticsManager.h"

namespace {

class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::setQuiet(true);
        // Captured lines are what sawLine searches, so a test that looks for a message depends on
        // this.
        platform::Log::startCapture();
        platform::localAnalytics().clearSent();
        platform::localAnalytics().failing = false;
    }
    void TearDown() override {
        // Repeated here so that a test that made the service fail does not leave it failing for
        // tests outside this fixture.
        platform::localAnalytics().failing = false;
        platform::Preferences::close();
        platform::Log::stopCapture();
        platform::Log::clearCapture();
    }
    const std::vector<std::string>& sent() const { return platform::localAnalytics().sent(); }
};

TEST_F(Analytics, EventNamesCarryTheirValueAfterAnUnderscore) {
    AnalyticsManager::levelUp(12);
    AnalyticsManager::killBoss(3);
    AnalyticsManager::gotItem(905);
    AnalyticsManager::useItem(111);
    AnalyticsManager::tradeCoin(50);
    AnalyticsManager::buyShopItem(7);
    AnalyticsManager::relife();
    AnalyticsManager::petDead();
    AnalyticsManager::relifePet();
    AnalyticsManager::chellangeDeathCave();
    // The flag picks the currency and the shop the middle of the name, then both numbers follow:
    // PET, true, 5, 2 gives GemBuyPet_5_2. For a reset the flag chooses between ByGem and Free.
    AnalyticsManager::buyFromShop(AnalyticsManager::Shop::PET, true, 5, 2);
    AnalyticsManager::buyFromShop(AnalyticsManager::Shop::GUN, false, 101, 0);
    AnalyticsManager::buyFromShop(AnalyticsManager::Shop::EQUIP, true, 12, 4);
    AnalyticsManager::resetShop(AnalyticsManager::Shop::EQUIP, true);
    AnalyticsManager::resetShop(AnalyticsManager::Shop::GUN, false);
    AnalyticsManager::boughtRelife(false, 3);
    AnalyticsManager::boughtRelife(true, 1);
    AnalyticsManager::rollGamble();
    AnalyticsManager::resetTalent();
    // The whole list is compared, so order, count and the exact spelling of the names all matter.
    EXPECT_EQ(sent(), (std::vector<std::string>{"levelUp_12", "killBoss_3", "gotItem_905", "useItem_111", "tradeCoin_50",
                                                "buyShopItem_7", "relife", "petDead", "relifePet",
                                                "chellangeDeathCave", "GemBuyPet_5_2", "CoinBuyGun_101_0",
                                                "GemBuyEquip_12_4", "resetEquipShopByGem", "resetGunShopFree",
                                                "coinRelife_3", "gemRelife_1", "rollGamble", "resetTalent"}));
}

TEST_F(Analytics, TheLoginEventIsTheServicesOwn) {
    AnalyticsManager::loginEvent();
    EXPECT_EQ(sent(), std::vector<std::string>{platform::localAnalytics().loginEventName()});
}

TEST_F(Analytics, AFailingServiceNeverStopsTheGame) {
    platform::localAnalytics().failing = true;
    EXPECT_NO_THROW(AnalyticsManager::log("relife"));
    EXPECT_NO_THROW(AnalyticsManager::loginEvent());
    // An event that fails is not listed as sent; the log line below is its only trace here.
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(platform::Log::sawLine("analytics: relife not sent"));
}

TEST_F(Analytics, TheLocalServiceAppendsOneLinePerEventToTheHomeFolder) {
    testing_support::TempDir home;
    std::string error;
    // The service has a folder to write to only after this, so it must come before the first
    // event.
    ASSERT_TRUE(platform::Preferences::open(home.path(), &error)) << error;
    AnalyticsManager::gotItem(1);
    AnalyticsManager::log("goJungle");
    std::ifstream in(home.file("analytics.jsonl"));
    std::vector<nlohmann::json> lines;
    // Each line is parsed on its own, so an event that spans two lines would make parse throw and
    // fail the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "gotItem_1");
    EXPECT_EQ(lines[1]["name"], "goJungle");
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_GT(lines[0]["time"].get<double>(), 1.6e9) << "seconds since the epoch";
}

TEST(LogData, InitKeepsBothTexts) {
    const logdata d = logdata::Init("out", "at main");
    EXPECT_EQ(d.output, "out");
    EXPECT_EQ(d.stack, "at main");
    EXPECT_EQ(logdata().output, "");
}

} // namespace
