#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "core/SharedState.h"
#include "data/DataTableManager.h"
#include "platform/Analytics.h"
#include "platform/CloudGames.h"
#include "platform/Engine.h"
#include "platform/FileOps.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "profile/StoreManager.h"
#include "profile/ProfileNotices.h"

namespace profile_fixture {

/// What the store sent to the screen through its notice ports: the last tip (red ones in their
/// colour tag, as the popup layer shows them), the reward banners in order, the exit panel, the lasting notice.
struct SentNotices {
    enum Mode { ITEM = 1, PET, GUN, DIAMOND, BULLET, COIN, EQUIP, EXP };
    struct Banner {
        int mode = 0;
        int id = 0;
        int num = 0;
    };
    std::string lastTip;
    std::vector<Banner> banners;
    bool exitShown = false;
    std::string lasting;

    void listen() {
        ProfileNotices& n = ProfileNotices::get();
        n.tip = [this](const std::string& msg) { lastTip = msg; };
        n.redTip = [this](const std::string& msg) { lastTip = DEF::getRedText(msg); };
        n.redTipTop = n.redTip;
        n.showExit = [this] { exitShown = true; };
        n.lasting = [this](const std::string& msg) { lasting = msg; };
        n.banner.coin = [this](int k) { banners.push_back({COIN, 0, k}); };
        n.banner.diamond = [this](int k) { banners.push_back({DIAMOND, 0, k}); };
        n.banner.exp = [this](int k) { banners.push_back({EXP, 0, k}); };
        n.banner.item = [this](const Item& item) { banners.push_back({ITEM, item.id, item.num}); };
        n.banner.gun = [this](const Gun& gun) { banners.push_back({GUN, gun.modelId, gun.quality}); };
        n.banner.pet = [this](const Pet& pet) { banners.push_back({PET, pet.modelId, pet.quality}); };
        n.banner.equip = [this](const Equip& equip) { banners.push_back({EQUIP, equip.id, equip.qlt}); };
    }
};

using Row = std::map<std::string, std::string>;

/// A table of record kind T holding `rows`: every column the kind reads is in the name row, in
/// field order; a cell not given is "0".
template <class T>
DataTable<T> table(const std::string& name, const std::vector<Row>& rows) {
    const std::vector<std::string> noHead;
    RowFields resolver(noHead);
    T probe;
    probe.fields(resolver);
    const std::vector<std::string>& columns = resolver.missingColumns();
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) text += (i ? "\t" : "") + columns[i];
    text += "\nint\nkey\n";
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            auto cell = row.find(columns[i]);
            text += (i ? "\t" : "") + (cell == row.end() ? std::string("0") : cell->second);
        }
        text += "\n";
    }
    std::vector<std::string> errors;
    DataTable<T> out = DataTableManager::parseTable<T>(name, text, errors);
    EXPECT_TRUE(errors.empty()) << name << ": " << (errors.empty() ? "" : errors.front());
    return out;
}

