#include "database/Views.h"

namespace medvale::schema {

namespace {

// The report type of a catalogue test as its description, from its letter.
QString ReportTypeName(const QString& letter) {
    return QString("CASE %1 WHEN 'A' THEN 'One Test on one page' WHEN 'B' THEN 'Multi Tests on one page'"
                   " WHEN 'C' THEN 'Mixed Short Reults' WHEN 'D' THEN 'Mixed Long Results' ELSE %1 END")
        .arg(letter);
}

// One row per result line of a catalogue test, with the test, its report heading and the line's
// heading. A C/D test has exactly one.
QString QTestMain(const SqlDialect&) {
    return "SELECT TMain.SNO, TMain.Code AS CODE, TMain.Name AS NAME, TMain.Price, TMain.POP, TMain.HID,"
           " TestRepHeading.HeadName, TDes.HSNO, TDes.DSNO, TDes.UNIT AS Unit, TDes.RESULT, TDes.Range,"
           " TMain.AccTID, THeading.Heading, THeading.HPNO, TDes.DES, TDes.DPNO"
           " FROM TMain INNER JOIN TDes ON TMain.Code = TDes.CODE"
           " LEFT OUTER JOIN THeading ON TDes.CODE = THeading.Code AND TDes.HSNO = THeading.HSNO"
           " LEFT OUTER JOIN TestRepHeading ON TMain.HID = TestRepHeading.HID";
}

// The result lines of each catalogue test with their heading.
QString QTestGroup(const SqlDialect&) {
    return "SELECT THeading.Code, THeading.HSNO, THeading.Heading, THeading.HPNO, TDes.DSNO, TDes.DES AS Des,"
           " TDes.UNIT AS Unit, TDes.RESULT AS Result, TDes.Range, TDes.DPNO"
           " FROM THeading INNER JOIN TDes ON THeading.Code = TDes.CODE AND THeading.HSNO = TDes.HSNO";
}

// One row per test booked on a lab bill (SNO, its serial within the bill), with the bill's patient
// and doctor. A test counts as printed once every line of it was printed.
QString QTestInvGroup(const SqlDialect&) {
    return "SELECT Lab.InvNo, LabTest.SNO, LabTest.Code, TMain.Name AS NAME, " + ReportTypeName("TMain.POP") +
           " AS RType, min(LabTest.Prints) AS Prints, Lab.Dat, Lab.PRNo, PHistory.PID, Patients.PName,"
           " Patients.Gender, Lab.DID, Consultants.DName"
           " FROM Lab INNER JOIN LabTest ON Lab.InvNo = LabTest.InvNo"
           " INNER JOIN TMain ON LabTest.Code = TMain.Code"
           " INNER JOIN PHistory ON Lab.PRNo = PHistory.PRNo"
           " INNER JOIN Patients ON PHistory.PID = Patients.PID"
           " LEFT OUTER JOIN Consultants ON Lab.DID = Consultants.DID"
           " GROUP BY Lab.InvNo, LabTest.SNO, LabTest.Code, TMain.Name, TMain.POP, Lab.Dat, Lab.PRNo,"
           " PHistory.PID, Patients.PName, Patients.Gender, Lab.DID, Consultants.DName";
}

// Each lab charge of a visit with its bill's result lines: TrackR is 1 on a line whose result was
// entered, 0 on the others and on a charge whose bill has no lines yet.
QString QTrackTestResult(const SqlDialect&) {
    return "SELECT PAccount.PRNo, PAccount.LabNo AS InvNo, PAccount.Code, PAccount.TmpRNDT,"
           " COALESCE(LabTest.TrackR, 0) AS TrackR"
           " FROM PAccount LEFT OUTER JOIN LabTest ON PAccount.LabNo = LabTest.InvNo"
           " AND PAccount.Code = LabTest.Code"
           " WHERE PAccount.LOC = 3";
}

// The tests of a lab bill as charged to the visit, with the patient; sno is the test's serial on the
// bill (the charge's RefNo, a whole number).
QString QInvTestPrice(const SqlDialect& dialect) {
    const QString serial =
        QString("CASE WHEN length(PAccount.RefNo) <= 9 AND %1 THEN CAST(PAccount.RefNo AS INTEGER) END")
            .arg(dialect.isDigits("PAccount.RefNo"));
    return "SELECT Lab.InvNo AS Invno, " + serial +
           " AS sno, Lab.PRNo, Patients.PName, Patients.Gender, PHistory.Age, Patients.PContactNo, Lab.Dat,"
           " PAccount.Code, PAccount.Details, PAccount.Amount, PAccount.Disc, PAccount.Amountin"
           " FROM Lab INNER JOIN PAccount ON PAccount.LabNo = Lab.InvNo AND PAccount.PRNo = Lab.PRNo"
           " AND PAccount.LOC = 3"
           " INNER JOIN PHistory ON Lab.PRNo = PHistory.PRNo"
           " INNER JOIN Patients ON PHistory.PID = Patients.PID";
}

// One row per result line of a lab bill with the catalogue's texts. SNO and NSNO are the booked
// test's serial on the bill; TSNO is the test's print order in the catalogue now, so a reorder of
// the catalogue reorders the printed reports. `join` is INNER (lines whose catalogue texts exist)
// or LEFT OUTER (every line of the bill).
QString LabTestLines(const QString& join) {
    return "SELECT LabTest.InvNo, LabTest.SNO, LabTest.SNO AS NSNO, TMain.SNO AS TSNO, LabTest.RnSNO,"
           " LabTest.Code AS CODE, TMain.Name AS TName, TMain.POP, TMain.HID, TestRepHeading.HeadName,"
           " LabTest.HSNO, THeading.Heading AS HEADING, THeading.HPNO, LabTest.DSNO, TDes.DES, TDes.UNIT,"
           " TDes.Range, TDes.DPNO, LabTest.Result, LabTest.Remarks, LabTest.PRT, LabTest.Prints,"
           " LabTest.TrackR"
           " FROM LabTest " +
           join + " JOIN TMain ON LabTest.Code = TMain.Code " + join +
           " JOIN THeading ON LabTest.Code = THeading.Code AND LabTest.HSNO = THeading.HSNO " + join +
           " JOIN TDes ON LabTest.Code = TDes.CODE AND LabTest.HSNO = TDes.HSNO AND LabTest.DSNO = TDes.DSNO"
           " LEFT OUTER JOIN TestRepHeading ON TMain.HID = TestRepHeading.HID";
}

QString QLabTest(const SqlDialect&) {
    return LabTestLines("INNER");
}

QString QLabTestWOR(const SqlDialect&) {
    return LabTestLines("LEFT OUTER");
}

// One row per test booked on a lab bill for the test reports: its serial on the bill, type, report
// heading, print order in the catalogue (OrdSNO) and whether every line was printed (PRNTS).
QString QLabTestDone(const SqlDialect&) {
    return "SELECT LabTest.SNO, LabTest.InvNo AS LabNo, LabTest.Code, TMain.Name, " +
           ReportTypeName("TMain.POP") +
           " AS RTYpe, TMain.HID, TestRepHeading.HeadName, TMain.POP, TMain.SNO AS OrdSNO,"
           " min(LabTest.Prints) AS PRNTS"
           " FROM LabTest INNER JOIN TMain ON LabTest.Code = TMain.Code"
           " LEFT OUTER JOIN TestRepHeading ON TMain.HID = TestRepHeading.HID"
           " GROUP BY LabTest.SNO, LabTest.InvNo, LabTest.Code, TMain.Name, TMain.HID, "
           "TestRepHeading.HeadName,"
           " TMain.POP, TMain.SNO";
}

} // namespace

std::vector<View> LaboratoryViews() {
    return {{"QTestMain", QTestMain},         {"QTestGroup", QTestGroup},
            {"QTestInvGroup", QTestInvGroup}, {"QTrackTestResult", QTrackTestResult},
            {"QInvTestPrice", QInvTestPrice}, {"QLabTest", QLabTest},
            {"QLabTestWOR", QLabTestWOR},     {"QLabTestDone", QLabTestDone}};
}

} // namespace medvale::schema
