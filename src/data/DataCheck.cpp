/*
 * Checks the game data in two ways: the raw cells of each table's text, and the loaded records
 * against each other and against the ids the code names. `run` does both for a folder: cells
 * first, then the load, then the cross references, and it returns 0 for clean data and 1
 * otherwise. The check functions read the static tables of DataTableManager, so a load has to come
 * before them and the clearing after. They append to one list of problems and carry on, so one run
 * shows as many faults as it can.
 */
#include "data/DataCheck.h"

#include <charconv>
#include <set>
#include <utility>

#include "data/CellCheck.h"
#include "data/DataTableManager.h"
#include "data/LocalCheck.h"

namespace {

using Problems = std::vector<std::string>;

// Text ids shown by number on screens, in tips and in dialogue (records add their own).
const std::vector<int> kGameTextIds = {
    20,   1006, 1008, 1009, 1019, 1021, 1035, 1037, 1066, 1068, 1072, 1073, 1074, 1075, 1076, 1077,
    1086, 1087, 1088, 1089, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098, 1099, 1100, 1101, 1102,
    1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1116, 1117, 1120, 1121, 1122,
    1123, 1127, 1128, 1133, 1134, 1135, 1137, 1138, 1139, 1140, 1141, 1147, 1148, 1164, 1165, 1166,
    1167, 1183, 1184, 1204, 1205, 1207, 1225, 1227, 1233, 1234, 1236, 1240, 1245, 1250, 1251, 1254,
    1257, 1258, 1261, 1264, 1266, 1268, 1269, 1270, 1271, 1273, 1274, 1285, 1288, 1290, 1291, 1292,
    1305, 1314, 1315, 1316, 1317, 1318, 1320, 1325, 1326, 1328, 1329, 1330, 1331, 1332, 2004, 2101,
    2102, 2103, 2104, 2105, 2106, 3000,
    3001, 3002, 3003, 3004, 3005, 3008, 3009, 3055, 3056, 3060, 3061, 3062, 3063, 3064, 3065, 3066,
    3067, 3068, 3069, 3070, 3071, 3072, 3073, 3075, 3076, 3077, 3078, 3079, 3080, 3081, 3082, 3083,
    3084, 3085, 3086, 3087, 3088, 3091, 3092, 3093, 3094, 3095, 3096, 3099, 3100, 3101, 3102, 3103,
    3106, 3107, 3108, 3109, 3110, 3111, 3114, 3115, 3116, 3117, 3118, 3119, 3120, 3124, 3125, 3127,
    3128, 3130, 3140, 3150, 5001, 5002, 5003, 5917, 10001, 10002, 10003, 10004};

// Ids the code names directly, by table.
const std::vector<int> kGunIds = {101, 201, 251, 252};
// Used by both `neededTableProblems` and `checkPets`, so a change here alters both checks. The
// lists are minimums: extra ids in a table raise no message.
const std::vector<int> kPetIds = {2, 6, 7, 103, 104};
// Required only by `checkPets`; `neededTableProblems` does not look at the petSkill table.
const std::vector<int> kPetSkillIds = {8, 12, 13, 14, 15, 16, 17, 18, 19};
const std::vector<int> kItemIds = {1,   2,   3,   4,   101, 102, 103, 111, 112, 113, 121, 122, 123, 201,
                                   202, 203, 204, 205, 306, 310, 401, 601, 905, 906, 907, 911, 917};
// Every enemy kind the chapters' enemy lists use.
const std::vector<int> kEnemyIds = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 20, 21};
// The creature kinds that have their own cries.
const std::vector<std::vector<int>> kCryKinds = {{0, 1}, {2}, {3}, {4}, {5}, {6}, {7}};

