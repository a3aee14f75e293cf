#pragma once
#include <string>
#include <vector>

#include "data/DataTable.h"
#include "data/Records.h"

/// Checks the translations of the text table against the English column: a translation must
/// keep every "S%" placeholder and every colour tag the English text has, and add none.
class LocalCheck {
public:
    /// One line per translated cell that differs, naming the text id and the column.
    static std::vector<std::string> problems(const DataTable<ModelLocal>& table);
    /// The markup of a text in order: each "S%", "<color=...>" and "</color>".
    static std::vector<std::string> markup(const std::string& text);
};
