#pragma once

#include "core/Rights.h"
#include "core/Session.h"

#include <QString>
#include <vector>

namespace medvale::admin {

// A user of the demo clinic. The passwords are published on purpose: this is demo data, meant for a
// newcomer who wants to see the screens as each kind of staff member sees them.
struct DemoUser {
    qint64 id; // the user number typed at login
    QString name;
    QString password;
    QString role;
    std::vector<Right> rights;
};

// The demo clinic's users, with the user numbers a new database gives them.
const std::vector<DemoUser>& DemoUsers();

// Fills a new database with a small clinic: clinic details (where still blank), departments, doctors
// with fees, the reception's price list, expense heads, a laboratory catalogue with tests of every
// report type, companies, stock items with batches (some expiring within a month), suppliers with
// purchases, payments and ledger balances, and users with different rights. One transaction: either
// the whole clinic is written or nothing.
//
// Refuses (DatabaseError, Kind::Statement) a database that holds anything beyond the rows a new
// database starts with, so it can never mix demo rows into a clinic's real data.
void FillDemoClinic(Session& session);

} // namespace medvale::admin