// Both ends are included: idRange(1, 40) gives 40 ids. A `last` below `first` gives an empty list.
std::vector<int> idRange(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// Ends in a colon and a space, so the caller appends just the fault: where("gun", 101) starts the
// message with data table "gun", id 101.
std::string where(const std::string& table, int id) {
    return "data table \"" + table + "\", id " + std::to_string(id) + ": ";
}

// Adds one message per missing id, so a table lacking three of the ids yields three lines.
template <class T>
void requireIds(const DataTable<T>& table, const std::string& tableName, const std::vector<int>& ids,
                Problems& out) {
    for (int id : ids)
        if (!table.has(id))
            out.push_back("data table \"" + tableName + "\": id " + std::to_string(id) +
                          " is missing (the game uses it)");
}

// Looks up a single text id, despite the name; `what` tells the reader of the message which record
// or screen needs that text.
void requireRange(const DataTable<ModelLocal>& table, int id, const std::string& what, Problems& out) {
    if (!table.has(id))
        out.push_back("data table \"local\": text " + std::to_string(id) + " is missing (" + what + ")");
}

// Comma-separated integers, as pet skill lists are read; false for a piece that is no integer.
bool parseIdList(const std::string& text, std::vector<int>& ids) {
    std::size_t start = 0;
    // The `<=` lets an empty text make one pass with an empty piece, so it ends as an empty list
    // and true, not as a failure. On false, `ids` may already hold the pieces before the bad one.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string piece = text.substr(start, comma - start);
        if (!piece.empty()) {
            int value = 0;
            // from_chars skips no spaces, so "12, 13" fails at " 13". Comparing `end` with the end
            // of the piece rejects a tail such as "12x", and a number too large for int comes back
            // as an error.
            const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
            if (error != std::errc() || end != piece.data() + piece.size())
                return false;
            // Zeros are valid but not kept, and neither are empty pieces: "8,0,,12" gives 8 and
            // 12.
            if (value != 0)
                ids.push_back(value);
        }
        start = comma + 1;
    }
    return true;
}

// "id:value#id:value" with integers, as special guns' fixed effects are read.
bool parseEffectPairs(const std::string& text, std::vector<std::pair<int, int>>& pairs) {
    std::size_t start = 0;
    // With `<`, one trailing # is accepted: "3:10#" gives the pair 3 and 10. An empty piece in the
    // middle, as in "3:10##4:5", has no colon and fails.
    while (start < text.size()) {
        std::size_t hash = text.find('#', start);
        if (hash == std::string::npos)
            hash = text.size();
        const std::string piece = text.substr(start, hash - start);
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos)
            return false;
        int id = 0;
        int value = 0;
        const char* first = piece.data();
        // Each number must fill its side of the colon exactly. For "3:10" the id read has to stop
        // at the colon and the value read at the end of the piece; ":10" and "3:" both fail.
        const auto idRead = std::from_chars(first, first + colon, id);
        const auto valueRead = std::from_chars(first + colon + 1, first + piece.size(), value);
        if (idRead.ec != std::errc() || idRead.ptr != first + colon || valueRead.ec != std::errc() ||
            valueRead.ptr != first + piece.size())
            return false;
        pairs.emplace_back(id, value);
        start = hash + 1;
    }
    // An empty text counts as a failure here, unlike in `parseIdList`.
    return !pairs.empty();
}

// Searches in table order and returns the first match. The caller tests only for a negative
// result, so -1 must stay distinct from real ids, which are above 0.
int firstEquipOfRank(int div, int rank) {
    for (const ModelEquip& e : DataTableManager::equipTable)
        if (e.div == div && e.rank == rank)
            return e.id;
    return -1;
}

void checkGuns(Problems& out) {
    const auto& guns = DataTableManager::gunTable;
    requireIds(guns, "gun", kGunIds, out);
    for (const ModelGun& g : guns) {
        if (g.type < 1 || g.type > 3)
            out.push_back(where("gun", g.id) + "type " + std::to_string(g.type) + " is not 1, 2 or 3");
        if (g.shotSpd <= 0)
            out.push_back(where("gun", g.id) + "shotSpd must be above 0");
        // An `upItemId` of 0 or less names no item and is not looked up.
        if (g.upItemId > 0 && !DataTableManager::itemTable.has(g.upItemId))
            out.push_back(where("gun", g.id) + "upItemId " + std::to_string(g.upItemId) + " is no item");
        // The fixed effect list is checked only for guns with isSuper 1; the `eft` text of other
        // guns is ignored.
        if (g.isSuper != 1)
            continue;
        std::vector<std::pair<int, int>> pairs;
        if (!parseEffectPairs(g.eft, pairs)) {
            out.push_back(where("gun", g.id) + "eft \"" + g.eft + "\" is not id:value pairs separated by #");
            // A malformed list may have left some pairs behind, so the effect lookup is skipped
            // and the gun gets the format message alone.
            continue;
        }
        for (const auto& [id, value] : pairs)
            if (!DataTableManager::guneftTable.has(id))
                out.push_back(where("gun", g.id) + "eft names effect " + std::to_string(id) +
                              ", which is not in gunEft");
    }
}

