/*
 * Builds SQL from table, field and condition text given in code, binds the caller's values in
 * placeholder order, and reads the results through Session::Run or Session::Execute. Failing
 * statements in the lookups go through TryQuery and become empty or zero results. The existence,
 * numbering, total, row-loading and renumbering helpers let every error through. Numbers come from
 * max()+1 or from one gap query. DrawNumber adds a per-counter lock inside the caller's
 * transaction.
 */
#include "core/QueryHelpers.h"

#include "core/Transaction.h"

#include <QSqlRecord>
#include <QStringList>

namespace medvale {

namespace {

// A blank or whitespace-only condition adds no clause, so callers pass an empty string to mean all
// rows.
QString Where(const QString& condition) {
    return condition.trimmed().isEmpty() ? QString() : " WHERE " + condition;
}

// Reverses an ORDER BY list written in code ("Dat, SNO DESC" becomes "Dat DESC, SNO ASC").
QString ReversedOrder(const QString& order) {
    QStringList reversed;
    for (QString term : order.split(',')) {
        term = term.trimmed();
        // A term without a direction is ascending by default, so it becomes DESC. The cut of 5 or
        // 4 characters drops the direction word, so "SNO desc" gives "SNO ASC".
        if (term.endsWith(" desc", Qt::CaseInsensitive))
            reversed << term.left(term.size() - 5).trimmed() + " ASC";
        else if (term.endsWith(" asc", Qt::CaseInsensitive))
            reversed << term.left(term.size() - 4).trimmed() + " DESC";
        else
            reversed << term + " DESC";
    }
    return reversed.join(", ");
}

// Runs a query whose errors the caller ignores; a lost connection still reaches the caller.
std::optional<Rows> TryQuery(Session& session, const QString& sql, const QVariantList& values) {
    try {
        return session.Run(sql, values);
    } catch (const DatabaseError& error) {
        // Rethrown so the caller can recover the connection; any other database error becomes
        // std::nullopt.
        if (error.connectionLost())
            throw;
        return std::nullopt;
    }
}

qint64 FirstColumnPlusOne(Rows query) {
    // max() over no rows still gives one row holding Null, which becomes 1; a max of 41 gives 42.
    if (!query.next() || query.value(0).isNull())
        return 1;
    return query.value(0).toLongLong() + 1;
}

} // namespace

QVariant LookupValue(Session& session, const QString& table, const QString& field, const QString& condition,
                     const QVariantList& values) {
    auto query = TryQuery(session, "SELECT " + field + " FROM " + table + Where(condition), values);
    if (!query)
        return {};
    // A statement that ran but matched nothing throws here, unlike a statement that failed.
    if (!query->next())
        throw NoCurrentRecord(table + "." + field);
    return query->value(0);
}

QVariant LookupLastValue(Session& session, const QString& table, const QString& field,
                         const QString& condition, const QString& order, const QVariantList& values) {
    auto query = TryQuery(session,
                          "SELECT " + field + " FROM " + table + Where(condition) + " ORDER BY " +
                              ReversedOrder(order) + " LIMIT 1",
                          values);
    if (!query)
        return {};
    return query->next() ? query->value(0) : QVariant(0);
}

int CountRecords(Session& session, const QString& table, const QString& condition,
                 const QVariantList& values) {
    auto query = TryQuery(session, "SELECT count(*) FROM " + table + Where(condition), values);
    return query && query->next() ? query->value(0).toInt() : 0;
}

bool RecordExists(Session& session, const QString& table, const QString& field, const QString& condition,
                  const QVariantList& values) {
    // This and QueryHasRows call Run directly, without TryQuery, so any database error reaches the
    // caller.
    return session.Run("SELECT " + field + " FROM " + table + Where(condition) + " LIMIT 1", values).next();
}

bool QueryHasRows(Session& session, const QString& sql, const QVariantList& values) {
    return session.Run(sql, values).next();
}

qint64 NextNumber(Session& session, const QString& table, const QString& field) {
    return FirstColumnPlusOne(session.Run("SELECT max(" + field + ") FROM " + table));
}

qint64 NextNumberWhere(Session& session, const QString& table, const QString& field, const QString& condition,
                       const QVariantList& values) {
    return FirstColumnPlusOne(
        session.Run("SELECT max(" + field + ") FROM " + table + Where(condition), values));
}

qint64 NextSupplierEntryNo(Session& session, qint64 supplierId) {
    return NextNumberWhere(session, "SuppAcc", "SNO", "SID = ?", {supplierId});
}

qint64 FirstFreeNumber(Session& session, const QString& table, const QString& field, qint64 start,
                       const QString& condition, const QVariantList& values) {
    // The condition is appended to each of the three subqueries, which is why its values are bound
    // three times below.
    const QString scope = condition.trimmed().isEmpty() ? QString() : " AND " + condition;
    // Either start itself is free, or the gap follows the lowest used number at or above start whose
    // successor is unused.
    const QString sql = "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM " + table + " WHERE " + field + " = ?" +
                        scope + ") THEN ? ELSE (SELECT min(a." + field + ") + 1 FROM " + table +
                        " a WHERE a." + field + " >= ?" + scope + " AND NOT EXISTS (SELECT 1 FROM " + table +
                        " b WHERE b." + field + " = a." + field + " + 1" + scope + ")) END";
    // Bound in placeholder order: start for the first EXISTS, the condition's values, start for
    // THEN, start for the >= test, then the values for the a and b scopes. With 5, 6 and 8 used
    // and start 5, 5 is taken. Of 6 and 8 neither has a used successor, so min is 6 and 7 is
    // returned.
    QVariantList bound{start};
    bound << values << start << start << values << values;
    Rows query = session.Run(sql, bound);
    return query.next() ? query.value(0).toLongLong() : start;
}

qint64 DrawNumber(Session& session, const QString& table, const QString& field, const QString& condition,
                  const QVariantList& values) {
    // The counter's lock lasts only until the transaction ends, so outside one it would guard
    // nothing.
    if (!session.inTransaction())
        throw DatabaseError(DatabaseError::Kind::Statement,
                            "A document number can only be drawn inside the save's transaction.");
    const QString lock = session.dialect().counterLock();
    // When the dialect gives no lock statement, only max()+1 and the field's unique constraint
    // guard the draw.
    if (!lock.isEmpty()) {
        // The key joins the lower-cased table and field with each value's text. So SuppAcc.SNO for
        // supplier 17 locks "suppacc|sno|17", and other suppliers' counters have keys of their
        // own.
        QStringList key{table.toLower(), field.toLower()};
        for (const QVariant& value : values)
            key << value.toString();
        session.Run(lock, {key.join('|')});
    }
    return NextNumberWhere(session, table, field, condition, values);
}

Money SumOfQueryValue(Session& session, const QString& sql, const QVariantList& values) {
    Rows query = session.Run(sql, values);
    Money total;
    while (query.next()) {
        try {
            total += Money::fromSql(query.value(0));
        } catch (const std::invalid_argument&) {
            // Text that is not a number counts as 0.
        }
    }
    return total;
}

QString StartsWithPattern(const QString& text) {
    QString escaped = text;
    // '!' is doubled first, so the '!' put before % and _ is not doubled again. "5%_!" becomes
    // "5!%!_!!", and then "5!%!_!!%".
    escaped.replace('!', "!!").replace('%', "!%").replace('_', "!_");
    return escaped + '%';
}

QString ContainsPattern(const QString& text) {
    // A leading % lets the text start at any place in the column.
    return '%' + StartsWithPattern(text);
}

QString SumOfQuery(Session& session, const QString& sql, const QVariantList& values) {
    return SumOfQueryValue(session, sql, values).toWholeString();
}

QSqlQuery OpenQuery(Session& session, const QString& sql, const QVariantList& values) {
    try {
        return session.Execute(sql, values);
    } catch (const DatabaseError& error) {
        if (error.connectionLost())
            throw;
        // A default QSqlQuery is inactive and has no rows to read.
        return QSqlQuery();
    }
}

RowValues LoadRowValues(Session& session, const QString& sql, int count, const QVariantList& values) {
    RowValues row;
    // Every place starts as a single space, so a query with no row returns ten spaces rather than
    // empty values.
    row.fill(QString(" "));
    Rows query = session.Run(sql, values);
    if (!query.next())
        return row;
    // The copy stops at the smallest of count, the array's 10 places and the row's columns. Count
    // 12 on a three-column row fills places 0 to 2; a count of 0 or less fills none.
    const int columns = std::min({count, static_cast<int>(row.size()), query.record().count()});
    for (int i = 0; i < columns; ++i)
        row[i] = query.value(i).isNull() ? QVariant(QString(" ")) : query.value(i);
    return row;
}

void Renumber(Session& session, const QString& table, const QString& field, const QString& condition,
              const QVariantList& values) {
    Transaction renumbering(session);
    // The dialect's row identifier lets the UPDATE ... FROM join each row to its own row_number.
    const QString rowId = session.dialect().rowId();
    // Two passes through negative numbers, so a unique key on the field never sees a duplicate.
    const QString numbered = "UPDATE " + table + " SET " + field + " = -r.n FROM (SELECT " + rowId +
                             " AS id, row_number() OVER (ORDER BY " + field + ") AS n FROM " + table +
                             Where(condition) + ") r WHERE " + table + "." + rowId + " = r.id";
    // First pass: fields 3, 7 and 9 become -1, -2 and -3, and a negative never equals an existing
    // positive value.
    session.Execute(numbered, values);
    const QString scope = condition.trimmed().isEmpty() ? QString() : " AND (" + condition + ")";
    // Second pass flips every negative in scope back, giving 1, 2 and 3. The condition is
    // parenthesised because it follows AND.
    session.Execute("UPDATE " + table + " SET " + field + " = -" + field + " WHERE " + field + " < 0" + scope,
                    values);
    // Reached only when both updates succeeded, so both passes are committed together.
    renumbering.commit();
}

} // namespace medvale
