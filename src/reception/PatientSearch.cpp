#include "reception/PatientSearch.h"

#include "core/QueryHelpers.h"
#include "core/SearchPlan.h"
#include "core/Session.h"
#include "database/PostgresVisitText.h"
#include "database/VisitText.h"

#include <algorithm>
#include <optional>

namespace medvale::reception {

namespace {

// A searched column of the list, and the table and column it comes from (which also name the visit
// text table's column).
struct SearchedColumn {
    QString column;
    QString table;
    QString tableColumn;
};

const SearchedColumn NameColumn{"QPatientRecord.PName", "Patients", "PName"};
const SearchedColumn ContactColumn{"QPatientRecord.PContactNo", "Patients", "PContactNo"};
const SearchedColumn AddressColumn{"QPatientRecord.Address", "Patients", "Address"};
const SearchedColumn MrNoColumn{"QPatientRecord.PRNo", "PHistory", "PRNo"};
const SearchedColumn CnicColumn{"QPatientRecord.CNIC", "Patients", "CNIC"};

const QString ListColumns =
    "SELECT QPatientRecord.SNO, QPatientRecord.MSNO, QPatientRecord.PRNo, QPatientRecord.PID,"
    " QPatientRecord.PName, QPatientRecord.Gender, QPatientRecord.Address, QPatientRecord.PContactNo,"
    " QPatientRecord.DepName, QPatientRecord.RgDate, QPatientRecord.RTime,"
    " CASE QPatientRecord.Admitted WHEN 0 THEN 'OPD' WHEN 1 THEN 'Admitted' ELSE 'Discharged' END,"
    " QPatientRecord.DID, QPatientRecord.DName";

// The shortest part that a trigram index finds anywhere in a text.
constexpr qsizetype TrigramLength = 3;
// Where a typed start matches at least this many rows, the newest visits are read first and each
// checked, which finds a page among them soon; below it the start's matches are read through its index
// and sorted. A doctor restricted to one of the clinic's doctors sees a part of the visits, so the
// newest-first reading goes further for each row found: there the index serves more matches.
constexpr int ManyMatches = 5000;
constexpr int ManyMatchesOfOneDoctor = 20000;

// A typed field: its column and its trimmed text.
struct TypedField {
    const SearchedColumn* searched;
    QString text;

    bool part() const { return text.toUcs4().size() >= TrigramLength; }
};

std::vector<TypedField> Typed(const SearchFields& fields) {
    std::vector<TypedField> typed;
    const std::pair<const SearchedColumn*, const QString*> inOrder[]{{&NameColumn, &fields.name},
                                                                     {&ContactColumn, &fields.contactNo},
                                                                     {&AddressColumn, &fields.address},
                                                                     {&MrNoColumn, &fields.mrNo},
                                                                     {&CnicColumn, &fields.cnic}};
    for (const auto& [searched, text] : inOrder)
        if (!text->trimmed().isEmpty())
            typed.push_back({searched, text->trimmed()});
    return typed;
}

class Conditions {
public:
    explicit Conditions(const SqlDialect& dialect)
        : dialect_(dialect) {}

    void add(const QString& sql, const QVariantList& values) {
        sql_ += " AND " + sql;
        values_ += values;
    }
    // The start found through its column's plain index.
    void addIndexedStart(const TypedField& field) {
        add(dialect_.startsWithCondition(field.searched->column), dialect_.startsWithValues(field.text));
    }
    // The field checked on each row read.
    void addChecked(const TypedField& field) {
        add(WithoutIndex(dialect_, field.searched->column) + " LIKE ? ESCAPE '!'",
            {field.part() ? ContainsPattern(field.text) : StartsWithPattern(field.text)});
    }