// Requires ids 1 to 25 and 101 to 113, 38 in all. The gap between the two ranges is not checked,
// so rows there are optional.
void checkEffects(Problems& out) {
    std::vector<int> ids;
    for (int id = 1; id <= 25; ++id)
        ids.push_back(id);
    for (int id = 101; id <= 113; ++id)
        ids.push_back(id);
    requireIds(DataTableManager::guneftTable, "gunEft", ids, out);
}

// Rolled effects need enough candidates: a gun of quality q draws up to q + 1 distinct effects,
// a piece of equipment q, from the rows of quality q or lower with a positive weight.
void checkEffectPools(Problems& out) {
    for (int q = 1; q <= 4; ++q) {
        // For class 1 and quality 2, three rows are needed with quality 2 or lower and weightA
        // above 0. With only two such rows, the third distinct draw would have nothing left to
        // take.
        for (int gunType = 1; gunType <= 3; ++gunType) {
            int candidates = 0;
            for (const ModelGunEft& e : DataTableManager::guneftTable) {
                const int weight = gunType == 1 ? e.weightA : (gunType == 2 ? e.weightB : e.weightC);
                // The conditional binds more loosely than &&, so both tests together decide
                // whether 1 or 0 is added. The size of the weight does not matter, only that it is
                // positive.
                candidates += e.quality <= q && weight > 0 ? 1 : 0;
            }
            if (candidates < q + 1)
                out.push_back("data table \"gunEft\": a gun of class " + std::to_string(gunType) + " and quality " +
                              std::to_string(q) + " can draw only " + std::to_string(candidates) + " effects");
        }
        for (int slot = 1; slot <= 7; ++slot) {
            int candidates = 0;
            for (const ModelGunEft& e : DataTableManager::guneftTable) {
                // Puts the seven slot columns in an array so that slot n is read at index n - 1. A
                // non-zero entry admits the effect for that slot. Equipment uses weightA for every
                // slot, where guns pick the weight by class.
                const int slots[7] = {e.c1, e.c2, e.c3, e.c4, e.c5, e.c6, e.c7};
                candidates += e.quality <= q && e.weightA > 0 && slots[slot - 1] != 0 ? 1 : 0;
            }
            if (candidates < q)
                out.push_back("data table \"gunEft\": equipment of slot " + std::to_string(slot) + " and quality " +
                              std::to_string(q) + " can draw only " + std::to_string(candidates) + " effects");
        }
    }
}

// Levels 1 to 40 must exist, but the check for positive exp and hp covers every row, also those
// past 40.
void checkLevels(Problems& out) {
    requireIds(DataTableManager::levelTable, "level", idRange(1, 40), out);
    for (const ModelLevel& l : DataTableManager::levelTable)
        if (l.exp <= 0 || l.hp <= 0)
            out.push_back(where("level", l.id) + "exp and hp must be above 0");
}

void checkEnemies(Problems& out) {
    requireIds(DataTableManager::enemyTable, "enemy", kEnemyIds, out);
    std::set<int> kinds;
    for (const ModelEnemy& e : DataTableManager::enemyTable)
        kinds.insert(e.div);
    // A group passes as soon as one of its kinds occurs: {0, 1} is satisfied by an enemy of div 0
    // or of div 1. When neither occurs, the message names the first, 0.
    for (const std::vector<int>& cry : kCryKinds) {
        bool present = false;
        for (int div : cry)
            present = present || kinds.count(div) != 0;
        if (!present)
            out.push_back("data table \"enemy\": no enemy of creature kind (div) " + std::to_string(cry.front()));
    }
}

