/*
 * Seeds a signed-in database test with department 1, GENERAL, the patients ZARA O'BRIEN and OMAR
 * KHAN, and three visits, all at age 34. Zara has two visits a month apart and Omar has one.
 * Derived tests read the generated PIDs from zara and omar and refer to visits by their fixed MR
 * numbers.
 */
#pragma once

#include "support/SignedInTest.h"

#include <QDate>
#include <string>
#include <vector>

namespace medvale::test {

// A database test of "Laboratory Extra": Zara's two visits and Omar's one, in department GENERAL,
// with a user holding every right.
class LabExtraTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session().Execute("INSERT INTO Departments (DepID, DepName) VALUES (1, 'GENERAL')");
        zara = addPatient("ZARA O'BRIEN");
        omar = addPatient("OMAR KHAN");
        addVisit(zara, ZaraFirst, {2026, 11, 2});
        addVisit(zara, ZaraSecond, {2026, 12, 1});
        addVisit(omar, OmarVisit, {2026, 12, 3});
    }

    // RETURNING yields the new PID; next() must move onto that row before value(0) is read.
    qint64 addPatient(const QString& name) {
        QSqlQuery patient =
            session().Execute("INSERT INTO Patients (PName) VALUES (?) RETURNING PID", {name});
        patient.next();
        return patient.value(0).toLongLong();
    }
    void addVisit(qint64 pid, const QString& prNo, const QDate& date) {
        // The age '34' and department 1 are what the visit header later shows as "Age: 34, Dep:
        // GENERAL".
        session().Execute("INSERT INTO PHistory (PID, PRNo, RgDate, Age, DepID) VALUES (?, ?, ?, '34', 1)",
                          {pid, prNo, date});
    }

    // Each MR number has 12 characters, the length the service tests load successfully.
    static inline const QString ZaraFirst = "202611-00001";
    static inline const QString ZaraSecond = "202612-00001";
    static inline const QString OmarVisit = "202612-00002";
    qint64 zara = 0;
    qint64 omar = 0;
};

} // namespace medvale::test
