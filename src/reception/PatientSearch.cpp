#include "reception/PatientSearch.h"

#include "core/QueryHelpers.h"
#include "core/SearchPlan.h"
#include "core/Session.h"

namespace medvale::reception {

namespace {

// A searched column of the list, the table whose trigram index holds it and that table's key.
struct SearchedColumn {
    QString column;
    QString table;
    QString key;
};

const SearchedColumn NameColumn{"QPatientRecord.PName", "Patients", "QPatientRecord.PID"};
const SearchedColumn ContactColumn{"QPatientRecord.PContactNo", "Patients", "QPatientRecord.PID"};
const SearchedColumn AddressColumn{"QPatientRecord.Address", "Patients", "QPatientRecord.PID"};
const SearchedColumn MrNoColumn{"QPatientRecord.PRNo", "PHistory", "QPatientRecord.SNO"};
const SearchedColumn CnicColumn{"QPatientRecord.CNIC", "Patients", "QPatientRecord.PID"};

const QString ListColumns =
    "SELECT QPatientRecord.SNO, QPatientRecord.MSNO, QPatientRecord.PRNo, QPatientRecord.PID,"
    " QPatientRecord.PName, QPatientRecord.Gender, QPatientRecord.Address, QPatientRecord.PContactNo,"
    " QPatientRecord.DepName, QPatientRecord.RgDate, QPatientRecord.RTime,"
    " CASE QPatientRecord.Admitted WHEN 0 THEN 'OPD' WHEN 1 THEN 'Admitted' ELSE 'Discharged' END,"
    " QPatientRecord.DID, QPatientRecord.DName FROM QPatientRecord WHERE 1 = 1";

// The shortest part that a trigram index finds anywhere in a text.
constexpr qsizetype TrigramLength = 3;
// Where the typed parts match at least this many visits, the newest visits are read first and each
// checked, which finds a page among them soon; below it the index's matches are read and sorted.
constexpr int ManyMatches = 5000;

// How the conditions are to be served.
enum class Plan {
    Indexes,     // each field by its index, then the visits sorted
    NewestFirst, // the visits read newest first, each field checked on the row
};

class Conditions {
public:
    Conditions(const SqlDialect& dialect, Plan plan)
        : dialect_(dialect)
        , plan_(plan) {}

    void add(const QString& sql, const QVariantList& values) {
        sql_ += " AND " + sql;
        values_ += values;
    }
    void addField(const SearchedColumn& searched, const QString& typed) {
        const QString text = typed.trimmed();
        if (text.isEmpty())
            return;
        const bool part = text.toUcs4().size() >= TrigramLength;
        if (plan_ == Plan::NewestFirst)
            add(WithoutIndex(dialect_, searched.column) + " LIKE ? ESCAPE '!'",
                {part ? ContainsPattern(text) : StartsWithPattern(text)});
        else if (part)
            add(dialect_.containsCondition(searched.table, searched.key, searched.column),
                {dialect_.containsValue(searched.column, text)});
        else
            add(dialect_.startsWithCondition(searched.column), dialect_.startsWithValues(text));
    }
    void addFields(const SearchFields& fields) {
        addField(NameColumn, fields.name);
        addField(ContactColumn, fields.contactNo);
        addField(AddressColumn, fields.address);
        addField(MrNoColumn, fields.mrNo);
        addField(CnicColumn, fields.cnic);
    }

    bool empty() const { return sql_.isEmpty(); }
    const QString& sql() const { return sql_; }
    const QVariantList& values() const { return values_; }

private:
    const SqlDialect& dialect_;
    Plan plan_;
    QString sql_;
    QVariantList values_;
};

FoundVisit Found(const Rows& rows) {
    return {rows.value(0).toLongLong(),  rows.value(1).toLongLong(), rows.value(2).toString(),
            rows.value(3).toLongLong(),  rows.value(4).toString(),   rows.value(5).toString(),
            rows.value(6).toString(),    rows.value(7).toString(),   rows.value(8).toString(),
            rows.value(9).toDate(),      rows.value(10).toString(),  rows.value(11).toString(),
            rows.value(12).toLongLong(), rows.value(13).toString()};
}

// Without typed parts, or where the server plans by its statistics, one plan serves; otherwise the
// visits the parts match through the indexes are counted up to ManyMatches.
Plan PlanFor(Session& session, const SearchFields& fields) {
    Conditions indexed(session.dialect(), Plan::Indexes);
    indexed.addFields(fields);
    if (indexed.empty())
        return Plan::NewestFirst;
    if (PlansSearchesItself(session.dialect()))
        return Plan::Indexes;
    Rows counted = session.Run(
        QString("SELECT count(*) FROM (SELECT 1 FROM QPatientRecord WHERE 1 = 1%1 LIMIT %2) AS Matched")
            .arg(indexed.sql())
            .arg(ManyMatches),
        indexed.values());
    return counted.next() && counted.value(0).toInt() >= ManyMatches ? Plan::NewestFirst : Plan::Indexes;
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
    const SqlDialect& dialect = session_.dialect();
    const Plan plan = PlanFor(session_, fields);
    Conditions where(dialect, plan);
    const QDate today = session_.clock().today();
    if (mode_ == SearchMode::NewVisit)
        where.add("QPatientRecord.RgDate <> ?", {today});
    else if (mode_ == SearchMode::Editing)
        where.add("QPatientRecord.RgDate = ?", {today});
    if (allowedConsultant_ != 0)
        where.add(WithoutIndex(dialect, "QPatientRecord.DID") + " = ?", {allowedConsultant_});
    where.addFields(fields);
    if (belowSno > 0)
        where.add("QPatientRecord.SNO < ?", {belowSno});
    const QString order =
        plan == Plan::Indexes ? WithoutIndex(dialect, "QPatientRecord.SNO") : QString("QPatientRecord.SNO");
    Rows rows = session_.Run(ListColumns + where.sql() +
                                 QString(" ORDER BY %1 DESC LIMIT %2").arg(order).arg(PageSize),
                             where.values());
    while (rows.next())
        found.push_back(Found(rows));
    return found;
}

Outcome<NoField, ChosenVisit> PatientSearch::choose(qint64 sno) {
    using Result = Outcome<NoField, ChosenVisit>;
    Rows rows = session_.Run("SELECT PID, SNO, PRNo, RgDate, DID FROM PHistory WHERE SNO = ?", {sno});
    if (!rows.next())
        return Result::Stop("Patient Search", "This visit no longer exists.");
    const ChosenVisit chosen{rows.value(0).toLongLong(), rows.value(1).toLongLong(), rows.value(2).toString(),
                             rows.value(3).toDate(), rows.value(4).toLongLong()};
    if (allowedConsultant_ != 0 && chosen.consultantId != allowedConsultant_)
        return Result::Stop("Rights?", "User rights restriction to see patients.");
    return Result::Done(chosen);
}

} // namespace medvale::reception
