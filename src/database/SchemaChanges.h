#pragma once

#include "core/Session.h"
#include "database/Tables.h"
#include "database/Views.h"

namespace medvale::schema {

// Building blocks of migrations and of the upgrade of older databases. Each checks what exists first,
// so running it again does nothing. Run them inside a transaction that holds LockSchemaChanges.

// Inside a transaction: waits until no other workstation is changing the schema.
void LockSchemaChanges(Session& session);

// Creates a table of the definition with its keys and indexes when it is missing.
void EnsureTable(Session& session, const Table& table);
// Adds a column of the definition when it is missing. When it exists but allows Null, its Null cells
// take the column's default, if it has one.
void EnsureColumn(Session& session, const QString& table, const QString& column);
// Sets the Null cells of a column to the column's default, unless the column is missing or already
// refuses Null (then there is nothing to fill and nothing is read).
void FillNullsWithDefault(Session& session, const QString& table, const QString& column);
// Whether FillNullsWithDefault would change a row.
bool HasNullsToFill(Session& session, const QString& table, const QString& column);
// Adds a unique index over the columns of a table unless its primary key or a unique index already
// covers exactly them. Rows that repeat a key stop it with an error naming the table and the key, so
// nothing is removed unseen.
void EnsureUniqueKey(Session& session, const QString& table, const QStringList& columns);
// Creates each lookup index of the table's definition that no plain index of the table already covers
// with the same columns in the same order.
void EnsureIndexes(Session& session, const Table& table);
// Creates a view with its current definition when it is missing; fails when a table or column it
// reads is missing.
void EnsureView(Session& session, const View& view);

} // namespace medvale::schema
