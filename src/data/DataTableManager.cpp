/*
 * Fills the static designer tables from a source of texts and supplies the text-cutting and
 * message helpers that the loader templates use. A load walks the tables through forEachTable; for
 * each one, loadInto calls makeTable, which asks the source for the text and has parseTable cut it
 * into pieces and turn rows into records. Problems from the whole walk gather in one
 * DataLoadResult. The tables are shared static state: after a load they are either all kept, and
 * optionally localised, or all cleared.
 */
#include "data/DataTableManager.h"

#include <fstream>
#include <sstream>

#include "core/DEF.h"
#include "platform/Resources.h"

DataTable<ModelGun> DataTableManager::gunTable;
DataTable<ModelLevel> DataTableManager::levelTable;
DataTable<ModelEnemy> DataTableManager::enemyTable;
DataTable<ModelGunEft> DataTableManager::guneftTable;
DataTable<ModelGunLevel> DataTableManager::gunLevelTable;
DataTable<ModelAchievement> DataTableManager::achievementTable;
DataTable<ModelPet> DataTableManager::petTable;
DataTable<ModelPetSkill> DataTableManager::petSkillTable;
DataTable<ModelTalentTree> DataTableManager::talentTreeTable;
DataTable<ModelTalent> DataTableManager::talentTable;
DataTable<ModelItem> DataTableManager::itemTable;
DataTable<ModelSkill> DataTableManager::skillTable;
DataTable<ModelGoods> DataTableManager::goodsTable;
DataTable<ModelArena> DataTableManager::arenaTable;
DataTable<ModelLocal> DataTableManager::localTable;
DataTable<ModelTreasure> DataTableManager::treasuretable;
DataTable<ModelTrade> DataTableManager::tradeTable;
DataTable<ModelTower> DataTableManager::towerTable;
DataTable<ModelChapter> DataTableManager::chapterTable;
DataTable<ModelEquip> DataTableManager::equipTable;
DataTable<ModelGunShop> DataTableManager::gunShopTable;
DataTable<ModelSound> DataTableManager::soundTable;
DataTable<ModelPoint> DataTableManager::pointTable;
DataTable<ModelGamele> DataTableManager::gamebleTable;

std::string withoutByteOrderMark(const std::string& text) {
    static const std::string bom = "\xEF\xBB\xBF";
    return text.rfind(bom, 0) == 0 ? text.substr(bom.size()) : text;
}

std::vector<TablePiece> splitPieces(const std::string& text) {
    std::vector<TablePiece> pieces;
    int line = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != '\r' && text[i] != '\n')
            continue;
        pieces.push_back({static_cast<int>(pieces.size()), line, text.substr(start, i - start)});
        start = i + 1;
        // CR LF is one line break for an editor, though it makes two pieces.
        if (!end && !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            ++line;
    }
    return pieces;
}

std::string dataErrorMessage(const std::string& tableName, int line, const std::string& column,
                             const std::string& what) {
    std::string message = "data table \"" + tableName + "\"";
    if (line > 0)
        message += ", line " + std::to_string(line);
    if (!column.empty())
        message += ", column \"" + column + "\"";
    return message + ": " + what;
}

namespace {

/// The one list of the 24 tables, in load order: `visit(name, table)` for each.
template <class Visit>
void forEachTable(Visit visit) {
    // The name serves as the file name, the resource name and the label in error messages, so
    // changing it here changes which file is read.
    visit("gun", DataTableManager::gunTable);
    visit("level", DataTableManager::levelTable);
    visit("enemy", DataTableManager::enemyTable);
    visit("gunEft", DataTableManager::guneftTable);
    visit("gunLevel", DataTableManager::gunLevelTable);
    visit("achievement", DataTableManager::achievementTable);
    visit("pet", DataTableManager::petTable);
    visit("petSkill", DataTableManager::petSkillTable);
    visit("talentTree", DataTableManager::talentTreeTable);
    visit("talent", DataTableManager::talentTable);
    visit("item", DataTableManager::itemTable);
    visit("skill", DataTableManager::skillTable);
    visit("goods", DataTableManager::goodsTable);
    visit("arena", DataTableManager::arenaTable);
    visit("local", DataTableManager::localTable);
    visit("treasure", DataTableManager::treasuretable);
    visit("trade", DataTableManager::tradeTable);
    visit("tower", DataTableManager::towerTable);
    visit("chapter", DataTableManager::chapterTable);
    visit("equip", DataTableManager::equipTable);
    visit("gunShop", DataTableManager::gunShopTable);
    visit("sound", DataTableManager::soundTable);
    visit("point", DataTableManager::pointTable);
    visit("gamele", DataTableManager::gamebleTable);
}

} // namespace

