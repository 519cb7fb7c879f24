#pragma once

#include "core/Session.h"

#include <functional>
#include <vector>

namespace medvale::schema {

// A numbered change of the schema after the layout of a new database: a column, table, index or view
// that a later feature needs, or a one-off repair. Numbers only grow; a migration is never edited
// once released, a new one is added instead.
struct Migration {
    int version;
    QString description;
    std::function<void(Session&)> apply;
};

// Every migration of the program, in order of version.
const std::vector<Migration>& SchemaMigrations();

// Applies the migrations not yet recorded in SchemaVersion, in order, each in its own transaction
// together with its record; creates SchemaVersion in an older database that lacks it. Stops at the
// first migration that fails (throws DatabaseError); the next run starts with it again.
void ApplyMigrations(Session& session, const std::vector<Migration>& migrations = SchemaMigrations());

// The newest migration this program knows, and the newest one recorded in a database (0 when it
// records none). A database recording a newer one was last opened by a newer program.
int NewestSchemaVersion();
int RecordedSchemaVersion(Session& session);

// Whether this program created the database (SchemaVersion holds the version 0 record). Only then
// does an empty administrator password mean a first start.
bool IsCreatedByProgram(Session& session);
// Writes the version 0 record; part of creating a new database.
void MarkCreatedByProgram(Session& session);

} // namespace medvale::schema
