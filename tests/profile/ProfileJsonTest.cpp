/*
 * Checks that profile records survive the trip to JSON text and back, and that bad input is
 * reported by field. The records describe themselves through a static fields function that hands
 * each key and member to a visitor; Filler is such a visitor and uses it to load a whole profile
 * with test values. The first tests fix the key order and the value types, the next ones cover
 * round trips, defaults and errors, and the last ones cover cloning and constructor defaults. No
 * tables or engine are set up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "profile/ProfileJson.h"

namespace {

/// Gives every field of a record a value of its own, different from its default, so a round trip
/// that drops or swaps a field shows.
class Filler {
public:
    // One counter runs through nested records too, so two guns in the same list get different
    // numbers and a mix-up between them shows.
    int next = 1;
    void field(const char*, bool& v) { v = !v; }
    void field(const char*, int& v) { v = 1000 + next++; }
    // The quarter is exact in binary, so the text form brings back the same number, and the
    // fraction would expose a double that was read as an integer.
    void field(const char*, double& v) { v = 0.25 + next++; }
    void field(const char*, std::vector<int>& v) {
        const int first = next++;
        v = {first, next++};
    }
    // An effect list is itself a shared pointer, but this plain overload wins over the template
    // below, which would otherwise look for a fields function on a vector. With the counter at 5
    // the entry becomes id 5, value 6.5.
    void field(const char*, ExtInfoList& list) {
        list = std::make_shared<std::vector<ExtInfo>>();
        const int id = next++;
        list->emplace_back(id, 0.5 + next++);
    }
    template <class T>
    void field(const char*, std::shared_ptr<T>& record) {
        // A new record is made first because the pointer may be null, as compPet is by default. T
        // therefore needs a default constructor.
        record = std::make_shared<T>();
        T::fields(*record, *this);
    }
    template <class T>
    void field(const char*, std::vector<std::shared_ptr<T>>& list) {
        list.clear();
        // Two records are the fewest that can reveal a wrong order or a reader that stops after
        // the first.
        for (int n = 0; n < 2; ++n) {
            auto record = std::make_shared<T>();
            T::fields(*record, *this);
            list.push_back(record);
        }
    }
};

// The ordered JSON type keeps keys in insertion order, while the plain one would sort them and
// hide the order under test.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(ProfileJson, KeysAreTheFieldNamesInDeclarationOrder) {
    // These spellings, odd ones included, are the stored format. Renaming a key would make an
    // existing profile lose that value without an error, since unknown keys are skipped and absent
    // ones keep their defaults.
    const std::vector<std::string> actorKeys = {
        "ftu", "level", "exp", "maxDarkTombLevel", "curDarkTombLevel", "acientTombStep", "deathTombStep", "crv",
        "coin", "diamond", "adct", "Adly", "gender", "logDays", "showRT", "pb", "firstDC", "limitGift", "bulletA",
        "bulletB", "bulletC", "chapterID", "showTalent", "goodEvalution", "soundOn", "hardCore", "ado", "qh", "sens",
        "day", "dgt1", "lrt", "lrt_99", "dgt_99", "arenaID", "onLifeComp", "liftCompStartTime", "compPet",
        "storyList", "maxBossTime", "curBossTime", "FTstep", "fireModeAuto", "shop", "treasureMapId",
        "treasureMapLv", "treasureMapItemId", "use601", "isGoogle", "tvnum", "loadClodTime", "show7day",
        "itemList", "curentGunId", "gunList", "fight", "petList", "shopPetList", "resetShop", "shopGunList",
        "shopEquipList", "resetGunShop", "resetEquipShop", "equipOnList", "equipList", "shopFreeTime", "dayTime",
        "rainTime", "talentList"};
    const std::vector<std::string> gunKeys = {"modelId", "quality", "isEquip", "minAtk", "maxAtk", "shotSpd",
                                              "hitRate", "shotDis", "_maxAtk", "_shotSpd", "_hitRate", "_shotDis",
                                              "power", "priceCoin", "priceGem", "level", "exp", "tcoin",
                                              "extInfoList", "__atk", "__hit", "__end"};
    const std::vector<std::string> petKeys = {
        "dead", "onPosion", "modelId", "quality", "priceCoin", "priceGem", "atk_max", "atk_min", "baseMaxAtk",
        "baseMinAtk", "baseDef", "baseSpeed", "baseHP", "def", "evd", "hate", "crit", "maxHp", "hp", "rec", "blood",
        "bloodO", "deadTime", "_atk", "_def", "_maxHp", "__spd", "__atk", "__def", "__maxHp", "level", "exp", "speed",
        "howlPct", "onFight", "skill1", "skill2", "skill3", "power"};
    const std::vector<std::string> equipKeys = {"id",  "qlt", "priceCoin", "priceGem", "crit",  "def",   "hp",
                                                "hit", "spd", "rec",       "atk",      "power", "level", "extInfoList"};
    EXPECT_EQ(keysOf(ProfileJson::write(ActorInfo())), actorKeys);
    EXPECT_EQ(keysOf(ProfileJson::write(Gun(101))), gunKeys);
    EXPECT_EQ(keysOf(ProfileJson::write(Pet(2))), petKeys);
    EXPECT_EQ(keysOf(ProfileJson::write(Equip(1))), equipKeys);
    EXPECT_EQ(keysOf(ProfileJson::write(Item(3, 4))), (std::vector<std::string>{"id", "num", "p0", "endure"}));
    EXPECT_EQ(keysOf(ProfileJson::write(ExtInfo(21, 1))), (std::vector<std::string>{"id", "value"}));
    EXPECT_EQ(keysOf(ProfileJson::write(SaveGame())), std::vector<std::string>{"actorInfo"});
}

TEST(ProfileJson, WritesTypesAsTheProfileFormatNeedsThem) {
    const nlohmann::ordered_json j = ProfileJson::write(ActorInfo());
    EXPECT_TRUE(j["ftu"].is_boolean());
    EXPECT_TRUE(j["level"].is_number_integer());
    EXPECT_TRUE(j["sens"].is_number_float());
    EXPECT_TRUE(j["compPet"].is_null());
    EXPECT_TRUE(j["gunList"].is_array());
    // An absent record is written as an explicit null, and the text has no spaces or line breaks.
    EXPECT_EQ(ProfileJson::text(SaveGame()), "{\"actorInfo\":null}");
}

TEST(ProfileJson, FullProfileRoundTripKeepsEveryField) {
    ActorInfo original;
    Filler filler;
    ActorInfo::fields(original, filler);
    // The pet is dereferenced further down, so the test has to stop here if the filler left it
    // null.
    ASSERT_TRUE(original.compPet);

    const std::string text = ProfileJson::text(original);
    const ActorInfo back = ProfileJson::parseActorInfo(text);
    // Equal texts show that reading keeps what writing put out. A field that the writer omitted
    // would be absent from both texts, which is why some members are also compared directly.
    EXPECT_EQ(ProfileJson::text(back), text);
    // A few of the fields nothing in the game reads, checked by value too.
    EXPECT_EQ(back.dgt_99, original.dgt_99);
    EXPECT_EQ(back.lrt_99, original.lrt_99);
    EXPECT_EQ(back.gunList.at(1)->shownEnd, original.gunList.at(1)->shownEnd);
    EXPECT_EQ(back.petList.at(0)->shownMaxHp, original.petList.at(0)->shownMaxHp);
    EXPECT_EQ(back.equipList.at(1)->extInfoList->at(0).value, original.equipList.at(1)->extInfoList->at(0).value);
    EXPECT_EQ(back.compPet->howlPct, original.compPet->howlPct);

    SaveGame save;
    save.actorInfo = std::make_shared<ActorInfo>(original);
    const SaveGame saveBack = ProfileJson::parseSaveGame(ProfileJson::text(save));
    ASSERT_TRUE(saveBack.actorInfo);
    EXPECT_EQ(ProfileJson::text(*saveBack.actorInfo), text);
}

TEST(ProfileJson, NullCompanionPetSurvivesARoundTrip) {
    ActorInfo original;
    original.coin = 42;
    const ActorInfo back = ProfileJson::parseActorInfo(ProfileJson::text(original));
    EXPECT_FALSE(back.compPet);
    // The coin shows that reading carried on past the null pet rather than giving up with an empty
    // record.
    EXPECT_EQ(back.coin, 42);
}

TEST(ProfileJson, MissingKeysKeepTheDefaultsAndUnknownKeysAreSkipped) {
    const ActorInfo old = ProfileJson::parseActorInfo(
        R"({"level":7,"coin":300,"retiredField":{"a":[1,2]},"gunList":[{"modelId":201,"minAtk":3.5,"oldGunKey":1}]})");
    // The nested object under retiredField has to be skipped as a whole for the gun list after it
    // to be reached.
    EXPECT_EQ(old.level, 7);
    EXPECT_EQ(old.coin, 300);
    EXPECT_EQ(old.shopFreeTime, 1000);
    EXPECT_EQ(old.sens, 0.5);
    EXPECT_EQ(old.maxBossTime, 5);
    EXPECT_EQ(old.day, -1);
    EXPECT_EQ(old.loadClodTime, -1);
    EXPECT_TRUE(old.ftu);
    ASSERT_EQ(old.gunList.size(), 1u);
    EXPECT_EQ(old.gunList[0]->modelId, 201);
    EXPECT_EQ(old.gunList[0]->minAtk, 3.5);
    // Defaults apply inside list elements as well: this gun names only its model and lower attack,
    // and the rest comes from its constructor.
    EXPECT_EQ(old.gunList[0]->priceCoin, 50);
    EXPECT_EQ(old.gunList[0]->power, 10);
    // An absent effect list is empty but not null, so callers can dereference it.
    EXPECT_TRUE(old.gunList[0]->extInfoList->empty());
}

TEST(ProfileJson, WrongValuesAreErrorsThatNameTheField) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Values are not converted to fit: 2.5 is not cut to 2, 1 does not count as true, and
    // 4294967296, which is 2 to the power 32, would wrap to 0 in a 32-bit int. Null is allowed for
    // the pet but not for a number. Indexes in the path count from 0, so the second gun is
    // gunList[1].
    const Case cases[] = {
        {R"({"level":"seven"})", "level"},
        {R"({"level":2.5})", "level"},
        {R"({"coin":4294967296})", "coin"},
        {R"({"ftu":1})", "ftu"},
        {R"({"sens":null})", "sens"},
        {R"({"gunList":[{"modelId":101},{"minAtk":"x"}]})", "gunList[1].minAtk"},
        {R"({"storyList":[1,"2"]})", "storyList[1]"},
        {R"({"compPet":[1]})", "compPet"},
        {R"([1,2])", "the profile"},
        {R"({"level":)", "not JSON"},
    };
    for (const Case& c : cases) {
        try {
            ProfileJson::parseActorInfo(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const ProfileFormatError& e) {
            // Only the path has to occur in the message, so its wording may change. An exception
            // of another type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << c.text << " gave " << e.what();
        }
    }
}

TEST(ProfileJson, NonFiniteNumbersAreReportedWithTheirPath) {
    ActorInfo actor;
    std::string where;
    ProfileJson::text(actor, &where);
    EXPECT_EQ(where, "");
    auto gun = std::make_shared<Gun>(101);
    gun->maxAtk = std::numeric_limits<double>::quiet_NaN();
    // A gun with finite numbers comes first so that the reported index has to be 1 and cannot be a
    // constant 0.
    actor.gunList.push_back(std::make_shared<Gun>(101));
    actor.gunList.push_back(gun);
    ProfileJson::text(actor, &where);
    EXPECT_EQ(where, "gunList[1].maxAtk");
    // The gun holding the NaN must go, or its path could be reported instead of dayTime.
    actor.gunList.clear();
    actor.dayTime = std::numeric_limits<double>::infinity();
    ProfileJson::text(actor, &where);
    EXPECT_EQ(where, "dayTime");
}

// Clone copies the plain members but shares the effect list, so an effect added to the copy also
// appears on the source: one before cloning plus one after makes 2. Code that needs independent
// effects must give the copy a list of its own.
TEST(ProfileRecords, CloneIsShallowForTheEffectList) {
    Gun source(101);
    source.extInfoList->emplace_back(4, 2);
    std::shared_ptr<Gun> clone = source.Clone();
    clone->level = 9;
    EXPECT_EQ(source.level, 1);
    clone->extInfoList->emplace_back(21, 1);
    EXPECT_EQ(source.extInfoList->size(), 2u);

    Equip piece(1);
    std::shared_ptr<Equip> pieceClone = piece.Clone();
    pieceClone->qlt = 3;
    pieceClone->extInfoList->emplace_back(6, 1);
    EXPECT_EQ(piece.qlt, 0);
    EXPECT_EQ(piece.extInfoList->size(), 1u);

    Pet pet(2);
    std::shared_ptr<Pet> petClone = pet.Clone();
    petClone->hp = 5;
    EXPECT_EQ(pet.hp, 0);
}

// The model id passed in is not looked up, as no tables are loaded here; these figures come from
// the records themselves. The parser relies on them for keys that a profile lacks, so changing one
// also changes how older profiles load.
TEST(ProfileRecords, ConstructorsGiveTheirDefaults) {
    const Gun gun(101);
    EXPECT_EQ(gun.power, 10);
    EXPECT_EQ(gun.priceCoin, 50);
    EXPECT_EQ(gun.level, 1);
    const Pet pet(2);
    EXPECT_EQ(pet.priceCoin, 60);
    EXPECT_EQ(pet.hate, 1.5);
    EXPECT_EQ(pet.howlPct, 1);
    EXPECT_EQ(pet.power, 6);
    const Equip equip(1);
    EXPECT_EQ(equip.power, 10);
    EXPECT_EQ(equip.level, 1);
    const Item item;
    EXPECT_EQ(item.endure, -1);
    EXPECT_FALSE(SaveGame().actorInfo);
}

} // namespace
