#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace medvale::schema {

// PostgreSQL's table of visits' searched texts: one row per visit, keyed by its serial, holding its
// patient's name, contact number, address and CNIC, its MR number, consultant and date, kept in step
// with PHistory and Patients by triggers.
//
// Its search index holds keys of each row: every 3 characters in a row of each searched text (in
// lower case), the first character and the first two, and the consultant, each key tagged with its
// visit's bucket of serials (8,192 visits). A search walks the buckets newest first and asks the index
// for the rows of one bucket that hold every key of the typed texts, so it reads the matches of the
// newest visits only and stops as soon as a page is full, however many older visits match.
struct PostgresVisitText {
    // A text a search looks for in a searched column: anywhere in it (a part) or at its start.
    struct Sought {
        QString column;
        QString text;
        bool part;
    };

    // The table's name, for the layout check that leaves it out of the tables it compares.
    static const QString Table;
    // Creates the table, keyed by serial, the triggers that keep it in step with
    // PHistory and Patients, and the rows of the visits it lacks; drops the per-table trigram indexes
    // that the search used before.
    static QStringList CreateStatements();
    // Creates the keys' function and the search index; drops the trigram and consultant indexes that it
    // replaces.
    static QStringList KeyStatements();
    // The searched columns (table and column, as SQLite's visit text table lists them) that the search
    // index covers, for the layout check; none when the index or one of the triggers is missing.
    static QString SearchedColumnsQuery();

    // The serials of the newest rows below the serial bound first whose keys hold every key of the
    // sought texts (and of the consultant, unless it is 0) and that pass `checks` (conditions on the
    // table's columns, starting with " AND"), newest first, up to `limit`. Its values are
    // NewestMatchesValues followed by those of the checks.
    static QString NewestMatchesQuery(const QString& checks, int limit);
    static QVariantList NewestMatchesValues(const std::vector<Sought>& sought, qint64 consultantId,
                                            qint64 belowSerial);
};

} // namespace medvale::schema
