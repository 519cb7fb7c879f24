/*
 * Reads one to MaxLevels result tables for a grouped report and links each level's rows to the
 * rows of the level above. read runs each level's query in turn. relate, which also takes tables
 * read elsewhere, indexes each child level by its key columns and records, for every parent row,
 * the child rows whose key equals the parent's. children then walks that structure.
 */
#include "ui/report/ReportData.h"

#include "core/Session.h"
#include "ui/report/ReportError.h"

#include <QSqlRecord>
#include <numeric>

namespace medvale::ui::report {

namespace {

ResultTable ReadResult(Session& session, const ReportLevel& level) {
    QSqlQuery query = session.Execute(level.sql, level.values);
    ResultTable table;
    // Column names come from the query's record, and every row keeps its values in that column
    // order.
    const QSqlRecord record = query.record();
    for (int column = 0; column < record.count(); ++column)
        table.columns << record.fieldName(column);
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int column = 0; column < record.count(); ++column)
            row << query.value(column);
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<int> ColumnsOf(const ResultTable& table, const QStringList& names) {
    std::vector<int> columns;
    for (const QString& name : names) {
        const auto found =
            std::find_if(table.columns.begin(), table.columns.end(), [&name](const QString& column) {
                // Key names match column names regardless of case. The indexes come back in the
                // order of the names, so the nth key is paired with the nth parent key.
                return column.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (found == table.columns.end())
            throw ReportError("The report's query has no key column " + name + ".");
        columns.push_back(static_cast<int>(found - table.columns.begin()));
    }
    return columns;
}

// The key of a row as one comparable text; nullopt when a key column holds Null, which matches
// nothing.
std::optional<QString> KeyOf(const QVariantList& row, const std::vector<int>& columns) {
    QStringList parts;
    for (int column : columns) {
        if (row.at(column).isNull())
            return std::nullopt;
        parts << row.at(column).toString();
    }
    // Joining with a separator keeps ('1','23') and ('12','3') apart as different keys.
    return parts.join(QChar(0x1F));
}

} // namespace

ReportData ReportData::read(Session& session, const std::vector<ReportLevel>& levels) {
    if (levels.empty() || levels.size() > MaxLevels)
        throw ReportError("A report has one to three levels of data.");
    std::vector<ResultTable> tables;
    for (const ReportLevel& level : levels)
        tables.push_back(ReadResult(session, level));
    return relate(std::move(tables), levels);
}

ReportData ReportData::relate(std::vector<ResultTable> tables, const std::vector<ReportLevel>& levels) {
    if (tables.empty() || tables.size() > MaxLevels || tables.size() != levels.size())
        throw ReportError("A report has one to three levels of data.");
    ReportData data;
    data.tables_ = std::move(tables);
    for (std::size_t level = 1; level < data.tables_.size(); ++level) {
        const ReportLevel& relation = levels[level];
        if (relation.keys.isEmpty() || relation.keys.size() != relation.parentKeys.size())
            throw ReportError(
                "Each level of a grouped report relates to its parent by pairs of key columns.");
        const ResultTable& parents = data.tables_[level - 1];
        const ResultTable& rows = data.tables_[level];
        const std::vector<int> parentColumns = ColumnsOf(parents, relation.parentKeys);
        const std::vector<int> ownColumns = ColumnsOf(rows, relation.keys);

        // Example: parent rows keyed 7 and 9 and child rows keyed 7, 9, 7 give byKey {7: [0, 2],
        // 9: [1]} and children {0: [0, 2], 1: [1]}; child rows keep their query order.
        QHash<QString, std::vector<int>> byKey;
        for (int row = 0; row < static_cast<int>(rows.rows.size()); ++row)
            if (const auto key = KeyOf(rows.rows[row], ownColumns))
                byKey[*key].push_back(row);
        QHash<int, std::vector<int>> children;
        for (int parent = 0; parent < static_cast<int>(parents.rows.size()); ++parent)
            if (const auto key = KeyOf(parents.rows[parent], parentColumns))
                children.insert(parent, byKey.value(*key));
        data.children_.push_back(std::move(children));
    }
    return data;
}

std::vector<int> ReportData::children(int level, int parentRow) const {
    if (level == 0) {
        // Level 0 has no parent, so parentRow is ignored and every row of the first table is
        // listed.
        std::vector<int> all(tables_.front().rows.size());
        std::iota(all.begin(), all.end(), 0);
        return all;
    }
    // at throws std::out_of_range for a level beyond the data; a parent without an entry yields an
    // empty list.
    return children_.at(level - 1).value(parentRow);
}

} // namespace medvale::ui::report
