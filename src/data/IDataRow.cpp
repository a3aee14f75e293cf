/*
 * Maps the named columns of a tab-separated table to typed record fields, and converts cells to
 * numbers. A RowFields works in one of two modes: built from the name row, it looks up where each
 * requested column stands; built from a data row and those positions, it hands out the cells. Both
 * passes go through the same field calls, which must come in the same order, because positions are
 * matched by call order and not by name. The number readers turn bad text into 0 silently, while
 * the fault functions describe what is wrong with it.
 */
#include "data/IDataRow.h"

#include <charconv>
#include <cmath>
#include <limits>

// Only the address of the name row is kept, so the vector must outlive this object; the same holds
// for the cells in the other constructor.
RowFields::RowFields(const std::vector<std::string>& tableHead)
    : resolving_(true), tableHead_(&tableHead) {}

RowFields::RowFields(const std::vector<std::string>& cells, const std::vector<int>& positions)
    : cells_(&cells), positions_(positions) {}

// With the name row "id, name, hp", a record asking for id and hp resolves to positions 0 and 2;
// the row "7, x, 50" then yields "7" and "50". A null result tells the field functions to leave
// the value alone.
const std::string* RowFields::cellFor(const char* column, const char* type) {
    if (resolving_) {
        columns_.push_back(column);
        types_.push_back(type);
        int found = -1;
        for (std::size_t i = 0; i < tableHead_->size(); ++i) {
            // When a column name occurs twice, the first one wins.
            if ((*tableHead_)[i] == column) {
                found = static_cast<int>(i);
                break;
            }
        }
        positions_.push_back(found);
        if (found < 0)
            missing_.push_back(column);
        return nullptr;
    }
    const int position = next_ < positions_.size() ? positions_[next_] : -1;
    // Advances even for an absent column, otherwise later fields would read their neighbour's
    // cell.
    ++next_;
    // A column missing from the name row was reported with that row; the field keeps its default.
    if (position < 0)
        return nullptr;
    if (static_cast<std::size_t>(position) >= cells_->size()) {
        // Only the first column without a cell is remembered for a short row.
        if (noCell_.empty())
            noCell_ = column;
        return nullptr;
    }
    return &(*cells_)[static_cast<std::size_t>(position)];
}

void RowFields::field(const char* column, int& value) {
    if (const std::string* text = cellFor(column, "int"))
        value = cell::toInt(*text);
}

void RowFields::field(const char* column, float& value) {
    if (const std::string* text = cellFor(column, "float"))
        value = cell::toFloat(*text);
}

void RowFields::field(const char* column, std::string& value) {
    // Text is taken as it stands, with surrounding spaces kept; only numbers are trimmed.
    if (const std::string* text = cellFor(column, "string"))
        value = *text;
}

namespace {

// The text without surrounding spaces and without a leading '+', which from_chars refuses;
// none when nothing is left to read.
bool trimmedNumber(const std::string& text, const char*& first, const char*& last) {
    first = text.data();
    last = text.data() + text.size();
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
        --last;
    // A second sign is refused here, since "+-5" would otherwise be read as -5 once the plus is
    // gone.
    if (first < last && *first == '+') {
        ++first;
        if (first < last && (*first == '-' || *first == '+'))
            return false;
    }
    return first < last;
}

// Tells an empty cell, which is no fault, from a lone "+", which is one; trimmedNumber returns
// false for both.
bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

} // namespace

namespace cell {

int toInt(const std::string& text) {
    const char* first = nullptr;
    const char* last = nullptr;
    if (!trimmedNumber(text, first, last))
        return 0;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "12abc" gives 0, not 12, and so does a value too large for
    // int.
    if (error != std::errc() || end != last)
        return 0;
    return value;
}

float toFloat(const std::string& text) {
    const char* first = nullptr;
    const char* last = nullptr;
    if (!trimmedNumber(text, first, last))
        return 0;
    float value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars accepts "inf" and "nan", so these need their own test.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return 0;
    return value;
}

std::string intFault(const std::string& text) {
    const char* first = nullptr;
    const char* last = nullptr;
    if (!trimmedNumber(text, first, last))
        return blank(text) ? "" : "\"" + text + "\" is not a whole number";
    // Read in a wider type so that 3000000000 is reported as out of range instead of as malformed.
    long long wide = 0;
    const auto [end, error] = std::from_chars(first, last, wide);
    if (error == std::errc() && end == last) {
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return "\"" + text + "\" is out of the range of a whole number";
        return "";
    }
    if (error == std::errc::result_out_of_range)
        return "\"" + text + "\" is out of the range of a whole number";
    // For "1.5" the integer read stops at the point; since the text is a valid float, the message
    // can say so.
    if (floatFault(text).empty())
        return "\"" + text + "\" is not a whole number (a fraction)";
    return "\"" + text + "\" is not a whole number";
}

std::string floatFault(const std::string& text) {
    const char* first = nullptr;
    const char* last = nullptr;
    if (!trimmedNumber(text, first, last))
        return blank(text) ? "" : "\"" + text + "\" is not a number";
    float value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range)
        return "\"" + text + "\" is out of the range of a number";
    if (error != std::errc() || end != last)
        return "\"" + text + "\" is not a number";
    if (!std::isfinite(value))
        return "\"" + text + "\" is not a finite number";
    return "";
}

} // namespace cell

// Empty cells are kept so that positions stay aligned with the name row: two tabs in a row give an
// empty cell between them, and an empty line gives one empty cell.
std::vector<std::string> splitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}
