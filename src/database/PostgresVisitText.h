#pragma once

#include <QString>
#include <QStringList>

namespace medvale::schema {

// PostgreSQL's table of visits' searched texts: one row per visit, keyed by its serial, holding its
// patient's name, contact number, address and CNIC, its MR number, consultant and date. Its rows are
// narrow and in serial order, so the newest visits are read and checked many times faster than through
// the visit's and patient's own rows; a part too rare among them is found through its column's trigram
// index. The name and the address, whose parts often span a space, also have a trigram index of their
// letters and digits alone, which such a part narrows as much as any other.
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

    // A condition that the column matches a LIKE pattern (ContainsPattern or StartsWithPattern of the
    // text) without regard to case, which its trigram index serves; `indexed` false keeps it from the
    // index, for a column looked up through its letters and digits.
    static QString CheckedCondition(const QString& column, bool indexed);
    // Whether the column has the index of its letters and digits.
    static bool HasLettersIndex(const QString& column);
    // A condition that the column's letters and digits contain (or, for a start, start with) those of
    // the text bound to it, which that index serves; it holds for every row that CheckedCondition holds
    // for, and for some others.
    static QString LettersCondition(const QString& column, bool start);
};

} // namespace medvale::schema
