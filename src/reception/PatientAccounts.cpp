/*
 * Reads one visit's account rows and patient details through the session, finds a visit by exact
 * MR number or by part of an MR number or CNIC, sums its amounts and builds its statement when the
 * report right is held. find first tries an exact PRNo match and only on a miss asks
 * newestContaining, which runs the doctor-mode patient search once on MR number and once on CNIC
 * and keeps the larger serial. print checks controls() before handing the trimmed text to
 * ReceptionReceipts.
 */
#include "reception/PatientAccounts.h"

#include "core/Session.h"
#include "reception/PatientSearch.h"
#include "reception/ReceptionReceipts.h"

namespace medvale::reception {

namespace {

// The right that controls() checks before allowing Print.
const Right ReportRight = S(1, Flag::RRPt);

// Callers append the WHERE condition; the column order here fixes the row.value indexes read in
// find.
const QString PatientColumns =
    "SELECT PID, PName, PContactNo, Age, Address, CNIC, PRNo FROM QPatientRecord WHERE ";

} // namespace

const QString PatientAccounts::RowsSql =
    "SELECT SNO, ACTNo, Dat, DID, Loc, RefNo, PRNO, Details, Amount, Disc, AmountIn, UID, CompN, Code"
    " FROM PAccount WHERE PRNO = ? ORDER BY SNO";

PatientAccounts::PatientAccounts(Session& session)
    : session_(session) {}

AccountsControls PatientAccounts::controls() const {
    return {.print = session_.values().currentRights.has(ReportRight)};
}

QString PatientAccounts::newestMrNumber() {
    // The newest visit is the PHistory row with the highest SNO.
    Rows newest = session_.Run("SELECT PRNo FROM PHistory ORDER BY SNO DESC LIMIT 1");
    return newest.next() ? newest.value(0).toString() : QString();
}

std::optional<AccountsPatient> PatientAccounts::find(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    Rows row = session_.Run(PatientColumns + "PRNo = ?", {typed});
    if (!row.next()) {
        // Several visits may match part of a number: the newest one is shown, found through the
        // patient search's indexes rather than by reading every visit.
        const std::optional<qint64> newest = newestContaining(typed);
        if (!newest)
            return std::nullopt;
        // The serial from the search is looked up by SNO, so this row has the same columns as an
        // exact match.
        row = session_.Run(PatientColumns + "SNO = ?", {*newest});
        if (!row.next())
            return std::nullopt;
    }
    // The name joins PID and PName, so a PID of 42 gives a name starting "42/ ".
    return AccountsPatient{.name = row.value(0).toString() + "/ " + row.value(1).toString(),
                           .contactNo = row.value(2).toString(),
                           .age = row.value(3).toString(),
                           .address = row.value(4).toString(),
                           .cnic = row.value(5).toString(),
                           .mrNumber = row.value(6).toString()};
}

std::optional<qint64> PatientAccounts::newestContaining(const QString& text) {
    PatientSearch everyVisit(session_, SearchMode::Doctor);
    std::optional<qint64> newest;
    // Two searches: one with only the MR number set, then one with only the CNIC set.
    for (const SearchFields& fields : {SearchFields{.mrNo = text}, SearchFields{.cnic = text}}) {
        const std::vector<FoundVisit> found = everyVisit.find(fields);
        // The front of each result is taken as that search's newest; the two are compared by
        // serial, so 310 from the MR search and 295 from the CNIC search give 310.
        if (!found.empty() && (!newest || found.front().sno > *newest))
            newest = found.front().sno;
    }
    return newest;
}

AccountsTotals PatientAccounts::totals(const QString& mrNumber) {
    AccountsTotals totals;
    // A visit with no account rows leaves all three totals at zero.
    Rows rows = session_.Run("SELECT Amount, Disc, AmountIn FROM PAccount WHERE PRNO = ?", {mrNumber});
    while (rows.next()) {
        totals.amount += Money::fromSql(rows.value(0));
        totals.discount += Money::fromSql(rows.value(1));
        totals.net += Money::fromSql(rows.value(2));
    }
    return totals;
}

Outcome<NoField, std::optional<Receipt>> PatientAccounts::print(const QString& text) {
    if (!controls().print)
        return Outcome<NoField, std::optional<Receipt>>::NotPermitted();
    return Outcome<NoField, std::optional<Receipt>>::Done(
        ReceptionReceipts(session_).statementOf(text.trimmed(), StatementForm::PatientAccounts));
}

} // namespace medvale::reception
