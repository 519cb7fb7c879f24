#pragma once

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::ui::report {

// One level of a report's data: a query with its bound values. Below the first level, `parentKeys`
// and `keys` relate each row to the row of the level above whose key columns hold the same values
// (RELATE parentKeys[i] TO keys[i]).
struct ReportLevel {
    QString sql;
    QVariantList values;
    QStringList parentKeys;
    QStringList keys;
};

// One query's result, read whole.
struct ResultTable {
    QStringList columns;
    std::vector<QVariantList> rows;
};

// The data of a report: one query per level (at most three), each run once, and every row of a
// lower level related to its parent row by the key columns. A row whose parent is missing, or whose
// key holds Null, belongs to no parent and is not shown.
class ReportData {
public:
    static constexpr int MaxLevels = 3;

    // Runs the queries on the session. A failing query throws DatabaseError; a key column that a
    // query lacks, or more than three levels, throw ReportError.
    static ReportData read(Session& session, const std::vector<ReportLevel>& levels);
    // Data already at hand, related the same way (a report filled by its screen).
    static ReportData relate(std::vector<ResultTable> tables, const std::vector<ReportLevel>& levels);

    int levelCount() const { return static_cast<int>(tables_.size()); }
    const ResultTable& table(int level) const { return tables_.at(level); }
    // The rows of `level` that belong to row `parentRow` of the level above, in query order; for
    // the first level every row (parentRow is ignored).
    std::vector<int> children(int level, int parentRow) const;

private:
    std::vector<ResultTable> tables_;
    // For each level below the first: the parent's row number to its children's row numbers.
    std::vector<QHash<int, std::vector<int>>> children_;
};

} // namespace medvale::ui::report