void checkPets(Problems& out) {
    requireIds(DataTableManager::petTable, "pet", kPetIds, out);
    requireIds(DataTableManager::petSkillTable, "petSkill", kPetSkillIds, out);
    for (const ModelPet& p : DataTableManager::petTable) {
        std::vector<int> skills;
        if (!parseIdList(p.skills, skills)) {
            out.push_back(where("pet", p.id) + "skills \"" + p.skills + "\" is not a comma-separated list of ids");
            // An unreadable list would give a false count and partial references, so the rest of
            // this pet's checks are skipped, sk1 to sk3 included.
            continue;
        }
        // Counted before sk1 to sk3 are appended, so those cannot make up for a short list. Zeros
        // were dropped in parsing: "8,0,12" counts as 2 and is reported.
        if (skills.size() < 3)
            out.push_back(where("pet", p.id) + "skills lists fewer than 3 skills");
        skills.push_back(p.sk1);
        skills.push_back(p.sk2);
        skills.push_back(p.sk3);
        // The zero test is there for sk1 to sk3, where 0 means no skill; the parsed list holds no
        // zeros. A missing skill named in both places is reported twice.
        for (int s : skills)
            if (s != 0 && !DataTableManager::petSkillTable.has(s))
                out.push_back(where("pet", p.id) + "skill " + std::to_string(s) + " is not in petSkill");
    }
}

// Besides the ids the code names, every goods row must point at an existing item, and so must the
// `type` of every gamele row, which is looked up as an item id.
void checkItems(Problems& out) {
    requireIds(DataTableManager::itemTable, "item", kItemIds, out);
    for (const ModelGoods& g : DataTableManager::goodsTable)
        if (!DataTableManager::itemTable.has(g.itemId))
            out.push_back(where("goods", g.id) + "itemId " + std::to_string(g.itemId) + " is no item");
    for (const ModelGamele& g : DataTableManager::gamebleTable)
        if (!DataTableManager::itemTable.has(g.type))
            out.push_back(where("gamele", g.id) + "type " + std::to_string(g.type) + " is no item");
}

void checkChapters(Problems& out) {
    const auto& chapters = DataTableManager::chapterTable;
    requireIds(chapters, "chapter", idRange(1, 40), out);
    // Remembers the page and step pairs already taken. The pair must be unique: a second chapter
    // at page 2, step 5 makes the insert fail and is reported under the later row's id.
    std::set<std::pair<int, int>> cells;
    for (const ModelChapter& c : chapters) {
        if (!DataTableManager::enemyTable.has(c.boss))
            out.push_back(where("chapter", c.id) + "boss " + std::to_string(c.boss) + " is not in enemy");
        if (!DataTableManager::localTable.has(c.name))
            out.push_back(where("chapter", c.id) + "name text " + std::to_string(c.name) + " is not in local");
        if (c.deep != 1 && c.deep != 2)
            out.push_back(where("chapter", c.id) + "deep must be 1 or 2");
        if (c.cid < 1 || c.cid > 4)
            out.push_back(where("chapter", c.id) + "cid must be a chapter page 1 to 4");
        if (!cells.insert({c.cid, c.step}).second)
            out.push_back(where("chapter", c.id) + "a second chapter at page " + std::to_string(c.cid) +
                          ", step " + std::to_string(c.step));
        if (c.hardp <= 0)
            out.push_back(where("chapter", c.id) + "hardp must be above 0");
        // Array index slot - 1 holds the drop column of that slot, and the value is the equipment
        // rank it asks for.
        const int drops[7] = {c.drop1, c.drop2, c.drop3, c.drop4, c.drop5, c.drop6, c.drop7};
        bool anyDrop = false;
        for (int slot = 1; slot <= 7; ++slot) {
            const int rank = drops[slot - 1];
            // A rank of 0 or less means this slot drops nothing, so no equipment is looked for.
            if (rank <= 0)
                continue;
            // Set before the lookup, so a chapter whose only drop asks for a rank nobody has gets
            // the rank message, and not the one about having no drop at all.
            anyDrop = true;
            if (firstEquipOfRank(slot, rank) < 0)
                out.push_back(where("chapter", c.id) + "drop" + std::to_string(slot) + " asks for rank " +
                              std::to_string(rank) + ", but no equipment of slot " + std::to_string(slot) +
                              " has it");
        }
        if (!anyDrop)
            out.push_back(where("chapter", c.id) + "no drop1..drop7 column is above 0");
    }
}

