/*
 * Checks the DEF helpers: texts by language, coloured names, random draws, number and letter
 * formatting, and questions about the level, the worn equipment and the pointer. The text tests
 * look up a small table that their fixture parses into DataTableManager::localTable before each
 * test and empties after it. Language, level state and profile are shared by the whole program, so
 * the tests set them directly and put them back for whatever runs next. The pointer test builds
 * its own canvas with two widgets and shuts the engine down itself.
 */
#include <gtest/gtest.h>

#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/UI.h"

namespace {

/// A three-row text table: one text with every language, one English only, one with "S%".
class DEFTexts : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        // Three heading lines come first: column names, types and a key line. The rows 1120 and
        // 1314 supply the words "Fine" and "Wild" that the gun and pet names put in front.
        const std::string text =
            "id\tzh\ten\tzh_ft\tja\tru\tsp\tpt\tde\tfr\n"
            "int\tstring\tstring\tstring\tstring\tstring\tstring\tstring\tstring\tstring\n"
            "key\t\t\t\t\t\t\t\t\t\n"
            "10\tZH\tEN\tZHFT\tJA\tRU\tSP\tPT\tDE\tFR\n"
            "11\t\tOnly English\t\t\t\t\t\t\t\n"
            "12\t\tGot S% coins, S% again\t\t\t\t\t\t\t\n"
            "1120\t\tFine\t\t\t\t\t\t\t\n"
            "1314\t\tWild\t\t\t\t\t\t\t\n";
        DataTableManager::localTable = DataTableManager::parseTable<ModelLocal>("local", text, errors);
        // The parser reports trouble through the list, so a bad table stops the test here and not
        // as a puzzling lookup failure later.
        ASSERT_TRUE(errors.empty());
    }
    void TearDown() override {
        DataTableManager::localTable = {};
        platform::Device::setLanguageCode("en");
    }
};

TEST_F(DEFTexts, LanguageColumnsWithEnglishFallback) {
    // A code may carry a region or an encoding, as in ru_RU.UTF-8. The region matters for Chinese,
    // where zh_TW takes the zh_ft column and zh_CN the zh one; Italian has no column and gets
    // English.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"zh_TW", "ZHFT"}, {"zh_CN", "ZH"}, {"zh", "ZH"}, {"ja", "JA"}, {"ru_RU.UTF-8", "RU"}, {"es", "SP"},
        {"pt_BR", "PT"}, {"de", "DE"}, {"fr_FR", "FR"}, {"it", "EN"}, {"en_US", "EN"},
    };
    for (const auto& [code, expected] : cases) {
        platform::Device::setLanguageCode(code);
        EXPECT_EQ(DEF::getLLStr(10), expected) << code;
    }
    platform::Device::setLanguageCode("ru");
    // Row 11 has an empty Russian cell, so the English one is used. Row 999 does not exist at all,
    // which gives an empty string, or the caller's own text with getLLStrNotNull.
    EXPECT_EQ(DEF::getLLStr(11), "Only English");
    EXPECT_EQ(DEF::getLLStr(999), "");
    EXPECT_EQ(DEF::getLLStrNotNull(999, "old"), "old");
}

// The test language reads the English text, lengthened, with its placeholders working.
TEST_F(DEFTexts, PseudoLanguageLengthensEnglish) {
    platform::Device::setLanguageCode("pseudo");
    const std::string text = DEF::getLLStr(12, "5");
    EXPECT_EQ(text.front(), '[');
    // The letters of the English text are swapped for accented ones, but both S% marks must
    // survive that and take the 5.
    EXPECT_NE(text.find("5 çöíñš, 5"), std::string::npos) << text;
    // A missing text stays empty and does not come back as a pair of brackets.
    EXPECT_EQ(DEF::getLLStr(999), "");
}

TEST_F(DEFTexts, PlaceholderIsSPercentNotPercentS) {
    // Every S% in the text is replaced, not only the first.
    EXPECT_EQ(DEF::getLLStr(12, "5"), "Got 5 coins, 5 again");
    // A text without a placeholder ignores the argument.
    EXPECT_EQ(DEF::getLLStr(11, "5"), "Only English");
    EXPECT_EQ(DEF::getLLStr(999, "5"), "");
}

