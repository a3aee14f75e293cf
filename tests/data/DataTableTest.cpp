/*
 * Feeds small handwritten tables to the table loader and checks the records, the error texts and
 * the behaviour of the finished DataTable. Most tests go through parseLevels(), which turns text
 * into a table and collects errors, and then compare describe(), which writes the records as one
 * string in enumeration order. The last two tests use makeTable() instead, which has to find the
 * text itself, first in a given folder and then on the resource path. The column headers of the
 * last parse stay behind in static members of the record type, so one load could affect the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"

namespace {

// The level table is the smallest record kind: id, exp, hp.
const std::string kLevelHead = "id\texp\thp\nint\tint\tint\nkey\t\t\n";

DataTable<ModelLevel> parseLevels(const std::string& text, std::vector<std::string>& errors) {
    return DataTableManager::parseTable<ModelLevel>("level", text, errors);
}

// "id:exp:hp" of every record, in enumeration order.
std::string describe(const DataTable<ModelLevel>& table) {
    std::string out;
    // Each record is followed by a space, the last one too, so the expected strings end with a
    // space.
    for (const ModelLevel& l : table)
        out += std::to_string(l.id) + ":" + std::to_string(l.exp) + ":" + std::to_string(l.hp) + " ";
    return out;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. This matters when "\n" becomes "\r\n": starting
    // again at the same place would find the new "\n" and never finish.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(DataTable, LineEndingsBlankLinesByteOrderMarkAndMissingFinalBreakLoadTheSameRecords) {
    const std::string lf = kLevelHead + "1\t50\t120\n2\t80\t150\n3\t120\t181\n";
    // Different spellings of one and the same table; each must give the same three records and no
    // error.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"LF", lf},
        {"CR LF", replaceAll(lf, "\n", "\r\n")},
        {"CR only", replaceAll(lf, "\n", "\r")},
        {"no final break", lf.substr(0, lf.size() - 1)},
        {"UTF-8 byte-order mark, as editors save", "\xEF\xBB\xBF" + replaceAll(lf, "\n", "\r\n")},
        {"blank lines everywhere", "\n\nid\texp\thp\n\n\r\nint\tint\tint\n\nkey\t\t\n\n1\t50\t120\n\n\n2\t80\t150\r\n"
                                   "\r\n3\t120\t181\n\n"},
    };
    for (const auto& [name, text] : cases) {
        std::vector<std::string> errors;
        const DataTable<ModelLevel> table = parseLevels(text, errors);
        EXPECT_TRUE(errors.empty()) << name << ": " << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(describe(table), "1:50:120 2:80:150 3:120:181 ") << name;
    }
}

TEST(DataTable, ColumnOrderAndExtraColumnsDoNotMatter) {
    std::vector<std::string> errors;
    // Here id is the third column and "note" is unknown to the record. Cells are matched by column
    // name, so the row 120, first, 1, 50 gives id 1, exp 50 and hp 120.
    const DataTable<ModelLevel> shuffled = parseLevels(
        "hp\tnote\tid\texp\nint\tstring\tint\tint\n\t\tkey\t\n120\tfirst\t1\t50\n150\tsecond\t2\t80\n", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(describe(shuffled), "1:50:120 2:80:150 ");
}

TEST(DataTable, RowsWithoutAPositiveIdAreNotStored) {
    std::vector<std::string> errors;
    // An empty id, "abc" and "1.5" all read as 0, and 0 and -4 are not positive, so five of the
    // six rows are left out without an error. Only id 7 stays.
    const DataTable<ModelLevel> table = parseLevels(
        kLevelHead + "\t1\t1\n0\t2\t2\n-4\t3\t3\nabc\t4\t4\n1.5\t5\t5\n7\t6\t6\n", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(describe(table), "7:6:6 ");
}

TEST(DataTable, CellConversions) {
    struct Case {
        std::string cell;
        int asInt;
        float asFloat;
    };
    // The whole cell must be a number, apart from spaces around it: "12abc" gives 0, not 12.
    // 2147483648 is one more than an int can hold, so it gives 0 there but is exact as a float.
    // "1e3" counts as 1000 for floats only, and "nan" and "inf" give 0 in both.
    const std::vector<Case> cases = {
        {"", 0, 0},         {"12", 12, 12},         {" 12 ", 12, 12},   {"+7", 7, 7},
        {"-3", -3, -3},     {"1.5", 0, 1.5f},       {"abc", 0, 0},      {"12abc", 0, 0},
        {"2147483648", 0, 2147483648.0f},            {"-0.25", 0, -0.25f}, {"1e3", 0, 1000},
        {"nan", 0, 0},      {"inf", 0, 0},          {"+-1", 0, 0},      {"1 2", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell::toInt(c.cell), c.asInt) << "\"" << c.cell << "\"";
        EXPECT_FLOAT_EQ(cell::toFloat(c.cell), c.asFloat) << "\"" << c.cell << "\"";
    }
}

// A table read through a const reference hands out const records: nobody edits shared data by accident.
static_assert(std::is_same_v<decltype(std::declval<const DataTable<ModelLevel>&>().get(1)), const ModelLevel*>);
static_assert(std::is_same_v<decltype(*std::declval<const DataTable<ModelLevel>&>().begin()), const ModelLevel&>);
// Through a table that is not const, get() still returns a record that can be changed. These rules
// are checked while compiling, so breaking one stops the build.
static_assert(std::is_same_v<decltype(std::declval<DataTable<ModelLevel>&>().get(1)), ModelLevel*>);

TEST(DataTable, FieldsTakeTheirTypesAndStringsStayAsWritten) {
    std::vector<std::string> errors;
    // The row ends with a tab, so it has a fifth cell that is empty. Without that tab the row
    // would be too short for hp, which is an error and not a 0.
    const std::string text =
        "id\tname\tmodel\tdentisy\thp\nint\tstring\tint\tfloat\tfloat\nkey\t\t\t\t\n"
        "5\t Ghoul, the \"old\" one \t1.5\t1.25\t\n";
    // An enemy table reads more columns than this; only the ones present are checked here.
    const DataTable<ModelEnemy> table = DataTableManager::parseTable<ModelEnemy>("enemy", text, errors);
    ASSERT_FALSE(errors.empty());  // the other enemy columns are missing
    // Errors do not empty the table: the row is stored with the columns that were found.
    const ModelEnemy* ghoul = table.get(5);
    ASSERT_NE(ghoul, nullptr);
    EXPECT_EQ(ghoul->name, " Ghoul, the \"old\" one ");
    EXPECT_EQ(ghoul->model, 0);          // "1.5" in an int column
    EXPECT_FLOAT_EQ(ghoul->dentisy, 1.25f);
    EXPECT_FLOAT_EQ(ghoul->hp, 0);       // empty cell
}

TEST(DataTable, TheFirstOfTwoColumnsWithTheSameNameIsRead) {
    std::vector<std::string> errors;
    const DataTable<ModelLevel> table =
        parseLevels("id\thp\texp\thp\nint\tint\tint\tint\nkey\t\t\t\n1\t10\t50\t99\n", errors);
    // The second hp column, with 99, is passed over without an error.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(describe(table), "1:50:10 ");
}

TEST(DataTable, EachLoadStartsWithFreshHeaders) {
    std::vector<std::string> errors;
    // The records of this first load are not needed; it is here to fill the static headers, in a
    // different column order from the second load.
    parseLevels(kLevelHead + "1\t50\t120\n", errors);
    const DataTable<ModelLevel> second =
        parseLevels("hp\texp\tid\nint\tint\tint\n\t\tkey\n120\t50\t1\n", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(describe(second), "1:50:120 ");
    // Headers added to those of the first load would give six names here, and headers kept from it
    // would have the wrong order.
    EXPECT_EQ(ModelLevel::TableHead, (std::vector<std::string>{"hp", "exp", "id"}));
    EXPECT_EQ(ModelLevel::ColumnType.size(), 3u);
    EXPECT_EQ(ModelLevel::ColumnKeyDeclare, (std::vector<std::string>{"", "", "key"}));
}

TEST(DataTable, EnumerationFollowsTheFileAndSurvivesRemoval) {
    std::vector<std::string> errors;
    // The ids are out of order on purpose: records come back in file order, not sorted by number.
    DataTable<ModelLevel> table = parseLevels(kLevelHead + "30\t1\t1\n4\t2\t2\n17\t3\t3\n9\t4\t4\n", errors);
    EXPECT_EQ(describe(table), "30:1:1 4:2:2 17:3:3 9:4:4 ");
    // This pointer is taken before another record is removed and must still be the address of
    // record 9 afterwards, so removal may not move the records that stay.
    ModelLevel* kept = table.get(9);
    table.remove(17);
    // Removing an id that is not in the table does nothing.
    table.remove(1234);
    EXPECT_EQ(describe(table), "30:1:1 4:2:2 9:4:4 ");
    EXPECT_EQ(table.get(9), kept);
    EXPECT_FALSE(table.has(17));
    EXPECT_EQ(table.get(17), nullptr);
    EXPECT_EQ(table.size(), 3u);
}

TEST(DataTable, FatalErrorsNameTheTableTheLineAndTheColumn) {
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"column missing from the name row", "id\texp\nint\tint\nkey\t\n1\t50\n",
         {"data table \"level\", line 1, column \"hp\": missing from the column-name row"}},
        {"row too short", kLevelHead + "1\t50\t120\n2\t80\n3\t90\t100\n",
         {"data table \"level\", line 5, column \"hp\": the row has no cell for it (2 cells, 3 columns)"}},
        {"duplicate id, CR LF lines counted as an editor does",
         replaceAll(kLevelHead + "1\t50\t120\n2\t80\t150\n1\t99\t99\n", "\n", "\r\n"),
         {"data table \"level\", line 6, column \"id\": duplicate id 1 (first on line 4)"}},
        {"empty table", "\n\n", {"data table \"level\": the table is empty (no column-name row)"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        parseLevels(c.text, errors);
        // The whole list is compared, so one mistake must give exactly one message: a missing
        // column is not reported again for the data rows, nor does a short row spoil the good one
        // after it.
        EXPECT_EQ(errors, c.expected) << c.name;
    }
}

TEST(DataTable, AMissingTableIsAFatalError) {
    testing_support::TempDir dir;
    std::vector<std::string> errors;
    const DataTable<ModelLevel> table =
        DataTableManager::makeTable<ModelLevel>("level", errors, DataTableManager::folderSource(dir.path()));
    // A missing file is reported through `errors`, and the caller still gets a table, an empty
    // one.
    EXPECT_TRUE(table.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "data table \"level\": the table cannot be read (missing file)");
}

TEST(DataTable, ATableIsReadFromTheResourcePath) {
    testing_support::resetEngine();
    testing_support::TempDir dir;
    // With no source given, makeTable() looks for the table under "data/" in the assets folder,
    // with ".txt" added to its name.
    dir.write("data/level.txt", kLevelHead + "1\t50\t120\n");
    platform::Resources::setAssetsDir(dir.path());
    std::vector<std::string> errors;
    const DataTable<ModelLevel> table = DataTableManager::makeTable<ModelLevel>("level", errors);
    // The assets folder is a setting for the whole process, while `dir` belongs to this test, so
    // the setting must not go on pointing there.
    platform::Resources::setAssetsDir("");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(describe(table), "1:50:120 ");
}
