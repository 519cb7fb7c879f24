/*
 * Gives reception tests quick ways to write departments, consultants and visits straight into the
 * tables, in the shape a save would leave them. addVisit creates a patient dated to the visit and
 * hands its PID to addVisitOf, which derives the visit's month and month serial from the date and
 * the MR number.
 */
#pragma once

#include "core/QueryHelpers.h"
#include "support/ScriptedAsk.h"
#include "support/SignedInTest.h"

#include <QLocale>
#include <QSqlRecord>
#include <QStringList>
#include <string>
#include <vector>

namespace medvale::test {

// A database test of the reception with a logged-in user holding every right.
class ReceptionTest : public SignedInTest {
protected:
    void addDepartment(qint64 id, const QString& name) {
        session().Execute("INSERT INTO Departments (DepID, DepName) VALUES (?, ?)", {id, name});
    }
    // active is stored as 1 or 0 in Act, and every consultant is tagged Physician.
    void addConsultant(qint64 id, const QString& name, qint64 department, int fee = 500, bool active = true) {
        session().Execute(
            "INSERT INTO Consultants (DID, DName, DepID, profTag, Fee, Act) VALUES (?, ?, ?, ?, ?, ?)",
            {id, name, department, "Physician", fee, active ? 1 : 0});
    }
    // A visit of a new patient, written as a save would write it.
    qint64 addVisit(const QString& prNo, const QDate& date, int doctorNo, qint64 department = 1,
                    qint64 consultant = 1, const QString& patientName = "EXISTING PATIENT") {
        QSqlQuery patient =
            session().Execute("INSERT INTO Patients (PName, Gender, Rdate) VALUES (?, ?, ?) RETURNING PID",
                              {patientName, "Male", date});
        // next moves onto the returned row before value(0) reads the PID.
        patient.next();
        const qint64 pid = patient.value(0).toLongLong();
        addVisitOf(pid, prNo, date, doctorNo, department, consultant);
        return pid;
    }
    void addVisitOf(qint64 pid, const QString& prNo, const QDate& date, int doctorNo, qint64 department = 1,
                    qint64 consultant = 1) {
        // Mont uses English month names whatever the system locale, so December 2026 gives
        // Dec-2026. MSNO is the last five characters of the MR number read as a number, so
        // 202612-00003 gives 3. The time is always 09:00:00.
        session().Execute("INSERT INTO PHistory (PID, PRNo, Mont, MSNO, RgDate, RTime, DSNo, DepID, DID)"
                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          {pid, prNo, QLocale(QLocale::English).toString(date, "MMM-yyyy"),
                           prNo.right(5).toInt(), date, "09:00:00", doctorNo, department, consultant});
    }
};

} // namespace medvale::test
