#pragma once
#include <string>
#include <vector>

/// Reads the fields of one record from the cells of a data row, or finds where each field's
/// column sits in the column-name row. A record kind lists its fields, in column order, by
/// calling `field` once per field with the column's exact name.
class RowFields {
public:
    /// Resolving: note the position of every field's column in `tableHead` (-1 when missing).
    explicit RowFields(const std::vector<std::string>& tableHead);
    /// Reading: convert the cell at each field's resolved position.
    RowFields(const std::vector<std::string>& cells, const std::vector<int>& positions);

    void field(const char* column, int& value);
    void field(const char* column, float& value);
    void field(const char* column, std::string& value);

    /// Resolving: the positions found, one per field, in field order.
    const std::vector<int>& positions() const { return positions_; }
    /// Resolving: each field's column name and cell type ("int", "float" or "string"), in field order.
    const std::vector<std::string>& columns() const { return columns_; }
    const std::vector<std::string>& types() const { return types_; }
    /// Resolving: the fields whose column is not in the name row.
    const std::vector<std::string>& missingColumns() const { return missing_; }
    /// Reading: the first field whose column has no cell in this row ("" when every field had one).
    const std::string& firstColumnWithoutCell() const { return noCell_; }

private:
    const std::string* cellFor(const char* column, const char* type);

    bool resolving_ = false;
    const std::vector<std::string>* tableHead_ = nullptr;
    const std::vector<std::string>* cells_ = nullptr;
    std::vector<int> positions_;
    std::vector<std::string> columns_;
    std::vector<std::string> types_;
    std::vector<std::string> missing_;
    std::string noCell_;
    std::size_t next_ = 0;  // index of the next field while reading
};

/// Cell conversions: a number that is empty or malformed reads as 0.
namespace cell {
/// A decimal integer; surrounding spaces and a sign allowed; "1.5", "" or "x" give 0.
int toInt(const std::string& text);
/// A decimal number with a point; surrounding spaces and a sign allowed; anything else gives 0.
float toFloat(const std::string& text);
/// Why a non-empty cell reads as 0 instead of its value ("" when it reads as written, or is empty).
std::string intFault(const std::string& text);
std::string floatFault(const std::string& text);
}

/// Cuts a line at every TAB; empty cells stay empty cells.
std::vector<std::string> splitCells(const std::string& line);

/// One thing wrong with a line of a table: the column concerned and what is wrong.
struct RowProblem {
    std::string column;
    std::string what;
};

/// The contract of every record kind: its id and the reading of one line of its table.
class IDataRow {
public:
    virtual ~IDataRow() = default;
    virtual int getId() const = 0;
    /// Consumes one non-empty line: the first three lines of a table fill the kind's header
    /// lists, every later one is a data row. Returns what is wrong with the line (empty: fine).
    virtual std::vector<RowProblem> ParseDataRow(const std::string& line) = 0;
};

/// The shared part of every record kind `T` (which lists its fields in `fields(RowFields&)` and
/// has an int `id`). The three header lists belong to the kind, not to a record: every record
/// of the kind reads its cells through them.
template <class T>
class DataRow : public IDataRow {
public:
    static inline std::vector<std::string> TableHead;
    static inline std::vector<std::string> ColumnType;
    static inline std::vector<std::string> ColumnKeyDeclare;
    /// Where each field's column sits in `TableHead`, found once when the name row is read.
    static inline std::vector<int> columnPositions;

    /// Forgets the header lists, so the next table of this kind starts fresh.
    static void resetHeader() {
        TableHead.clear();
        ColumnType.clear();
        ColumnKeyDeclare.clear();
        columnPositions.clear();
    }

    int getId() const override { return static_cast<const T*>(this)->id; }

    std::vector<RowProblem> ParseDataRow(const std::string& line) override {
        std::vector<std::string> cells = splitCells(line);
        if (TableHead.empty()) {
            TableHead = std::move(cells);
            return resolveColumns();
        }
        if (ColumnType.empty()) {
            ColumnType = std::move(cells);
            return {};
        }
        if (ColumnKeyDeclare.empty()) {
            ColumnKeyDeclare = std::move(cells);
            return {};
        }
        RowFields reader(cells, columnPositions);
        static_cast<T*>(this)->fields(reader);
        if (!reader.firstColumnWithoutCell().empty())
            return {{reader.firstColumnWithoutCell(),
                     "the row has no cell for it (" + std::to_string(cells.size()) + " cells, " +
                         std::to_string(TableHead.size()) + " columns)"}};
        return {};
    }

private:
    static std::vector<RowProblem> resolveColumns() {
        RowFields resolver(TableHead);
        T probe;
        probe.fields(resolver);
        columnPositions = resolver.positions();
        std::vector<RowProblem> problems;
        for (const std::string& name : resolver.missingColumns())
            problems.push_back({name, "missing from the column-name row"});
        return problems;
    }
};
