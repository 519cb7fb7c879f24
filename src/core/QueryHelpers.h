#pragma once

#include "core/Money.h"
#include "core/Session.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <array>

// The shared lookup, numbering and total helpers. Table, field and order names come from code; a
// condition is fixed SQL with `?` placeholders, and its values are bound in order.
//
// The helpers that ignore errors (LookupValue, LookupLastValue, CountRecords, OpenQuery) still let a
// lost connection through, so the caller can recover it instead of reading an empty value.
namespace medvale {

// No row matched a LookupValue: the caller meets it as a failed read.
class NoCurrentRecord : public DatabaseError {
public:
    explicit NoCurrentRecord(const QString& what)
        : DatabaseError(Kind::Statement, "No matching record was found: " + what) {}
};

// The first column of the first row. Throws NoCurrentRecord when no row matches; a failing
// statement gives an empty value.
QVariant LookupValue(Session& session, const QString& table, const QString& field, const QString& condition,
                     const QVariantList& values = {});
// The first column of the last row in `order`; 0 when no row matches, empty after an error.
QVariant LookupLastValue(Session& session, const QString& table, const QString& field,
                         const QString& condition, const QString& order, const QVariantList& values = {});
// The number of matching rows; 0 after an error.
int CountRecords(Session& session, const QString& table, const QString& condition,
                 const QVariantList& values = {});
bool RecordExists(Session& session, const QString& table, const QString& field, const QString& condition,
                  const QVariantList& values = {});
bool QueryHasRows(Session& session, const QString& sql, const QVariantList& values = {});

// The highest number of the field plus 1, or 1 for an empty table (an indexed max, not a scan).
qint64 NextNumber(Session& session, const QString& table, const QString& field);
qint64 NextNumberWhere(Session& session, const QString& table, const QString& field, const QString& condition,
                       const QVariantList& values = {});
// The next ledger entry number of one supplier.
qint64 NextSupplierEntryNo(Session& session, qint64 supplierId);
// The smallest number at or above `start` that no matching row uses, found by one gap query.
qint64 FirstFreeNumber(Session& session, const QString& table, const QString& field, qint64 start,
                       const QString& condition = {}, const QVariantList& values = {});

// Draws the number a save inserts: the highest number of the counter plus 1, under a lock of that
// counter held until the caller's transaction ends, so two workstations never draw the same number.
// Must run inside a Transaction; a unique constraint on the field guards it as well.
qint64 DrawNumber(Session& session, const QString& table, const QString& field, const QString& condition = {},
                  const QVariantList& values = {});

// A pattern that finds `text` anywhere in a column, every character taken literally (% and _ too):
// compare with "column LIKE ? ESCAPE '!'".
QString ContainsPattern(const QString& text);
// The same for a column that starts with `text`.
QString StartsWithPattern(const QString& text);

// The total of the first column of all rows; Null and text that is not a number count as 0.
Money SumOfQueryValue(Session& session, const QString& sql, const QVariantList& values = {});
// The same total as a whole number with the pattern "0" (halves away from zero).
QString SumOfQuery(Session& session, const QString& sql, const QVariantList& values = {});

// The result rows, read forward from before the first row; an inactive query after an error.
QSqlQuery OpenQuery(Session& session, const QString& sql, const QVariantList& values = {});

// The first `count` (at most 10) columns of the first row; unfilled places and Nulls hold " ".
using RowValues = std::array<QVariant, 10>;
RowValues LoadRowValues(Session& session, const QString& sql, int count, const QVariantList& values = {});

// Rewrites the field of the matching rows as 1, 2, 3, ... in the field's order.
void Renumber(Session& session, const QString& table, const QString& field, const QString& condition,
              const QVariantList& values = {});

} // namespace medvale