    const QString& sql() const { return sql_; }
    const QVariantList& values() const { return values_; }

private:
    const SqlDialect& dialect_;
    QString sql_;
    QVariantList values_;
};

// The rows of the field's table whose column starts with the field, counted up to `limit`.
int CountStarts(Session& session, const TypedField& field, int limit) {
    const SqlDialect& dialect = session.dialect();
    const SearchedColumn& s = *field.searched;
    Rows counted = session.Run(QString("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT %3) AS Matched")
                                   .arg(s.table, dialect.startsWithCondition(s.tableColumn))
                                   .arg(limit),
                               dialect.startsWithValues(field.text));
    return counted.next() ? counted.value(0).toInt() : limit;
}

FoundVisit Found(const Rows& rows) {
    return {rows.value(0).toLongLong(),  rows.value(1).toLongLong(), rows.value(2).toString(),
            rows.value(3).toLongLong(),  rows.value(4).toString(),   rows.value(5).toString(),
            rows.value(6).toString(),    rows.value(7).toString(),   rows.value(8).toString(),
            rows.value(9).toDate(),      rows.value(10).toString(),  rows.value(11).toString(),
            rows.value(12).toLongLong(), rows.value(13).toString()};
}

// Where only starts are typed (SQLite): today's visits are found through their date; otherwise the
// field that matches fewest rows is found through its index when it matches few, each other field
// checked on the rows it gives; where every field matches many, the newest visits are read first.
std::optional<size_t> IndexedStart(Session& session, SearchMode mode, qint64 allowedConsultant,
                                   const std::vector<TypedField>& typed) {
    if (typed.empty() || mode == SearchMode::Editing)
        return std::nullopt;
    const int many = allowedConsultant != 0 ? ManyMatchesOfOneDoctor : ManyMatches;
    std::optional<size_t> fewest;
    int fewestMatches = many;
    for (size_t i = 0; i < typed.size(); ++i)
        if (const int matches = CountStarts(session, typed[i], many); matches < fewestMatches) {
            fewest = i;
            fewestMatches = matches;
        }
    return fewest;
}

// A statement of the list and its bound values.
struct ListQuery {
    QString sql;
    QVariantList values;
};

// The visits of the mode's days: earlier days to start a new visit, today's for editing.
void AddModeDate(Conditions& where, SearchMode mode, const QDate& today) {
    if (mode == SearchMode::NewVisit)
        where.add("QPatientRecord.RgDate <> ?", {today});
    else if (mode == SearchMode::Editing)
        where.add("QPatientRecord.RgDate = ?", {today});
}

// SQLite, with a part of 3 or more characters typed, outside the editing mode: the visit text table
// gives the newest visits that contain every part (and are the consultant's, for a restricted doctor)
// in its own order; starts and the mode are checked on each of them.
ListQuery VisitTextQuery(const SqlDialect& dialect, const QDate& today, SearchMode mode,
                         qint64 allowedConsultant, const std::vector<TypedField>& typed, qint64 belowSno) {
    QStringList terms;
    for (const TypedField& field : typed)
        if (field.part())
            terms << schema::VisitText::PartTerm(field.searched->tableColumn, field.text);
    if (allowedConsultant != 0)
        terms << schema::VisitText::ConsultantTerm(allowedConsultant);
    Conditions where(dialect);
    where.add("VisitText MATCH ?", {terms.join(" AND ")});
    AddModeDate(where, mode, today);
    for (const TypedField& field : typed)
        if (!field.part())
            where.addChecked(field);
    if (belowSno > 0)
        where.add("VisitText.rowid < ?", {belowSno});
    return {ListColumns +
                " FROM VisitText JOIN QPatientRecord ON QPatientRecord.SNO = VisitText.rowid WHERE 1 = 1" +
                where.sql() + QString(" ORDER BY VisitText.rowid DESC LIMIT %1").arg(PatientSearch::PageSize),
            where.values()};
}

// The list's rows of the visits whose serials the statement gives, newest first, each looked up alone
// so that the server reads no more than those visits (its own plan could join every patient).
ListQuery ListedVisits(const QString& serials, const QVariantList& values) {
    return {"SELECT Listed.* FROM (" + serials + ") AS Found CROSS JOIN LATERAL (" + ListColumns +
                " FROM QPatientRecord WHERE QPatientRecord.SNO = Found.SNO OFFSET 0) AS Listed"
                " ORDER BY Found.SNO DESC",
            values};
}

// PostgreSQL, outside the editing mode: the newest visits below `below` that the visit text table's
// search index gives for the typed fields, each field checked on them with the mode's date and a
// restricted doctor's consultant (also checked, as a consultant's key keeps only the low bits of its id).
ListQuery NewestMatchesQuery(const SqlDialect& dialect, const QDate& today, SearchMode mode,
                             qint64 allowedConsultant, const std::vector<TypedField>& typed, qint64 below) {
    using schema::PostgresVisitText;
    Conditions checks(dialect);
    if (mode == SearchMode::NewVisit)
        checks.add("RgDate <> ?", {today});
    if (allowedConsultant != 0)
        checks.add("DID = ?", {allowedConsultant});
    std::vector<PostgresVisitText::Sought> sought;
    for (const TypedField& field : typed) {
        checks.add(field.searched->tableColumn + " ILIKE ? ESCAPE '!'",
                   {field.part() ? ContainsPattern(field.text) : StartsWithPattern(field.text)});
        sought.push_back({field.searched->tableColumn, field.text, field.part()});
    }
    return ListedVisits(PostgresVisitText::NewestMatchesQuery(checks.sql(), PatientSearch::PageSize),
                        PostgresVisitText::NewestMatchesValues(sought, allowedConsultant, below) +
                            checks.values());
}

// The other searches read QPatientRecord: today's visits through their date (each field checked),
// or on SQLite the rarest start through its index, or the newest visits first.
ListQuery RecordQuery(Session& session, SearchMode mode, qint64 allowedConsultant,
                      const std::vector<TypedField>& typed, qint64 belowSno) {
    const SqlDialect& dialect = session.dialect();
    Conditions where(dialect);
    AddModeDate(where, mode, session.clock().today());
    if (allowedConsultant != 0)
        where.add(WithoutIndex(dialect, "QPatientRecord.DID") + " = ?", {allowedConsultant});
    const std::optional<size_t> indexed = IndexedStart(session, mode, allowedConsultant, typed);
    for (size_t i = 0; i < typed.size(); ++i) {
        if (indexed == i)
            where.addIndexedStart(typed[i]);
        else
            where.addChecked(typed[i]);
    }
    if (belowSno > 0)
        where.add("QPatientRecord.SNO < ?", {belowSno});
    // Read newest first, the visits come in the order of the list; otherwise they are sorted.
    const bool newestFirst = mode != SearchMode::Editing && !indexed;
    const QString order =
        newestFirst ? QString("QPatientRecord.SNO") : WithoutIndex(dialect, "QPatientRecord.SNO");
    return {ListColumns + " FROM QPatientRecord WHERE 1 = 1" + where.sql() +
                QString(" ORDER BY %1 DESC LIMIT %2").arg(order).arg(PatientSearch::PageSize),
            where.values()};
}

void Read(Session& session, const ListQuery& query, std::vector<FoundVisit>& found) {
    Rows rows = session.Run(query.sql, query.values);
    while (rows.next())
        found.push_back(Found(rows));
}

} // namespace

PatientSearch::PatientSearch(Session& session, SearchMode mode, qint64 allowedConsultant)
    : session_(session)
    , mode_(mode)
    , allowedConsultant_(mode == SearchMode::Doctor ? allowedConsultant : 0) {}

bool PatientSearch::pagesFollow(const SearchFields& fields) {
    return !fields.name.trimmed().isEmpty();
}

std::vector<FoundVisit> PatientSearch::find(const SearchFields& fields, qint64 belowSno) {
    std::vector<FoundVisit> found;
    if (belowSno > 0 && !pagesFollow(fields))
        return found;
    const std::vector<TypedField> typed = Typed(fields);
    const SqlDialect& dialect = session_.dialect();
    const bool partTyped =
        std::any_of(typed.begin(), typed.end(), [](const TypedField& f) { return f.part(); });
    if (dialect.isSqlite() && partTyped && mode_ != SearchMode::Editing) {
        Read(session_,
             VisitTextQuery(dialect, session_.clock().today(), mode_, allowedConsultant_, typed, belowSno),
             found);
        return found;
    }
    // SQLite's starts, blank fields, and today's visits (few, found through their date, each field
    // checked on them).
    if (dialect.isSqlite() || typed.empty() || mode_ == SearchMode::Editing) {
        Read(session_, RecordQuery(session_, mode_, allowedConsultant_, typed, belowSno), found);
        return found;
    }
    // PostgreSQL outside the editing mode: the search index walks the visits newest first.
    qint64 below = belowSno;
    if (below == 0) {
        Rows newest = session_.Run("SELECT max(SNO) FROM VisitText");
        below = newest.next() ? newest.value(0).toLongLong() + 1 : 1;
    }
    Read(session_,
         NewestMatchesQuery(dialect, session_.clock().today(), mode_, allowedConsultant_, typed, below),
         found);
    return found;
}

Outcome<NoField, SearchChoice> PatientSearch::choose(qint64 sno) {
    using Result = Outcome<NoField, SearchChoice>;
    Rows rows = session_.Run("SELECT PID, SNO, PRNo, RgDate, DID FROM PHistory WHERE SNO = ?", {sno});
    if (!rows.next())
        return Result::Stop("Patient Search", "This visit no longer exists.");
    const SearchChoice chosen{rows.value(0).toLongLong(), rows.value(1).toLongLong(),
                              rows.value(2).toString(), rows.value(3).toDate(), rows.value(4).toLongLong()};
    if (allowedConsultant_ != 0 && chosen.consultantId != allowedConsultant_)
        return Result::Stop("Rights?", "User rights restriction to see patients.");
    return Result::Done(chosen);
}

} // namespace medvale::reception