// Slots 1 to 7 match the seven drop columns of a chapter and the seven slot columns of gunEft;
// equipment outside them could not be reached through either.
void checkEquipment(Problems& out) {
    for (const ModelEquip& e : DataTableManager::equipTable)
        if (e.div < 1 || e.div > 7)
            out.push_back(where("equip", e.id) + "div must be a slot 1 to 7");
}

void checkShops(Problems& out) {
    for (const ModelGunShop& s : DataTableManager::gunShopTable) {
        // `div` decides which table `itemId` refers to: 1 is guns, 2 pets, 3 equipment. The same
        // number can be valid in one and missing from another.
        bool known = false;
        if (s.div == 1)
            known = DataTableManager::gunTable.has(s.itemId);
        else if (s.div == 2)
            known = DataTableManager::petTable.has(s.itemId);
        else if (s.div == 3)
            known = DataTableManager::equipTable.has(s.itemId);
        else
            out.push_back(where("gunShop", s.id) + "div must be 1, 2 or 3");
        // The range test keeps a row with an unknown `div` to one message, as there is no table in
        // which its item could be looked up.
        if (s.div >= 1 && s.div <= 3 && !known)
            out.push_back(where("gunShop", s.id) + "itemId " + std::to_string(s.itemId) +
                          " is not in the table of shop " + std::to_string(s.div));
    }
    // Every shop must offer something at every chapter a profile can reach, the last cleared too.
    const int lastChapter = static_cast<int>(DataTableManager::chapterTable.size()) + 1;
    // The last chapter tested is the number of chapter rows plus one, so 40 rows make this run to
    // 41, the state after the last one is cleared.
    for (int shop = 1; shop <= 3; ++shop) {
        for (int chapter = 1; chapter <= lastChapter; ++chapter) {
            bool offered = false;
            // Both ends of an offer's range count. Offers for 1 to 10 and 12 to 41 leave chapter
            // 11 uncovered, and that is the chapter reported.
            for (const ModelGunShop& s : DataTableManager::gunShopTable)
                offered = offered || (s.div == shop && s.chapterMin <= chapter && chapter <= s.chapterMax);
            if (!offered) {
                out.push_back("data table \"gunShop\": shop " + std::to_string(shop) +
                              " offers nothing at chapter " + std::to_string(chapter));
                // Stops at the first gap of a shop; a shop without any offer would otherwise add a
                // message for every chapter.
                break;
            }
        }
    }
    bool hallShop = false;
    bool traderShop = false;
    for (const ModelGoods& g : DataTableManager::goodsTable) {
        // Rows with `rec` above 0 do not count as offers here, so a shop consisting only of such
        // rows is reported as empty.
        if (g.rec > 0)
            continue;
        // One goods table serves both shops, split by money type: 1 and 2 for the hall, 0 and 3
        // for the trader. One row each is enough to pass.
        hallShop = hallShop || g.moneyType == 1 || g.moneyType == 2;
        traderShop = traderShop || g.moneyType == 0 || g.moneyType == 3;
    }
    if (!hallShop)
        out.push_back("data table \"goods\": the hall shop (money types 1 and 2) has no offer");
    if (!traderShop)
        out.push_back("data table \"goods\": the trader's shop (money types 0 and 3) has no offer");
}

