#pragma once

#include <QString>
#include <QStringList>

namespace medvale::schema {

// PostgreSQL's table of visits' searched texts: one row per visit, keyed by its serial, holding its
// patient's name, contact number, address and CNIC, its MR number, consultant and date, with a
// trigram index on each text. Its rows are narrow and in serial order, so the newest visits are read
// and checked a hundred times faster than through the visit's and patient's own rows; a part too rare
// among them is found through its column's trigram index.
struct PostgresVisitText {
    // The table's name, for the layout check that leaves it out of the tables it compares.
    static const QString Table;
    // Creates the table, its indexes (the trigram ones where `trigrams` is set), the triggers that
    // keep it in step with PHistory and Patients, and the rows of the visits it lacks; drops the
    // per-table trigram indexes it replaces.
    static QStringList CreateStatements(bool trigrams);
    // The searched columns it indexes by trigrams (table and column, as SQLite's visit text table
    // lists them), for the layout check; none when one of its triggers is missing.
    static QString SearchedColumnsQuery();
};

} // namespace medvale::schema
