#pragma once

#include "core/Session.h"

#include <vector>

namespace medvale::schema {

// One row a new database starts with.
struct SeedRow {
    QString table;
    QStringList columns;
    QVariantList values;
};

// The settings rows, the open reception accounts session, the general supplier and the administrator
// user with every right. The administrator's password is left empty: whoever creates the database
// sets it.
std::vector<SeedRow> SeedRows();
void InsertSeedRows(Session& session);

// The version mark of the older layout steps that a new database carries: none of them is due.
constexpr int CurrentVersionMark = 3;
// The administrator user of a new database.
constexpr int AdministratorUserId = 0;

} // namespace medvale::schema