TEST_F(DEFTexts, QualityNamesAndColours) {
    EXPECT_EQ(DEF::getQualityString("Axe", 0), "<color=#DBD1BB>Axe</color>");
    EXPECT_EQ(DEF::getQualityString("Axe", 5), "<color=#F28D32>Axe</color>");
    // Quality 7 has no colour of its own and falls back to white.
    EXPECT_EQ(DEF::getQualityString("Axe", 7), "<color=#FFFFFF>Axe</color>");
    EXPECT_EQ(DEF::getRedText("No"), "<color=#FF5858>No</color>");
    EXPECT_EQ(DEF::getGunName("Axe", 0), "Axe");
    EXPECT_EQ(DEF::getGunName("Axe", 1), "Fine Axe");
    EXPECT_EQ(DEF::getPetName("Cat", 1), "Wild Cat");
    EXPECT_EQ(DEF::getPetName("Cat", 5), "Cat");
    platform::Text label;
    label.color = {0.5f, 0.5f, 0.5f, 1};
    // Unlike the string version above, the label keeps its own colour for a quality that is not
    // known.
    DEF::setTextColorByQuality(label, 9);
    EXPECT_EQ(label.color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    DEF::setTextColorByQuality(label, 1);
    EXPECT_EQ(label.color, glm::vec4(0, 1, 0, 1));
    label.text = "designed";
    // An id without a row must leave the text the label already has.
    DEF::getLL(label, 999);
    EXPECT_EQ(label.text, "designed");
    DEF::getLL(label, 11);
    EXPECT_EQ(label.text, "Only English");
}

TEST(DEFRandom, BoundsAndEqualLimits) {
    platform::Random::seed(7);
    EXPECT_EQ(DEF::randomInt(3, 3), 3);
    for (int i = 0; i < 2000; ++i) {
        // The upper limit is left out for whole numbers, so 0 to 1 can only give 0 and 1 to 8 ends
        // at 7. The float version below may reach both ends.
        EXPECT_EQ(DEF::randomInt(0, 1), 0);
        const int r = DEF::randomInt(1, 8);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 7);
        const float f = DEF::random(2, 3);
        EXPECT_GE(f, 2);
        EXPECT_LE(f, 3);
    }
    // With the limits the wrong way round the second one comes back: 5 and 1 give 1.
    EXPECT_EQ(DEF::random(5, 1), 1);
}

TEST(DEFRandom, RandomListDrawsWithoutReplacementOrReturnsTheListWhole) {
    std::vector<int> list{1, 2, 3, 4, 5};
    // Asking for as many as there are returns them in order and takes nothing out of the caller's
    // list.
    const std::vector<int> whole = DEF::randomList(list, 5);
    EXPECT_EQ(whole, list);
    EXPECT_EQ(list.size(), 5u);
    // A smaller draw does change the caller's list: 2 of 5 are taken out and 3 remain. The values
    // are all different, so a count of 0 below proves that a drawn one is gone.
    const std::vector<int> drawn = DEF::randomList(list, 2);
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_EQ(list.size(), 3u);
    for (int d : drawn) EXPECT_EQ(std::count(list.begin(), list.end(), d), 0);
}

TEST(DEFFormat, StringToListAndFormatFloat) {
    // Empty parts and zeros are both dropped, while a part that is no number throws.
    EXPECT_EQ(DEF::stringToList("5,0,,7"), (std::vector<int>{5, 7}));
    EXPECT_EQ(DEF::stringToList(""), std::vector<int>{});
    EXPECT_THROW(DEF::stringToList("5,x"), std::invalid_argument);
    // With one decimal the rest is cut, not rounded (2.36 gives 2.3), a whole number loses its
    // decimal and 0.04 is lifted to 0.1. With none, halves go to the even number: 2.5 gives 2 and
    // 3.5 gives 4. With two, the value is rounded and padded.
    const std::vector<std::tuple<double, int, std::string>> cases = {
        {0.04, 1, "0.1"}, {2.0, 1, "2"}, {2.36, 1, "2.3"}, {2.5, 0, "2"}, {3.5, 0, "4"}, {1, 2, "1.00"}, {1.239, 2, "1.24"},
    };
    for (const auto& [f, len, expected] : cases) EXPECT_EQ(DEF::formatFloat(f, len), expected) << f << " len " << len;
}

TEST(DEFFormat, UpperCaseTakesTheAccentsAndCyrillicAlongAndLeavesOtherScripts) {
    // The division sign lies among the accented small letters in Unicode but has no capital, and
    // the capital of ÿ lies outside that block, so both stay. The letter ё is further from its
    // capital than the other Russian letters are from theirs.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"pack leader", "PACK LEADER"},
        {"líder de la manada", "LÍDER DE LA MANADA"},
        {"curación rápida", "CURACIÓN RÁPIDA"},
        {"scharfe fänge", "SCHARFE FÄNGE"},
        {"guérison ÷ ÿ", "GUÉRISON ÷ ÿ"},
        {"быстрое исцеление, ёж", "БЫСТРОЕ ИСЦЕЛЕНИЕ, ЁЖ"},
        {"吞噬 ペット", "吞噬 ペット"},
        {std::string("a\xC3"), std::string("A\xC3")},  // a cut-off letter passes as it is
    };
    for (const auto& [in, expected] : cases) EXPECT_EQ(DEF::upperCase(in), expected) << in;
}

} // namespace

