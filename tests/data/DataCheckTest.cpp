#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DataFixture.h"
#include "data/DataCheck.h"

namespace fs = std::filesystem;

namespace {

class DataCheckCopy : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(data_fixture::shippedDir()))
            fs::copy_file(entry.path(), fs::path(dir.path()) / entry.path().filename());
    }
    // The tables are static and would otherwise still be loaded when the next test starts.
    void TearDown() override { DataTableManager::clear(); }

    std::string table(const std::string& name) const { return data_fixture::readFile(dir.file(name + ".txt")); }
    void setTable(const std::string& name, const std::string& text) const { dir.write(name + ".txt", text); }

    // Hands back both results of a run: the return code, and through `output` the report text,
    // which the tests search and also print when they fail.
    int check(std::string& output) const {
        std::ostringstream out;
        const int rc = DataCheck::run(dir.path(), out);
        output = out.str();
        return rc;
    }

    testing_support::TempDir dir;
};

// Splits at line feeds and drops them. A final line feed adds no empty line at the end, so the
// last element is the last real row and push_back() adds the row right after it.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Ends every line with a line feed, the last one included, even if the text that was split had
// none there.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// The table with one column cut out of every line.
std::string withoutColumn(const std::string& text, const std::string& column) {
    std::vector<std::string> lines = splitLines(text);
    std::vector<std::string> names = splitCells(lines.front());
    // The position comes from the name row and is then used for all lines. The column must exist:
    // without a match, index ends at names.size(), where there is no cell to erase.
    std::size_t index = 0;
    while (index < names.size() && names[index] != column)
        ++index;
    for (std::string& line : lines) {
        std::vector<std::string> cells = splitCells(line);
        cells.erase(cells.begin() + static_cast<long>(index));
        line.clear();
        // The tab goes before each cell but the first, so no extra empty cell appears at the end
        // of the line.
        for (std::size_t i = 0; i < cells.size(); ++i)
            line += (i ? "\t" : "") + cells[i];
    }
    return joinLines(lines);
}

// The table with the cell of `column` on line `line` (counted from 1) set to `value`.
std::string withCell(const std::string& text, int line, const std::string& column, const std::string& value) {
    std::vector<std::string> lines = splitLines(text);
    const std::vector<std::string> names = splitCells(lines.front());
    std::vector<std::string> cells = splitCells(lines[static_cast<std::size_t>(line - 1)]);
    // A column name that is not in the table changes nothing, so a typing mistake in a test shows
    // up as a missing report. The row must have a cell at that position.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == column)
            cells[i] = value;
    std::string joined;
    for (std::size_t i = 0; i < cells.size(); ++i)
        joined += (i ? "\t" : "") + cells[i];
    lines[static_cast<std::size_t>(line - 1)] = joined;
    return joinLines(lines);
}

} // namespace

TEST(DataCheck, TheShippedTablesPass) {
    std::ostringstream out;
    EXPECT_EQ(DataCheck::run(data_fixture::shippedDir(), out), 0) << out.str();
    EXPECT_NE(out.str().find("24 tables"), std::string::npos) << out.str();
    // An empty gun table stands for all of them here: the checker has to drop what it loaded.
    EXPECT_TRUE(DataTableManager::gunTable.empty());  // the check leaves nothing loaded
}

TEST_F(DataCheckCopy, EveryFatalErrorIsReported) {
    // The column is cut from the header rows and the data rows alike, so the remaining cells still
    // line up and the missing name is the sole error in this table.
    setTable("gun", withoutColumn(table("gun"), "shotSpd"));
    std::vector<std::string> levels = splitLines(table("level"));
    levels.push_back(levels[4]);  // level 2 once more, on line 44
    setTable("level", joinLines(levels));
    fs::remove(dir.file("sound.txt"));

    std::string output;
    EXPECT_NE(check(output), 0);
    EXPECT_NE(output.find("data table \"gun\", line 1, column \"shotSpd\": missing from the column-name row"),
              std::string::npos) << output;
    EXPECT_NE(output.find("data table \"level\", line 44, column \"id\": duplicate id 2 (first on line 5)"),
              std::string::npos) << output;
    EXPECT_NE(output.find("data table \"sound\": the table cannot be read"), std::string::npos) << output;
    // One error for each of the three damaged tables: the missing column is reported once, not
    // again for every gun.
    EXPECT_NE(output.find("3 fatal data error(s)"), std::string::npos) << output;
}

TEST_F(DataCheckCopy, BrokenReferencesAreReported) {
    // Chapter 5's boss is renumbered out of the enemy table, and the Stone of Life removed.
    std::vector<std::string> enemies = splitLines(table("enemy"));
    for (std::string& line : enemies)
        if (line.rfind("105\t", 0) == 0)
            line.replace(0, 3, "999");
    setTable("enemy", joinLines(enemies));
    std::vector<std::string> items = splitLines(table("item"));
    std::vector<std::string> kept;
    for (const std::string& line : items)
        if (line.rfind("905\t", 0) != 0)
            kept.push_back(line);
    setTable("item", joinLines(kept));

    std::string output;
    EXPECT_NE(check(output), 0);
    EXPECT_NE(output.find("data table \"chapter\", id 5: boss 105 is not in enemy"), std::string::npos) << output;
    // Removing one item breaks two rules: the id itself is required in the item table, and the
    // first goods row still points to it.
    EXPECT_NE(output.find("data table \"item\": id 905 is missing"), std::string::npos) << output;
    EXPECT_NE(output.find("goods\", id 1: itemId 905 is no item"), std::string::npos) << output;
}