/// Small tables with the kinds the profile names: guns 101 (type 1), 201 (type 2), 301 (type 3)
/// and the special gun 901; effects of qualities 0 to 4; pet 2; the currency items, stones,
/// materials and a statistics item; 40 levels of 100 experience each; two pieces of equipment;
/// the texts of the tips.
inline void loadTables() {
    DataTableManager::clear();
    DataTableManager::gunTable = table<ModelGun>("gun", {
        {{"id", "101"}, {"name", "Pistol"}, {"type", "1"}, {"level", "1"}, {"minAtk", "8"}, {"maxAtk", "14"},
         {"hit", "0.9"}, {"shotDist", "9"}, {"shotSpd", "2"}},
        {{"id", "201"}, {"name", "Rifle"}, {"type", "2"}, {"level", "3"}, {"minAtk", "8"}, {"maxAtk", "14"},
         {"hit", "0.9"}, {"shotDist", "9"}, {"shotSpd", "2"}},
        {{"id", "301"}, {"name", "Shotgun"}, {"type", "3"}, {"level", "5"}, {"minAtk", "8"}, {"maxAtk", "14"},
         {"hit", "0.9"}, {"shotDist", "9"}, {"shotSpd", "2"}},
        {{"id", "901"}, {"name", "Relic"}, {"type", "1"}, {"isSuper", "1"}, {"level", "10"}, {"minAtk", "20"},
         {"maxAtk", "30"}, {"hit", "1"}, {"shotDist", "10"}, {"shotSpd", "3"}, {"eft", "104:20#101:3"}},
    });
    // Values are fixed per effect (min = max) so a test can tell a doubled value from a plain one.
    DataTableManager::guneftTable = table<ModelGunEft>("gunEft", {
        {{"id", "4"}, {"quality", "0"}, {"weightA", "10"}, {"weightB", "10"}, {"weightC", "10"}, {"c1", "1"},
         {"min", "2"}, {"max1", "2"}, {"max2", "2"}, {"max3", "2"}, {"max4", "2"}},
        {{"id", "6"}, {"quality", "0"}, {"weightA", "10"}, {"weightB", "10"}, {"weightC", "10"}, {"c2", "1"},
         {"min", "1"}, {"max1", "1"}, {"max2", "1"}, {"max3", "1"}, {"max4", "1"}},
        {{"id", "14"}, {"quality", "1"}, {"weightA", "10"}, {"weightB", "10"}, {"weightC", "10"}, {"c1", "1"},
         {"min", "3"}, {"max1", "3"}, {"max2", "3"}, {"max3", "3"}, {"max4", "3"}},
        {{"id", "21"}, {"quality", "2"}, {"weightA", "10"}, {"weightB", "10"}, {"weightC", "10"}, {"c1", "1"},
         {"min", "1"}, {"max1", "1"}, {"max2", "1"}, {"max3", "1"}, {"max4", "1"}},
        {{"id", "25"}, {"quality", "2"}, {"weightA", "10"}, {"weightB", "10"}, {"weightC", "10"}, {"c1", "1"},
         {"min", "1"}, {"max1", "1"}, {"max2", "1"}, {"max3", "1"}, {"max4", "1"}},
        {{"id", "5"}, {"quality", "3"}, {"weightA", "10"}, {"weightB", "10"}, {"weightC", "10"}, {"c1", "1"},
         {"min", "2"}, {"max1", "2"}, {"max2", "2"}, {"max3", "2"}, {"max4", "2"}},
        {{"id", "11"}, {"quality", "4"}, {"weightA", "10"}, {"weightB", "10"}, {"weightC", "10"}, {"c1", "1"},
         {"min", "2"}, {"max1", "2"}, {"max2", "2"}, {"max3", "2"}, {"max4", "2"}},
    });
    DataTableManager::petTable = table<ModelPet>("pet", {
        {{"id", "2"}, {"name", "Hound"}, {"skills", "11,12,13,14,15"}, {"modelID", "7"}, {"level", "1"},
         {"hp", "100"}, {"atk_min", "5"}, {"atk_max", "9"}, {"def", "2"}, {"crit", "0.05"}, {"runSpeed", "3"}},
        {{"id", "3"}, {"name", "Crow"}, {"skills", "21,22"}, {"modelID", "8"}, {"level", "4"}, {"hp", "60"},
         {"atk_min", "3"}, {"atk_max", "4"}, {"def", "1"}, {"crit", "0.1"}, {"runSpeed", "5"}},
    });
    DataTableManager::itemTable = table<ModelItem>("item", {
        {{"id", "1"}, {"name", "Diamond"}, {"quality", "3"}, {"pile", "999999"}},
        {{"id", "2"}, {"name", "Experience"}, {"quality", "1"}, {"pile", "999999"}},
        {{"id", "3"}, {"name", "Coin"}, {"quality", "0"}, {"pile", "999999"}},
        {{"id", "101"}, {"name", "Bullets A"}, {"quality", "0"}, {"pile", "999"}},
        {{"id", "111"}, {"name", "Iron"}, {"quality", "1"}, {"pile", "99"}, {"icon", "41"}},
        {{"id", "601"}, {"name", "Charm"}, {"type", "6"}, {"quality", "4"}, {"pile", "1"}},
        {{"id", "905"}, {"name", "Stone of life"}, {"quality", "2"}, {"pile", "99"}},
    });
    std::vector<Row> levels;
    for (int lv = 1; lv <= 40; ++lv) levels.push_back({{"id", std::to_string(lv)}, {"exp", "100"}, {"hp", "100"}});
    DataTableManager::levelTable = table<ModelLevel>("level", levels);
    DataTableManager::equipTable = table<ModelEquip>("equip", {
        {{"id", "1"}, {"name", "Helmet"}, {"rank", "3"}, {"level", "2"}, {"div", "1"}, {"def", "10"}, {"hp", "40"}},
        {{"id", "2"}, {"name", "Boots"}, {"rank", "1"}, {"level", "1"}, {"div", "2"}, {"speed", "2"}, {"crit", "1"}},
    });
    DataTableManager::localTable = table<ModelLocal>("local", {
        {{"id", "1086"}, {"en", "coins"}},
        {{"id", "1127"}, {"en", "Not enough S%!"}},
        {{"id", "1128"}, {"en", "The bag is full."}},
        {{"id", "1325"}, {"en", "experience"}},
        {{"id", "5001"}, {"en", "diamonds"}},
        {{"id", "5002"}, {"en", "experience"}},
        {{"id", "5003"}, {"en", "coins"}},
    });
}

/// A fresh engine, a temp home with open preferences, the edition settings, the small tables,
/// a seeded generator, a fresh store, and the store's notices recorded.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        platform::Log::startCapture();
        testing_support::registerBelowScreen();
        SharedState::resetAll();
        platform::Settings::clear();
        platform::localCloudGames().reset();
        platform::localAnalytics().clearSent();
        platform::localAnalytics().failing = false;
        DEF::GAME_VERSION = 10;
        platform::Random::seed(7);
        loadTables();
        reopen();
        sent.listen();
    }

    void TearDown() override {
        platform::FileOps::install(nullptr);
        platform::Preferences::close();
        platform::Engine::shutdown();
        DataTableManager::clear();
        StoreManager::resetShared();
        platform::Settings::clear();
        platform::Log::stopCapture();
        platform::Log::clearCapture();
    }

    /// Closes and opens the preferences again, as a new start of the game would.
    void reopen() {
        platform::Preferences::close();
        std::string error;
        ASSERT_TRUE(platform::Preferences::open(home.path(), &error)) << error;
    }

    /// Loads the profile the way the root does at start-up.
    void startGame() {
        reopen();
        StoreManager::resetShared();
        StoreManager::load();
    }

    std::string stored() const { return platform::Preferences::getString(StoreManager::STORE_KEY_ACTOR); }

    testing_support::TempDir home;
    SentNotices sent;
};

} // namespace profile_fixture
