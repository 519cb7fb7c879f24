#include "reception/VisitNumberClaims.h"

#include "core/QueryHelpers.h"
#include "core/Transaction.h"
#include "reception/VisitNumbers.h"

#include <algorithm>

namespace medvale::reception {

namespace {

constexpr qint64 HighestCounter = 99999;

} // namespace

VisitNumberClaims::VisitNumberClaims(Session& session)
    : session_(session) {}

// Visits written without the counter (by an older program) count as well, here and in the upsert.
QString VisitNumberClaims::proposedMrNumber(const QDate& date) {
    const QString month = MonthText(date);
    Rows last = session_.Run("SELECT COALESCE((SELECT LastNo FROM MonthCounters WHERE Mont = ?), 0),"
                             " COALESCE((SELECT max(MSNO) FROM PHistory WHERE Mont = ?), 0)",
                             {month, month});
    last.next();
    return freeMrNumber(std::max(last.value(0).toLongLong(), last.value(1).toLongLong()) + 1).text;
}

// Claims still held by other desks' saves count as taken. One statement reads the visits and the
// claims, so it sees either a claim or the visit its save wrote, never neither.
int VisitNumberClaims::freeDoctorNo(int from, const QDate& day) {
    if (!claimsApart())
        return static_cast<int>(FirstFreeNumber(session_, "PHistory", "DSNo", from, "RgDate = ?", {day}));
    Rows free = session_.Run("WITH Taken AS (SELECT DSNo FROM PHistory WHERE RgDate = ?"
                             " UNION SELECT DSNo FROM DoctorNoClaims WHERE RgDate = ?)"
                             " SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM Taken WHERE DSNo = ?) THEN ?"
                             " ELSE (SELECT min(a.DSNo) + 1 FROM Taken a WHERE a.DSNo >= ?"
                             " AND NOT EXISTS (SELECT 1 FROM Taken b WHERE b.DSNo = a.DSNo + 1)) END",
                             {day, day, from, from, from});
    free.next();
    return free.value(0).toInt();
}

bool VisitNumberClaims::claimsApart() const {
    return !session_.dialect().isSqlite();
}

VisitNumberClaims::Claimed VisitNumberClaims::claim(const QDate& date, int shownDoctorNo) {
    if (!claimsApart())
        return claimBoth(date, shownDoctorNo);
    Transaction claiming(session_);
    // The visit's own durable commit flushes this one to the log first, so a crash cannot lose a claim
    // that a saved visit relies on.
    claiming.relaxDurability();
    const Claimed claimed = claimBoth(date, shownDoctorNo);
    claiming.commit();
    return claimed;
}

void VisitNumberClaims::settle(const Claimed& claimed, const QDate& day) {
    if (claimsApart())
        session_.Run("DELETE FROM DoctorNoClaims WHERE RgDate = ? AND DSNo = ?", {day, claimed.doctorNo});
}

VisitNumberClaims::Claimed VisitNumberClaims::claimBoth(const QDate& date, int shownDoctorNo) {
    const MonthNumber mrNumber = raiseCounter(MonthText(date));
    return {mrNumber.counter, mrNumber.text, claimDoctorNo(std::max(shownDoctorNo, 1), date)};
}

// The upsert locks the month's row until the transaction ends; it starts above the month's highest
// visit, and the number it gives is then moved past numbers already taken, the counter following it.
VisitNumberClaims::MonthNumber VisitNumberClaims::raiseCounter(const QString& month) {
    Rows raised = session_.Run("INSERT INTO MonthCounters (Mont, LastNo)"
                               " VALUES (?, (SELECT COALESCE(max(MSNO), 0) + 1 FROM PHistory WHERE Mont = ?))"
                               " ON CONFLICT (Mont) DO UPDATE SET LastNo ="
                               " CASE WHEN MonthCounters.LastNo < excluded.LastNo THEN excluded.LastNo"
                               " ELSE MonthCounters.LastNo + 1 END RETURNING LastNo",
                               {month, month});
    raised.next();
    const qint64 counter = raised.value(0).toLongLong();
    raised.finish();
    const MonthNumber mrNumber = freeMrNumber(counter);
    if (mrNumber.counter != counter)
        session_.Run("UPDATE MonthCounters SET LastNo = ? WHERE Mont = ?", {mrNumber.counter, month});
    return mrNumber;
}

// The smallest counter at or above `from` whose MR number (with this month's prefix) no visit has:
// one lookup by the unique MR number, and only when that is taken one read of the taken numbers
// that follow it.
VisitNumberClaims::MonthNumber VisitNumberClaims::freeMrNumber(qint64 from) {
    const QDate today = session_.clock().today();
    MonthNumber number{from, MrNumber(today, from)};
    if (!RecordExists(session_, "PHistory", "PRNo", "PRNo = ?", {number.text}))
        return number;
    Rows taken = session_.Run("SELECT PRNo FROM PHistory WHERE PRNo > ? AND PRNo <= ? ORDER BY PRNo",
                              {number.text, MrNumber(today, HighestCounter)});
    number = {from + 1, MrNumber(today, from + 1)};
    while (taken.next()) {
        const QString prNo = taken.value(0).toString();
        if (prNo < number.text)
            continue;
        if (prNo != number.text)
            break;
        ++number.counter;
        number.text = MrNumber(today, number.counter);
    }
    return number;
}

// The day's lock is held only until the claim (or the save on SQLite) commits.
int VisitNumberClaims::claimDoctorNo(int shown, const QDate& day) {
    const QString lock = session_.dialect().counterLock();
    if (!lock.isEmpty())
        session_.Run(lock, {"phistory|dsno|" + day.toString(Qt::ISODate)});
    int doctorNo = freeDoctorNo(shown, day);
    if (doctorNo > HighestDoctorNo)
        doctorNo = freeDoctorNo(1, day);
    if (doctorNo > HighestDoctorNo)
        throw DatabaseError(DatabaseError::Kind::Statement, "Every Doctor # of this day is in use.");
    if (claimsApart())
        session_.Run("INSERT INTO DoctorNoClaims (RgDate, DSNo) VALUES (?, ?)", {day, doctorNo});
    return doctorNo;
}

} // namespace medvale::reception