const std::vector<std::string>& DataTableManager::tableNames() {
    // Built once from the same list that load walks, so the names cannot drift from the tables;
    // the table argument is ignored.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        forEachTable([&list](const std::string& name, const auto&) { list.push_back(name); });
        return list;
    }();
    return names;
}

DataTableManager::TableSource DataTableManager::resourceSource() {
    return [](const std::string& tableName) {
        return platform::Resources::readText("data/" + tableName, ".txt");
    };
}

DataTableManager::TableSource DataTableManager::folderSource(const std::string& dir) {
    // The folder name is captured by value, so the source may outlive the caller's string.
    return [dir](const std::string& tableName) -> std::optional<std::string> {
        // Binary mode keeps CR and LF as they are in the file; splitPieces counts both.
        std::ifstream in(dir + "/" + tableName + ".txt", std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream text;
        // An empty file sets the fail bit on the string stream, not on the file stream, so it
        // comes back as empty text and parseTable reports the absent name row.
        text << in.rdbuf();
        if (in.bad())
            return std::nullopt;
        return text.str();
    };
}

DataLoadResult DataTableManager::init() {
    return load(resourceSource(), true);
}

namespace {

template <class T>
void loadInto(DataTable<T>& table, const std::string& tableName, const DataTableManager::TableSource& source,
              DataLoadResult& result) {
    // The assignment discards whatever the table held before, so a repeated load replaces records
    // and ends the life of pointers to the old ones.
    table = DataTableManager::makeTable<T>(tableName, result.errors, source);
    ++result.tables;
    result.rows += table.size();
}

} // namespace

DataLoadResult DataTableManager::load(const TableSource& source, bool localiseTexts) {
    DataLoadResult result;
    forEachTable([&](const std::string& name, auto& table) { loadInto(table, name, source, result); });
    // Errors are checked only after the full walk, so one run lists the problems of all tables.
    // The counts in the result are not reset on failure: they still tell what was read before
    // clear.
    if (!result.errors.empty()) {
        result.ok = false;
        clear();
        return result;
    }
    // This must follow the whole walk, since the local table is loaded after pets and items but
    // before points.
    if (localiseTexts)
        localise();
    return result;
}

// A text id is the record id plus a fixed offset, so pet 3 uses text 4003. Each text is fetched
// before it is removed from localTable, and a second pass would no longer find the removed ones.
void DataTableManager::localise() {
    for (ModelPet& pet : petTable) {
        pet.name = DEF::getLLStrNotNull(pet.id + 4000, pet.name);
        localTable.remove(pet.id + 4000);
    }
    // Names and descriptions lie only 100 apart: the name of skill 101 would be text 4301, which
    // is the description of skill 1. Skill ids therefore have to stay within 100 to keep their
    // texts apart.
    for (ModelPetSkill& skill : petSkillTable) {
        skill.name = DEF::getLLStrNotNull(skill.id + 4200, skill.name);
        skill.desc = DEF::getLLStrNotNull(skill.id + 4300, skill.desc);
        localTable.remove(skill.id + 4200);
        localTable.remove(skill.id + 4300);
    }
    for (ModelItem& item : itemTable) {
        item.name = DEF::getLLStrNotNull(item.id + 5000, item.name);
        item.desc = DEF::getLLStrNotNull(item.id + 6000, item.desc);
        // The name text stays: other screens look it up by id.
        localTable.remove(item.id + 6000);
    }
    for (ModelEnemy& enemy : enemyTable) {
        enemy.name = DEF::getLLStrNotNull(enemy.id + 7000, enemy.name);
        localTable.remove(enemy.id + 7000);
    }
    // Nothing is removed from here on: the texts of points, guns and equipment stay in localTable.
    for (ModelPoint& point : pointTable) {
        point.name = DEF::getLLStrNotNull(point.id + 8000, point.name);
        point.desc = DEF::getLLStrNotNull(point.id + 8100, point.desc);
    }
    for (ModelGun& gun : gunTable)
        gun.description = DEF::getLLStrNotNull(gun.id + 9000, "");
    for (ModelEquip& equip : equipTable)
        equip.name = DEF::getLLStrNotNull(equip.id + 11000, "");
}

// Destroys the records, so pointers to them must not be kept across this call. The column layout
// that parseTable resets through T::resetHeader is not touched here.
void DataTableManager::clear() {
    forEachTable([](const std::string&, auto& table) { table.clear(); });
}
