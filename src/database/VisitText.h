#pragma once

#include <QString>
#include <QStringList>

namespace medvale::schema {

// SQLite's full-text table of visits: one row per visit, keyed by its serial, holding its patient's
// name, contact number, address and CNIC, its MR number and a term for its consultant, indexed by the
// trigram tokenizer. Its index lists each text's visits in serial order, so the newest visits that
// contain the typed parts are read from it first, with no sort and no reading past the page.
struct VisitText {
    // Creates the table, the triggers that keep it in step with PHistory and Patients, and the rows of
    // the visits it lacks; drops the earlier per-table trigram tables it replaces.
    static QStringList CreateStatements();
    // The searched columns it holds (table and column, as PostgreSQL's trigram indexes are listed), for
    // the layout check; none when the table or one of its triggers is missing.
    static QString SearchedColumnsQuery();
    // The term that matches the visits whose column (one of the searched ones) contains the text;
    // quotes doubled so that no character of the text is read as query syntax.
    static QString PartTerm(const QString& column, const QString& text);
    // The term that matches the visits of one consultant and no other.
    static QString ConsultantTerm(qint64 consultantId);
};

} // namespace medvale::schema
