#pragma once

#include "reception/ChargeTabsTest.h"
#include "reception/LabInvoice.h"

#include <QStringList>

namespace medvale::test {

// A saved visit of today with a small test catalogue, CBC (three result lines under one heading) and
// ESR WESTERGREN (one line), and lab invoices booked on it as the reception books them.
class ResultEntryTest : public ChargeTabsTest {
protected:
    void SetUp() override {
        ChargeTabsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addTest(1, "CBC", "CBC", 500, {"HB", "TLC", "PLT"});
        addTest(2, "ESR", "ESR WESTERGREN", 300, {"ESR"});
    }

    void addTest(qint64 sno, const QString& code, const QString& name, int price, const QStringList& lines) {
        session().Execute("INSERT INTO TMain (SNO, Code, Name, Price, POP, HID) VALUES (?, ?, ?, ?, 'A', 1)",
                          {sno, code, name, price});
        session().Execute("INSERT INTO THeading (Code, HSNO, Heading, HPNO) VALUES (?, 1, ?, 1)",
                          {code, name});
        for (int dsno = 1; dsno <= lines.size(); ++dsno)
            session().Execute("INSERT INTO TDes (CODE, HSNO, DSNO, DES, RESULT, DPNO, UNIT) VALUES (?, 1, ?, "
                              "?, '.', ?, 'g/dl')",
                              {code, dsno, lines[dsno - 1], dsno});
    }

    // Books the tests on a new lab invoice of the visit as the reception saves it; its number.
    qint64 book(const QStringList& codes) {
        reception::LabInvoice desk(session());
        desk.load(visit());
        if (desk.exists())
            desk.newInvoice();
        for (const QString& code : codes) {
            ScriptedAsk ask({true});
            EXPECT_TRUE(desk.add({code, "", "0", "Blood"}, ask.ask()).done()) << code.toStdString();
        }
        EXPECT_TRUE(desk.save().done());
        return desk.number();
    }

    std::vector<std::string> alerts() {
        return rows("SELECT InvNo, Code, SNO FROM TestAlert ORDER BY InvNo, Code");
    }
    std::vector<std::string> labTests(qint64 labNo) {
        return rows(
            "SELECT RnSNO, Code, Result, Remarks, PRT, TrackR FROM LabTest WHERE InvNo = ? ORDER BY RnSNO",
            {labNo});
    }
    std::vector<std::string> entered() { return rows("SELECT InvNo, EDT FROM Lab ORDER BY InvNo"); }
};

} // namespace medvale::test
