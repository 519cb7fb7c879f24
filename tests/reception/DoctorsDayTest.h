#pragma once

#include "ReceptionTest.h"

namespace medvale::test {

// A day at the clinic as the doctor's page sees it: Dr. Amin (1) and Dr. Baig (1234), and the
// doctor-user 7 who sees Dr. Amin's patients. Zara O'Brien came yesterday and again today to Dr.
// Amin; Ali Khan came today to Dr. Baig. None of the visits has a text yet.
class DoctorsDayTest : public ReceptionTest {
protected:
    static constexpr qint64 Doctor = 7;
    static inline const QString ZaraYesterday = "202612-00001";
    static inline const QString ZaraToday = "202612-00002";
    static inline const QString AliToday = "202612-00003";

    void SetUp() override {
        ReceptionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "MEDICINE");
        addDepartment(2, "CHILDREN");
        addConsultant(1, "Dr. Amin", 1);
        addConsultant(1234, "Dr. Baig", 2);
        const QDate today = clock().today();
        zara = addVisit(ZaraYesterday, today.addDays(-1), 1, 1, 1, "ZARA O'BRIEN");
        addVisitOf(zara, ZaraToday, today, 1, 1, 1);
        addVisit(AliToday, today, 1, 2, 1234, "ALI KHAN");
        // Registered long before either visit, so a print of that date shows on every visit.
        session().Execute("UPDATE Patients SET Rdate = ? WHERE PID = ?", {QDate(2025, 3, 9), zara});
        session().Execute("INSERT INTO Users (UID, Name, Act, SeePat) VALUES (?, ?, 1, ?)",
                          {Doctor, "Dr. Amin's login", "1      Dr. Amin"});
        session().values().currentUserId = Doctor;
    }

    void seePatientsOf(const QVariant& text) {
        session().Execute("UPDATE Users SET SeePat = ? WHERE UID = ?", {text, Doctor});
    }
    // The consultation section's flags alone.
    void grant(const QList<Flag>& flags) {
        RightsMatrix rights;
        for (Flag flag : flags)
            rights.set(S(4, flag), true);
        session().values().currentRights = rights;
    }
    std::vector<std::string> notes(const QString& mrNumber) {
        return rows("SELECT History, Tests, Medicine, Advice FROM PHistory WHERE PRNo = ?", {mrNumber});
    }

    qint64 zara = 0;
};

} // namespace medvale::test
