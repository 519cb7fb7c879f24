#include "LaboratoryTest.h"

namespace medvale::test {
namespace {

// A visit of patient ALI with bill 1: test CBC (two lines, one result entered) as serial 1 and ESR
// as serial 2, each charged to the visit under its serial.
class LaboratoryViewsTest : public LaboratoryTest {
protected:
    void SetUp() override {
        LaboratoryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addTest("A", "CBC", "Blood count");
        addHeading("CBC", "Blood", {"Haemoglobin", "Platelets"});
        addTest("C", "ESR", "ESR");
        session().Execute("INSERT INTO Consultants (DID, DName) VALUES (7, 'DR SARA')");
        session().Execute("INSERT INTO Patients (PName, Gender, PContactNo) VALUES ('ALI', 'Male', '0300')");
        session().Execute(
            "INSERT INTO PHistory (PID, PRNo, Age) SELECT max(PID), '202612-00001', '30' FROM Patients");
        session().Execute("INSERT INTO Lab (InvNo, PRNo, DID, Dat) VALUES (1, '202612-00001', 7, ?)",
                          {QDate(2026, 12, 13)});
        session().Execute(
            "INSERT INTO LabTest (RnSNO, SNO, InvNo, TSNO, Code, HSNO, DSNO, Result, PRT, TrackR, Prints) "
            "VALUES"
            " (1, 1, 1, 1, 'CBC', 1, 1, '13.5', 'Y', 1, 1), (2, 1, 1, 1, 'CBC', 1, 2, '', 'Y', 0, 1),"
            " (3, 2, 1, 2, 'ESR', 1, 1, '', 'Y', 0, 0)");
        for (const auto& [code, serial, token] : {std::tuple{"CBC", "1", "T1"}, std::tuple{"ESR", "2", "T2"}})
            session().Execute("INSERT INTO PAccount (LOC, PRNo, ActNo, Code, RefNo, LabNo, TmpRNDT)"
                              " VALUES (3, '202612-00001', 120, ?, ?, 1, ?)",
                              {code, serial, token});
    }
};

TEST_P(LaboratoryViewsTest, BillViewsJoinTestsPatientAndResults) {
    EXPECT_EQ(
        rows("SELECT TmpRNDT, sum(TrackR) FROM QTrackTestResult WHERE PRNo = ? GROUP BY PRNo, InvNo, Code,"
             " TmpRNDT ORDER BY TmpRNDT",
             {"202612-00001"}),
        (Rows{"T1 | 1", "T2 | 0"}));
    EXPECT_EQ(rows("SELECT Invno, sno, PName, Gender, Age, PContactNo FROM QInvTestPrice WHERE Invno = ? AND "
                   "sno IN (?)"
                   " ORDER BY sno",
                   {1, 2}),
              Rows{"1 | 2 | ALI | Male | 30 | 0300"});
    EXPECT_EQ(rows("SELECT SNO, Code, NAME, RType, Prints, PName, DName FROM QTestInvGroup WHERE InvNo = ? "
                   "ORDER BY SNO",
                   {1}),
              (Rows{"1 | CBC | Blood count | One Test on one page | 1 | ALI | DR SARA",
                    "2 | ESR | ESR | Mixed Short Reults | 0 | ALI | DR SARA"}));

    // A charge whose serial is not a number leaves sno empty instead of failing the view.
    session().Execute("UPDATE PAccount SET RefNo = 'x1' WHERE Code = 'ESR'");
    EXPECT_EQ(rows("SELECT count(*) FROM QInvTestPrice WHERE sno IS NULL"), Rows{"1"});

    // Result entry still sees a line whose catalogue line was removed; the reports print only lines
    // the catalogue knows.
    session().Execute("DELETE FROM TDes WHERE CODE = 'CBC' AND DSNO = 2");
    EXPECT_EQ(rows("SELECT count(*) FROM QLabTestWOR WHERE InvNo = 1"), Rows{"3"});
    EXPECT_EQ(rows("SELECT NSNO, Code, TName, Heading, Des, Result, HeadName FROM QLabTest WHERE InvNo = 1"
                   " ORDER BY RnSNO"),
              (Rows{"1 | CBC | Blood count | Blood | Haemoglobin | 13.5 | HAEMATOLOGY",
                    "2 | ESR | ESR | ESR | ESR |  | HAEMATOLOGY"}));
    EXPECT_EQ(rows("SELECT Heading, Des FROM QTestGroup WHERE Code = 'CBC'"), Rows{"Blood | Haemoglobin"});
}

MEDVALE_ON_BOTH_BACKENDS(LaboratoryViewsTest);

} // namespace
} // namespace medvale::test
