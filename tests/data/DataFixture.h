#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "data/DataTableManager.h"

namespace data_fixture {

inline std::string shippedDir() {
    return std::string(CRYPTWAKE_SOURCE_ASSETS) + "/data";
}

/// A suite that reads the shipped tables once and drops them after its last test.
class ShippedTablesSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const DataLoadResult result = DataTableManager::load(DataTableManager::folderSource(shippedDir()), false);
        ASSERT_TRUE(result.ok) << result.errors.front();
    }
    static void TearDownTestSuite() { DataTableManager::clear(); }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The three header rows of a shipped table.
inline std::string shippedHeader(const std::string& table) {
    std::istringstream in(readFile(shippedDir() + "/" + table + ".txt"));
    std::string out;
    std::string line;
    for (int n = 0; n < 3 && std::getline(in, line); ++n)
        out += line + "\n";
    return out;
}

/// A data row for `table` with the given cells by column name; other cells empty.
inline std::string rowOf(const std::string& table, const std::map<std::string, std::string>& cells) {
    std::istringstream head(shippedHeader(table));
    std::string names;
    std::getline(head, names);
    std::string out;
    std::size_t start = 0;
    bool first = true;
    while (start <= names.size()) {
        std::size_t tab = names.find('\t', start);
        if (tab == std::string::npos)
            tab = names.size();
        const std::string name = names.substr(start, tab - start);
        auto found = cells.find(name);
        out += (first ? "" : "\t") + (found == cells.end() ? std::string() : found->second);
        first = false;
        start = tab + 1;
    }
    return out + "\n";
}

/// A folder holding all 24 tables with their shipped headers and no rows, plus `rows`.
inline void writeTables(const testing_support::TempDir& dir, const std::map<std::string, std::string>& rows) {
    for (const std::string& table : DataTableManager::tableNames()) {
        auto found = rows.find(table);
        dir.write(table + ".txt", shippedHeader(table) + (found == rows.end() ? "" : found->second));
    }
}

} // namespace data_fixture