// A translation that loses the "S%" of its English text, or gains a colour tag, is reported with
// its id and column; a reordered sentence and an untranslated cell are fine.
TEST_F(DataCheckCopy, TranslationsKeepPlaceholdersAndColourTags) {
    std::vector<std::string> local = splitLines(table("local"));
    const std::vector<std::string> names = splitCells(local.front());
    // Finds a column's position by name, so the test does not depend on the order of the
    // languages. The name must exist, or the result lies one past the last cell.
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    // Changes `local` in place. An id that is not found leaves the table as it was.
    const auto setCell = [&](const std::string& id, const std::string& name, const std::string& text) {
        for (std::string& line : local) {
            if (line.rfind(id + "\t", 0) != 0) continue;
            std::vector<std::string> cells = splitCells(line);
            cells[column(name)] = text;
            line.clear();
            for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
        }
    };
    setCell("1127", "de", "Nicht genug!");                                  // lost S%
    setCell("1133", "ru", "Продать за S% <color=#FF5858>монет</color>?");  // added a tag
    setCell("1134", "ja", "S%を使って復活しますか？");                          // reordered: fine
    setCell("1135", "fr", "");                                              // untranslated: fine
    setTable("local", joinLines(local));

    std::string output;
    EXPECT_NE(check(output), 0);
    EXPECT_NE(output.find("\"local\", id 1127, column de: placeholders and colour tags are none where English "
                          "has S%"), std::string::npos) << output;
    // The report does not follow the order of the text: S% comes first in the cell but last here.
    // Comparing without regard to order is what lets the reordered Japanese sentence pass.
    EXPECT_NE(output.find("id 1133, column ru: placeholders and colour tags are </color> <color=#FF5858> S% "
                          "where English has S%"), std::string::npos) << output;
    EXPECT_EQ(output.find("id 1134"), std::string::npos) << output;
    EXPECT_EQ(output.find("id 1135"), std::string::npos) << output;
}

TEST_F(DataCheckCopy, CellsTheLoaderReadsAsZeroAndRowsItDropsAreReported) {
    std::string level = table("level");
    level = withCell(level, 4, "exp", "lots");
    level = withCell(level, 5, "hp", "1.5");
    level = withCell(level, 6, "exp", "99999999999");
    level = withCell(level, 7, "hp", "");  // an empty number is a 0 on purpose: not reported
    setTable("level", level);
    std::string gun = withCell(table("gun"), 4, "minAtk", "nan");
    // The second edit works on the text that already holds the first, so both bad cells reach the
    // file.
    setTable("gun", withCell(gun, 5, "maxAtk", "inf"));
    // The leading tab makes the id cell empty. The row is simply added to the text, so the shipped
    // table must end with a line break, or this would run on from its last row.
    setTable("achievement", table("achievement") + "\t1\t1\t1\t1\t1\t1\t1\t0\tno id\n");
    std::vector<std::string> talent = splitLines(table("talent"));
    talent.erase(talent.begin() + 1);  // the type row is gone: the key row and talent 1 move up
    setTable("talent", joinLines(talent));
    std::vector<std::string> trade = splitLines(table("trade"));
    trade[0] = "id\titems\trewardType\treward\tdaily\tnum";  // two int columns renamed: harmless
    trade[1] = "int\tint\tstring\tint\tint\tint";             // an int and a string column swapped
    // Cutting from the last tab on removes the separator too, which leaves 5 cells. An empty last
    // cell would have kept its tab and counted as the sixth.
    trade[4] = trade[4].substr(0, trade[4].rfind('\t'));        // cut short: the last cell is gone
    setTable("trade", joinLines(trade));

    std::string output;
    EXPECT_NE(check(output), 0);
    const std::vector<std::string> expected = {
        "data table \"level\", line 4, column \"exp\": \"lots\" is not a whole number; it reads as 0",
        "data table \"level\", line 5, column \"hp\": \"1.5\" is not a whole number (a fraction); it reads as 0",
        "data table \"level\", line 6, column \"exp\": \"99999999999\" is out of the range of a whole number",
        "data table \"gun\", line 4, column \"minAtk\": \"nan\" is not a finite number",
        "data table \"gun\", line 5, column \"maxAtk\": \"inf\" is not a finite number",
        "data table \"achievement\", line 14, column \"id\": the id cell is empty; the row is dropped",
        "data table \"talent\", line 2, column \"id\": the column-type row says \"key\"",
        "data table \"trade\", line 2, column \"items\": declared int, but the game reads it as string",
        "data table \"trade\", line 2, column \"rewardType\": declared string, but the game reads it as int",
        "data table \"trade\", line 5: the line is cut short (5 cells for 6 columns)",
    };
    // Each message is looked for on its own, so their order is free and further messages caused by
    // the same damage do not fail the test.
    for (const std::string& line : expected)
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_EQ(output.find("line 7, column \"hp\""), std::string::npos) << output;
}
