#pragma once

#include "core/Session.h"

#include <QDate>

namespace medvale::bench {

// The day the generated clinic has reached; its ten years of visits end the day before.
inline const QDate BenchToday(2026, 12, 1);

// One statement prepared once on the session's connection, outside its statement cache, and run for
// many rows: the plainest way to write them.
class PlainStatement {
public:
    PlainStatement(Session& session, const QString& sql);
    void run(const QVariantList& values);

private:
    QSqlQuery query_;
};

// The embedded database file in `folder`.
ConnectionSpec EmbeddedTarget(const QString& folder);
// The database a benchmark runs on: a new database on the server MEDVALE_BENCH_PG names
// (postgresql://role:password@host:port), which DropBenchDatabase removes, else the embedded one.
ConnectionSpec BenchTarget(const QString& folder);
// Creates the target's database (PostgreSQL) and opens `session` on it with a new clinic's layout.
void OpenNewDatabase(Session& session, const ConnectionSpec& target);
void DropBenchDatabase(const ConnectionSpec& target);

// Fills a new database with the records of a busy clinic: `visits` visits over the ten years before
// BenchToday at a clinic's weekly pattern (closed on Sundays, busiest on Mondays), across 10 doctors,
// one patient for every two to three visits, an expense for every sixth visit,, the OPD fee and a default
// charge of every visit in the patient accounts, a lab bill with three result lines for every fourth visit,
// booked from a catalogue of 40 tests. Prepared statements, one transaction; progress goes to standard error.
void GenerateVisits(Session& session, int visits);

// Fills a new database with `patients` patients of varied names, addresses, contact numbers and CNICs,
// and about 1.3 visits each over the ten years before BenchToday (the last ones on BenchToday itself),
// across 10 doctors: the volume of the patient search. Rows go in batches of prepared multi-row
// INSERTs in one transaction; progress goes to standard error.
void GeneratePatients(Session& session, int patients);

// The visit count a benchmark generates: MEDVALE_BENCH_VISITS, else `fallback`.
int BenchVisits(int fallback);

} // namespace medvale::bench
