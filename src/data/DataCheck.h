#pragma once
#include <ostream>
#include <string>
#include <vector>

/// The designers' check of a folder of tables (`cryptwake --check-data DIR`).
class DataCheck {
public:
    /// Loads the 24 tables from DIR/NAME.txt and prints every fatal data error (table, line,
    /// column), then every broken reference between the tables and to the ids the game relies
    /// on. Returns 0 and prints a one-line summary when there is neither; 1 otherwise. The
    /// tables are left empty afterwards.
    static int run(const std::string& dir, std::ostream& out);

    /// Broken references among the tables loaded now in `DataTableManager` (before the
    /// localisation pass): ids one table or the game names that are missing from the table
    /// they name, bad lists and ranges. One line per problem; empty when all hold.
    static std::vector<std::string> crossReferences();

    /// The tables the game cannot play without (guns, levels, chapters, enemies, items, pets):
    /// one line for each that is empty or lacks an id the game uses; empty when all hold.
    static std::vector<std::string> neededTableProblems();

    /// The local text ids the screens, tips and dialogue show by number.
    static const std::vector<int>& gameTextIds();
};