// Requires talents 1 to 9 and the sounds, and checks that the gamble wheel is not empty. Sound ids
// 1 to 46 are the SoundNumbers indexes 0 to 45 plus one; 101 to 104 form a separate range.
void checkTalentsAndSounds(Problems& out) {
    std::vector<int> talents;
    for (int id = 1; id <= 9; ++id)
        talents.push_back(id);
    requireIds(DataTableManager::pointTable, "point", talents, out);
    for (const ModelPoint& p : DataTableManager::pointTable)
        if (p.max < 0 || p.max > 10)
            out.push_back(where("point", p.id) + "max must be 0 to 10");
    std::vector<int> sounds;
    for (int id = 1; id <= 46; ++id)
        sounds.push_back(id);
    for (int id = 101; id <= 104; ++id)
        sounds.push_back(id);
    requireIds(DataTableManager::soundTable, "sound", sounds, out);
    if (DataTableManager::gamebleTable.empty())
        out.push_back("data table \"gamele\": the gamble wheel has no slot");
}

// A record's texts are found by adding a fixed offset to its id, so a new record needs its texts
// at the matching ids. Item 101, for example, needs 5101 for its name and 6101 for its
// description.
void checkTexts(Problems& out) {
    const auto& local = DataTableManager::localTable;
    for (int id : kGameTextIds)
        requireRange(local, id, "shown by the game", out);
    for (const ModelPet& p : DataTableManager::petTable)
        requireRange(local, p.id + 4000, "name of pet " + std::to_string(p.id), out);
    // Names start at 4200 and descriptions at 4300, so skill 8 needs 4208 and 4308. Skill ids have
    // to stay below 100, or a name would land among the descriptions; the talents' 8000 and 8100
    // follow the same rule.
    for (const ModelPetSkill& s : DataTableManager::petSkillTable) {
        requireRange(local, s.id + 4200, "name of pet skill " + std::to_string(s.id), out);
        requireRange(local, s.id + 4300, "description of pet skill " + std::to_string(s.id), out);
    }
    for (const ModelItem& i : DataTableManager::itemTable) {
        requireRange(local, i.id + 5000, "name of item " + std::to_string(i.id), out);
        requireRange(local, i.id + 6000, "description of item " + std::to_string(i.id), out);
    }
    for (const ModelEnemy& e : DataTableManager::enemyTable)
        requireRange(local, e.id + 7000, "name of enemy " + std::to_string(e.id), out);
    for (const ModelPoint& p : DataTableManager::pointTable) {
        requireRange(local, p.id + 8000, "name of talent " + std::to_string(p.id), out);
        requireRange(local, p.id + 8100, "description of talent " + std::to_string(p.id), out);
    }
    for (const ModelGun& g : DataTableManager::gunTable)
        requireRange(local, g.id + 9000, "description of gun " + std::to_string(g.id), out);
    for (const ModelEquip& e : DataTableManager::equipTable)
        requireRange(local, e.id + 11000, "name of equipment " + std::to_string(e.id), out);
    // Only the English column is tested for being empty here; the other findings on the texts come
    // from LocalCheck and are added as they are.
    for (const ModelLocal& t : local)
        if (t.en.empty())
            out.push_back(where("local", t.id) + "the English text is empty");
    for (const std::string& problem : LocalCheck::problems(local))
        out.push_back(problem);
}

template <class T>
void requireNeeded(const DataTable<T>& table, const std::string& tableName, const std::vector<int>& ids,
                   Problems& out) {
    // An empty table gets one message of its own in place of one for every id, which for levels
    // would be 40 lines.
    if (table.empty())
        out.push_back("data table \"" + tableName + "\" is empty (the game cannot play without it)");
    else
        requireIds(table, tableName, ids, out);
}

// `T` and `tableName` must belong together, and nothing but the call enforces it: the columns come
// from `T`, the text from the name. A table the source cannot supply adds no message here.
template <class T>
void cellsOf(const std::string& tableName, const DataTableManager::TableSource& source, Problems& out) {
    if (const std::optional<std::string> text = source(tableName)) {
        const Problems found = CellCheck::table<T>(tableName, *text);
        out.insert(out.end(), found.begin(), found.end());
    }
}

