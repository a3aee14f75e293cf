/*
 * Checks the raw text of one table and returns messages for its faults, without loading any
 * record. The text is split into non-empty lines; the first two give the column names and types,
 * and the records start at the fourth. Each field the record kind reads is first located in the
 * header, then its cell is tested in every record. The helpers append to one list and never stop
 * the walk, so a single pass gathers the faults of the whole table.
 */
#include "data/CellCheck.h"

namespace {

using Problems = std::vector<std::string>;

// `number` is the line's place in the text, kept for the messages; it can differ from the index in
// `lines`, because empty lines are left out there.
struct Line {
    int number = 0;
    std::vector<std::string> cells;
};

bool isTypeWord(const std::string& text) { return text == "int" || text == "float" || text == "string"; }

int columnOf(const std::vector<std::string>& names, const std::string& column) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == column)
            return static_cast<int>(i);
    return -1;
}

/// The type row must name a type in every cell: a row of data there means the real type row
/// is missing, and the loader has taken the first record for a header.
void checkTypeRow(const std::string& tableName, const Line& names, const Line& types, Problems& out) {
    for (std::size_t i = 0; i < types.cells.size(); ++i) {
        if (isTypeWord(types.cells[i]))
            continue;
        const std::string column = i < names.cells.size() ? names.cells[i] : "";
        out.push_back(dataErrorMessage(tableName, types.number, column,
                                       "the column-type row says \"" + types.cells[i] +
                                           "\", not int, float or string (is the type row missing? then the "
                                           "first record was taken for a header and dropped)"));
        // One message is enough: when a record stands in for the type row, nearly every cell would
        // fail. With names "id,name" and types "1,Bob", only the "1" is reported.
        return;
    }
    if (types.cells.size() < names.cells.size())
        out.push_back(dataErrorMessage(tableName, types.number, "",
                                       "the column-type row has " + std::to_string(types.cells.size()) +
                                           " cells for " + std::to_string(names.cells.size()) + " columns"));
}

void checkCell(const std::string& tableName, const Line& row, const std::string& column, const std::string& type,
               const std::string& text, Problems& out) {
    // The type is the one the game reads, not the one the table declares. Text columns have no
    // fault, since any content is a valid string.
    const std::string fault = type == "int" ? cell::intFault(text) : type == "float" ? cell::floatFault(text) : "";
    if (!fault.empty())
        out.push_back(dataErrorMessage(tableName, row.number, column, fault + "; it reads as 0"));
}

void checkId(const std::string& tableName, const Line& row, int idColumn, Problems& out) {
    // The negative test must come first: -1 cast to an unsigned size would become a huge index. A
    // line too short to reach the id is reported by the caller.
    if (idColumn < 0 || static_cast<std::size_t>(idColumn) >= row.cells.size())
        return;
    const std::string& text = row.cells[static_cast<std::size_t>(idColumn)];
    if (text.find_first_not_of(" \t") == std::string::npos) {
        // Covers ids that are blank, or whole numbers of 0 or less. A malformed number such as
        // "1x" is left to the end of the record loop in `check`.
        out.push_back(dataErrorMessage(tableName, row.number, "id", "the id cell is empty; the row is dropped"));
    } else if (cell::intFault(text).empty() && cell::toInt(text) <= 0) {
        out.push_back(dataErrorMessage(tableName, row.number, "id", "id " + text + " is not above 0; the row is dropped"));
    }
}

} // namespace

std::vector<std::string> CellCheck::check(const std::string& tableName, const std::string& text, const Fields& fields) {
    std::vector<Line> lines;
    for (const TablePiece& piece : splitPieces(withoutByteOrderMark(text)))
        if (!piece.text.empty())
            lines.push_back({piece.lineNumber, splitCells(piece.text)});
    Problems out;
    if (lines.size() < 3)
        return out;  // the loader reports a table without its header rows
    const Line& names = lines[0];
    const Line& types = lines[1];
    checkTypeRow(tableName, names, types, out);

    // Runs parallel to `fields.columns`, so the push has to come before the `continue`. A column
    // the header lacks is stored as -1, and its cells are skipped below.
    std::vector<int> positions;
    for (std::size_t f = 0; f < fields.columns.size(); ++f) {
        const int at = columnOf(names.cells, fields.columns[f]);
        positions.push_back(at);
        if (at < 0 || static_cast<std::size_t>(at) >= types.cells.size())
            continue;
        const std::string& declared = types.cells[static_cast<std::size_t>(at)];
        // A column moved without its type (or two columns swapped) reads the wrong cells.
        if (isTypeWord(declared) && declared != fields.types[f])
            out.push_back(dataErrorMessage(tableName, types.number, fields.columns[f],
                                           "declared " + declared + ", but the game reads it as " + fields.types[f] +
                                               " (columns moved or swapped?)"));
    }
    const int idColumn = columnOf(names.cells, "id");
    // Index 2, the third line, is a header row that is not examined. A table of exactly three
    // lines therefore gets its header checks and no record checks.
    for (std::size_t l = 3; l < lines.size(); ++l) {
        const Line& row = lines[l];
        if (row.cells.size() < names.cells.size())
            out.push_back(dataErrorMessage(tableName, row.number, "",
                                           "the line is cut short (" + std::to_string(row.cells.size()) + " cells for " +
                                               std::to_string(names.cells.size()) + " columns)"));
        checkId(tableName, row, idColumn, out);
        // A short line still has the cells it does contain checked. "id" is passed over here
        // because a bad id drops the row and does not read as 0, so it gets its own message below.
        for (std::size_t f = 0; f < fields.columns.size(); ++f) {
            const int at = positions[f];
            if (at < 0 || static_cast<std::size_t>(at) >= row.cells.size() || fields.columns[f] == "id")
                continue;
            checkCell(tableName, row, fields.columns[f], fields.types[f], row.cells[static_cast<std::size_t>(at)], out);
        }
        if (idColumn >= 0 && static_cast<std::size_t>(idColumn) < row.cells.size()) {
            const std::string& id = row.cells[static_cast<std::size_t>(idColumn)];
            const std::string fault = cell::intFault(id);
            if (!fault.empty())
                out.push_back(dataErrorMessage(tableName, row.number, "id", fault + "; the row is dropped"));
        }
    }
    return out;
}
