#pragma once

#include <QDate>
#include <QString>

namespace medvale {
class Session;
}

namespace medvale::reception {

// The numbers a new visit's save claims: the MR number and the Doctor #.
//
// MR numbers: each visit month has a counter row (MonthCounters) that only rises, so a number once
// handed out, even one of a visit deleted since, is never handed to another patient. A month's
// counter starts above its highest visit, and a number already taken (a back-dated visit) is stepped
// over; the prefix is this month's, the counter the visit date's month's.
//
// The Doctor # is the first number of the visit's day at or above the one shown that no visit has
// (from 1 again past the highest).
//
// Where claims are apart (PostgreSQL) both are claimed in a short transaction of its own before the
// save, so no lock is held across the save's durable commit: the Doctor # is then held by a claim row
// until the save, which removes it, commits. A save that fails after claiming leaves a gap, which is
// sound. On SQLite, which has one writer, they are claimed inside the save's transaction.
class VisitNumberClaims {
public:
    static constexpr int HighestDoctorNo = 999;

    struct Claimed {
        qint64 counter = 0;
        QString mrNumber;
        int doctorNo = 0;
    };

    explicit VisitNumberClaims(Session& session);

    // The numbers a cleared screen shows; they write nothing.
    QString proposedMrNumber(const QDate& date);
    int freeDoctorNo(int from, const QDate& day);

    bool claimsApart() const;
    // Claims both numbers: in a transaction of its own where claimsApart(), else inside the save's.
    Claimed claim(const QDate& date, int shownDoctorNo);
    // Inside the save, after the visit row is written: the visit now holds its Doctor #.
    void settle(const Claimed& claimed, const QDate& day);

private:
    struct MonthNumber {
        qint64 counter = 0;
        QString text;
    };

    Claimed claimBoth(const QDate& date, int shownDoctorNo);
    MonthNumber raiseCounter(const QString& month);
    MonthNumber freeMrNumber(qint64 from);
    int claimDoctorNo(int shown, const QDate& day);

    Session& session_;
};

} // namespace medvale::reception