#include "profile/StoreManager.h"
#include "world/SceneManager.h"

namespace {

struct TombCase {
    int curLevel, isDeathCave, bossLevelId, isTreasureRoom, expected;
};

TEST(DEFState, DarkTombLevelOnlyOnOrdinaryFloors) {
    // The level comes back only if it is above 0 and no special floor is set; otherwise the answer
    // is -1. A boss id of 7 counts as a boss floor, but -1 does not, so that row still gives 5.
    const std::vector<TombCase> cases = {
        {5, 0, 0, 0, 5}, {0, 0, 0, 0, -1}, {5, 1, 0, 0, -1}, {5, 0, 7, 0, -1},
        {5, 0, -1, 0, 5}, {5, 0, 0, 1, -1}, {-2, 0, 0, 0, -1},
    };
    for (const TombCase& c : cases) {
        SceneManager::curLevel = c.curLevel;
        SceneManager::isDeathCave = c.isDeathCave;
        SceneManager::bossLevelId = c.bossLevelId;
        SceneManager::isTreasureRoom = c.isTreasureRoom;
        EXPECT_EQ(DEF::getDarkTombLevel(), c.expected)
            << c.curLevel << "/" << c.isDeathCave << "/" << c.bossLevelId << "/" << c.isTreasureRoom;
    }
    // These fields are static and would carry the last row's values into later tests.
    SceneManager::resetLevelState();
}

TEST(DEFState, EquipmentSumsOverWornPiecesAndFlagsClear) {
    StoreManager::actorInfo = ActorInfo{};
    auto piece = [](double atk, double hp) {
        auto e = std::make_shared<Equip>();
        e->atk = atk;
        e->hp = hp;
        return e;
    };
    // The sums run over this list alone: attack 3 + 4.5 = 7.5 and health 10 + 0 = 10. Counting the
    // bag as well would give 107.5 and 110.
    StoreManager::actorInfo.equipOnList = {piece(3, 10), piece(4.5, 0)};
    StoreManager::actorInfo.equipList = {piece(100, 100)};  // in the bag: not worn
    EXPECT_FLOAT_EQ(DEF::getEquipPro(DEF::EQUIP_ATK), 7.5f);
    EXPECT_FLOAT_EQ(DEF::getEquipPro(DEF::EQUIP_HP), 10);
    EXPECT_FLOAT_EQ(DEF::getEquipPro(DEF::EQUIP_SPD), 0);
    EXPECT_FLOAT_EQ(DEF::getEquipPro(8), 0);
    StoreManager::actorInfo = ActorInfo{};

    // Both flags are raised first, so that a clearFlag that did nothing would fail.
    DEF::ON_TREASURE_INTRO = true;
    DEF::ON_FORGOT_TEMPLE_INTRO = true;
    DEF::clearFlag();
    EXPECT_FALSE(DEF::ON_TREASURE_INTRO);
    EXPECT_FALSE(DEF::ON_FORGOT_TEMPLE_INTRO);
}

} // namespace

#include "TestSupport.h"
#include "platform/Device.h"
#include "platform/Engine.h"

namespace {

TEST(DEFScreen, PointerTestsFindWidgetsAndTheFireButtonByName) {
    testing_support::resetEngine();
    platform::Device::setScreenSize(1280, 720);
    platform::GameObject* hud = platform::Engine::create("HUD");
    hud->addComponent<platform::Canvas>();
    auto widget = [&](const std::string& name, glm::vec2 at) {
        platform::GameObject* o = hud->adoptChild(std::make_unique<platform::GameObject>(name));
        auto* rt = o->addComponent<platform::RectTransform>();
        // With anchors and pivot at zero, the position is a corner of the widget in canvas units.
        // The fire button therefore covers 1000 to 1100 across and 100 to 200 up, and the point
        // 1050, 150 is its middle.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = at;
        rt->sizeDelta = {100, 100};
        o->addComponent<platform::Image>();
        return o;
    };
    widget("btnFire", {1000, 100});
    widget("btnBag", {100, 100});
    EXPECT_TRUE(DEF::IsPointerOverUI(1050, 150));
    EXPECT_TRUE(DEF::IsPointerFireBtn(1050, 150));
    EXPECT_TRUE(DEF::IsPointerOverUI(150, 150));
    EXPECT_FALSE(DEF::IsPointerFireBtn(150, 150));
    // This point lies outside both widgets; the canvas itself must not count as a hit.
    EXPECT_FALSE(DEF::IsPointerOverUI(640, 500));
    platform::Engine::shutdown();
}

} // namespace
