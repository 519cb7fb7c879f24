#pragma once

#include "core/Session.h"

namespace medvale::test {

// Turns a new database into one of an older layout: without the views, without the tables and columns
// that the versioned upgrade steps A to C add (added back last, so in another column order), without
// the lookup indexes, without SchemaVersion, and with the given version mark
// (Null for an invalid QVariant).
void MakeOlderDatabase(Session& session, const QVariant& mark);

// The objects of steps A, B and C, as "Table" or "Table.Column".
extern const QStringList StepAObjects;
extern const QStringList StepBObjects;
extern const QStringList StepCObjects;

// Whether a table or column of those lists exists.
bool ObjectExists(Session& session, const QString& object);

} // namespace medvale::test