// Pairs each table name with its record kind. A new table needs a line here too, or its cells go
// unchecked.
Problems cellFaults(const DataTableManager::TableSource& source) {
    Problems out;
    cellsOf<ModelGun>("gun", source, out);
    cellsOf<ModelLevel>("level", source, out);
    cellsOf<ModelEnemy>("enemy", source, out);
    cellsOf<ModelGunEft>("gunEft", source, out);
    cellsOf<ModelGunLevel>("gunLevel", source, out);
    cellsOf<ModelAchievement>("achievement", source, out);
    cellsOf<ModelPet>("pet", source, out);
    cellsOf<ModelPetSkill>("petSkill", source, out);
    cellsOf<ModelTalentTree>("talentTree", source, out);
    cellsOf<ModelTalent>("talent", source, out);
    cellsOf<ModelItem>("item", source, out);
    cellsOf<ModelSkill>("skill", source, out);
    cellsOf<ModelGoods>("goods", source, out);
    cellsOf<ModelArena>("arena", source, out);
    cellsOf<ModelLocal>("local", source, out);
    cellsOf<ModelTreasure>("treasure", source, out);
    cellsOf<ModelTrade>("trade", source, out);
    cellsOf<ModelTower>("tower", source, out);
    cellsOf<ModelChapter>("chapter", source, out);
    cellsOf<ModelEquip>("equip", source, out);
    cellsOf<ModelGunShop>("gunShop", source, out);
    cellsOf<ModelSound>("sound", source, out);
    cellsOf<ModelPoint>("point", source, out);
    cellsOf<ModelGamele>("gamele", source, out);
    return out;
}

void print(const Problems& problems, std::ostream& out) {
    for (const std::string& problem : problems)
        out << "error: " << problem << "\n";
}

} // namespace

// A smaller check than `crossReferences`: six tables must be filled and hold the ids the code
// names, but their values and links are not examined. It reads the tables as currently loaded.
std::vector<std::string> DataCheck::neededTableProblems() {
    Problems out;
    requireNeeded(DataTableManager::gunTable, "gun", kGunIds, out);
    requireNeeded(DataTableManager::levelTable, "level", idRange(1, 40), out);
    requireNeeded(DataTableManager::chapterTable, "chapter", idRange(1, 40), out);
    requireNeeded(DataTableManager::enemyTable, "enemy", kEnemyIds, out);
    requireNeeded(DataTableManager::itemTable, "item", kItemIds, out);
    requireNeeded(DataTableManager::petTable, "pet", kPetIds, out);
    return out;
}

// Returns a reference to this file's constant list, not a copy; ids that follow from records, such
// as item names, are not in it.
const std::vector<int>& DataCheck::gameTextIds() {
    return kGameTextIds;
}

// Needs loaded tables. The checks do not depend on each other, so their order only sets the order
// of the messages.
std::vector<std::string> DataCheck::crossReferences() {
    Problems out;
    checkGuns(out);
    checkEffects(out);
    checkEffectPools(out);
    checkLevels(out);
    checkEnemies(out);
    checkPets(out);
    checkItems(out);
    checkChapters(out);
    checkEquipment(out);
    checkShops(out);
    checkTalentsAndSounds(out);
    checkTexts(out);
    return out;
}

int DataCheck::run(const std::string& dir, std::ostream& out) {
    const DataTableManager::TableSource source = DataTableManager::folderSource(dir);
    // Cells the loader reads as 0 or rows it drops, reported whatever else is wrong.
    const Problems cells = cellFaults(source);
    const DataLoadResult result = DataTableManager::load(source, false);
    // After a failed load the cross references are skipped, since missing records would bring a
    // flood of false messages. The cell faults are still printed, as they often explain the
    // failure.
    if (!result.ok) {
        print(result.errors, out);
        print(cells, out);
        out << dir << ": " << result.errors.size() << " fatal data error(s), " << cells.size() << " malformed cell(s)\n";
        return 1;
    }
    const Problems problems = crossReferences();
    // Must follow `crossReferences`, which reads these tables. The problems are strings of their
    // own, so they can still be printed afterwards.
    DataTableManager::clear();
    print(cells, out);
    print(problems, out);
    // Either kind of fault alone makes the result 1, even though the load itself succeeded.
    if (!cells.empty() || !problems.empty()) {
        out << dir << ": " << cells.size() << " malformed cell(s), " << problems.size() << " broken reference(s)\n";
        return 1;
    }
    out << dir << ": " << result.tables << " tables, " << result.rows << " rows, no errors\n";
    return 0;
}
