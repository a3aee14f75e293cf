#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/DataTable.h"
#include "data/Records.h"

/// What a load of the designer tables found. A fatal data error (a missing table, a column a
/// record reads that the name row lacks, a data row without a cell for it, a duplicate id) is
/// one message naming the table, the line and the column; after any of them every table is
/// left empty, never half-loaded.
struct DataLoadResult {
    bool ok = true;
    std::vector<std::string> errors;
    int tables = 0;        // tables read
    std::size_t rows = 0;  // records stored, over all tables (before the localisation pass)
};

/// The 24 designer tables, each a map from id to record, read once at start-up.
class DataTableManager {
public:
    static DataTable<ModelGun> gunTable;
    static DataTable<ModelLevel> levelTable;
    static DataTable<ModelEnemy> enemyTable;
    static DataTable<ModelGunEft> guneftTable;
    static DataTable<ModelGunLevel> gunLevelTable;
    static DataTable<ModelAchievement> achievementTable;
    static DataTable<ModelPet> petTable;
    static DataTable<ModelPetSkill> petSkillTable;
    static DataTable<ModelTalentTree> talentTreeTable;
    static DataTable<ModelTalent> talentTable;
    static DataTable<ModelItem> itemTable;
    static DataTable<ModelSkill> skillTable;
    static DataTable<ModelGoods> goodsTable;
    static DataTable<ModelArena> arenaTable;
    static DataTable<ModelLocal> localTable;
    static DataTable<ModelTreasure> treasuretable;
    static DataTable<ModelTrade> tradeTable;
    static DataTable<ModelTower> towerTable;
    static DataTable<ModelChapter> chapterTable;
    static DataTable<ModelEquip> equipTable;
    static DataTable<ModelGunShop> gunShopTable;
    static DataTable<ModelSound> soundTable;
    static DataTable<ModelPoint> pointTable;
    static DataTable<ModelGamele> gamebleTable;

    /// The names of the 24 tables in load order ("gun", "level", ... "gamele").
    static const std::vector<std::string>& tableNames();

    /// The whole text of a table by name, or none when it cannot be read.
    using TableSource = std::function<std::optional<std::string>(const std::string& tableName)>;
    /// Reads the resource "data/" + name (the file assets/data/NAME.txt).
    static TableSource resourceSource();
    /// Reads DIR/NAME.txt directly.
    static TableSource folderSource(const std::string& dir);

    /// Called once by the root at start-up: loads the 24 tables from the resources, then
    /// replaces some names and descriptions by their localised texts. Never throws; on a
    /// fatal data error the result lists every one found and all tables are empty.
    static DataLoadResult init();
    /// The same from any source; `localise` false skips the localisation pass.
    static DataLoadResult load(const TableSource& source, bool localise = true);

    /// Loads one table. Problems are appended to `errors`; the returned table holds what was
    /// stored (the caller discards it when `errors` grew).
    template <class T>
    static DataTable<T> makeTable(const std::string& tableName, std::vector<std::string>& errors,
                                  const TableSource& source = resourceSource());
    /// Loads one table from its text; `tableName` only names it in messages.
    template <class T>
    static DataTable<T> parseTable(const std::string& tableName, const std::string& text,
                                   std::vector<std::string>& errors);

    /// Replaces pet, pet skill, item, enemy, point, gun and equipment names and descriptions by
    /// their texts in the device language, and drops the texts that are then no longer needed.
    static void localise();
    /// Empties every table.
    static void clear();
};

/// One piece of a table text: the text between two line-break characters.
struct TablePiece {
    int pieceNumber = 0;  // position among the pieces cut at every CR and every LF, from 0
    int lineNumber = 0;   // line in the file as an editor counts it (CR LF is one break), from 1
    std::string text;
};
/// The text without a leading UTF-8 byte-order mark, which editors write and which would
/// otherwise stick to the first column name.
std::string withoutByteOrderMark(const std::string& text);
/// Cuts a table text at every CR and every LF, keeping the empty pieces.
std::vector<TablePiece> splitPieces(const std::string& text);
/// "data table \"gun\", line 12, column \"hp\": " + what (line and column left out when 0 / "").
std::string dataErrorMessage(const std::string& tableName, int line, const std::string& column,
                             const std::string& what);

template <class T>
DataTable<T> DataTableManager::parseTable(const std::string& tableName, const std::string& text,
                                          std::vector<std::string>& errors) {
    DataTable<T> table;
    T::resetHeader();
    std::unordered_map<int, int> lineOfId;
    bool sawNameRow = false;
    for (const TablePiece& piece : splitPieces(withoutByteOrderMark(text))) {
        if (piece.text.empty())
            continue;
        auto record = std::make_unique<T>();
        const bool nameRow = !sawNameRow;
        sawNameRow = true;
        std::vector<RowProblem> problems = record->ParseDataRow(piece.text);
        for (const RowProblem& p : problems)
            errors.push_back(dataErrorMessage(tableName, piece.lineNumber, p.column, p.what));
        if (nameRow || !problems.empty())
            continue;
        const int id = record->getId();
        if (piece.pieceNumber <= 2 || id <= 0)
            continue;
        auto earlier = lineOfId.find(id);
        if (earlier != lineOfId.end()) {
            errors.push_back(dataErrorMessage(tableName, piece.lineNumber, "id",
                                              "duplicate id " + std::to_string(id) +
                                                  " (first on line " + std::to_string(earlier->second) + ")"));
            continue;
        }
        lineOfId[id] = piece.lineNumber;
        table.add(id, std::move(record));
    }
    if (!sawNameRow)
        errors.push_back(dataErrorMessage(tableName, 0, "", "the table is empty (no column-name row)"));
    return table;
}

template <class T>
DataTable<T> DataTableManager::makeTable(const std::string& tableName, std::vector<std::string>& errors,
                                         const TableSource& source) {
    std::optional<std::string> text = source(tableName);
    if (!text) {
        errors.push_back(dataErrorMessage(tableName, 0, "", "the table cannot be read (missing file)"));
        T::resetHeader();
        return {};
    }
    return parseTable<T>(tableName, *text, errors);
}
