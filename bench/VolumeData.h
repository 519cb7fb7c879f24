#pragma once

#include "core/Session.h"

namespace medvale::bench {

// Opens a new embedded database in `folder` with the layout of a new clinic.
void OpenNewDatabase(Session& session, const QString& folder);

// Fills a new database with the records of a busy clinic: `visits` visits from January 2024 on,
// about 60 a day across 10 doctors, one patient for every two to three visits, the OPD fee and a
// default charge of every visit in the patient accounts, and a lab bill with three result lines for every
// fourth visit, booked from a catalogue of 40 tests. One transaction, prepared statements.
void GenerateVisits(Session& session, int visits);

} // namespace medvale::bench
