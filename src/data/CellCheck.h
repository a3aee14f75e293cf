#pragma once
#include <string>
#include <vector>

#include "data/DataTableManager.h"

/// The designers' check of the cells of one table text: what the loader reads silently as 0 or
/// drops (a cell that is not a number of its column's type, a row without a usable id, a header
/// row that is missing, a column whose declared type is not its field's, a line cut short). One
/// message per fault, with table, line and column; the loader itself is not changed by it.
class CellCheck {
public:
    template <class T>
    static std::vector<std::string> table(const std::string& tableName, const std::string& text);

private:
    /// What the record kind reads: per field, its column name and its cell type.
    struct Fields {
        std::vector<std::string> columns;
        std::vector<std::string> types;
    };
    static std::vector<std::string> check(const std::string& tableName, const std::string& text, const Fields& fields);
};

template <class T>
std::vector<std::string> CellCheck::table(const std::string& tableName, const std::string& text) {
    static const std::vector<std::string> noNames;
    RowFields resolver(noNames);
    T probe;
    probe.fields(resolver);
    return check(tableName, text, Fields{resolver.columns(), resolver.types()});
}
