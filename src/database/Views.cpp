/*
 * Holds every view as a name and a function that writes its SELECT for a dialect, so one
 * definition serves each backend. AllViews lists them in the order they may be created,
 * QPatientRecord and QStaffMain before QLabMain, which joins them, then the laboratory and
 * pharmacy views; SchemaViews builds that list once and keeps it. SchemaView finds one by name
 * without regard to case, and CreateViewStatement puts CREATE VIEW before the select.
 */
#include "database/Views.h"

#include <stdexcept>

namespace medvale::schema {

namespace {

// One row per visit with its patient, department and doctor.
QString QPatientRecord(const SqlDialect&) {
    // The inner join drops a visit whose patient row is missing, while a missing department or
    // consultant leaves those columns Null.
    return "SELECT PHistory.SNO, PHistory.PID, PHistory.PRNo, PHistory.Mont, PHistory.MSNO, PHistory.RgDate,"
           " PHistory.RTime, PHistory.Refby, PHistory.DID, PHistory.DepID, PHistory.DSNo, PHistory.BP,"
           " PHistory.PWeight, PHistory.Age, PHistory.Remarks, PHistory.AttendantName, PHistory.AttRelation,"
           " PHistory.AttGender, PHistory.AttAge, PHistory.AttContactNo, PHistory.Admitted, "
           "PHistory.OPDEmerg,"
           " PHistory.History, PHistory.Medicine, PHistory.Tests, PHistory.Advice, PHistory.Ultrasound,"
           " PHistory.Xray, PHistory.ECG, PHistory.MRI, PHistory.CTScan,"
           " Patients.PName, Patients.Gender, Patients.Address, Patients.PContactNo, Patients.BloodGroup,"
           " Patients.CNIC, Patients.Rdate, Departments.DepName, Consultants.DName, Consultants.Degree,"
           " Consultants.PMDC, Consultants.profTag, Consultants.Fee"
           " FROM PHistory INNER JOIN Patients ON PHistory.PID = Patients.PID"
           " LEFT OUTER JOIN Departments ON PHistory.DepID = Departments.DepID"
           " LEFT OUTER JOIN Consultants ON PHistory.DID = Consultants.DID";
}

// Beds are not kept by this system: the view has its columns and no rows.
QString QPatBedInfo(const SqlDialect& dialect) {
    // The casts give both columns the dialect's types although no row is ever returned, since 1 =
    // 0 is never true.
    return QString("SELECT CAST(NULL AS %1) AS PID, CAST(NULL AS %2) AS BedLoc WHERE 1 = 0")
        .arg(dialect.integerType(), dialect.viewTextType());
}

QString QStaffMain(const SqlDialect&) {
    return "SELECT DID, DName FROM Consultants";
}

QString QExpiryM(const SqlDialect&) {
    // Company.Name is renamed CmpName so it does not clash with Stock.Name; the inner joins leave
    // out a batch whose item or company is missing.
    return "SELECT Company.ID, Company.Name AS CmpName, Stock.Code, Stock.Name, BatchExpiry.Batch, "
           "BatchExpiry.Qty,"
           " BatchExpiry.Units, BatchExpiry.ExpDate"
           " FROM Stock INNER JOIN BatchExpiry ON Stock.Code = BatchExpiry.Code"
           " INNER JOIN Company ON Stock.CMP = Company.ID";
}

QString QLabMain(const SqlDialect&) {
    // A lab bill appears only when a visit in QPatientRecord has its PRNo, and therefore only when
    // that visit has a patient.
    return "SELECT QPatientRecord.PID, QPatientRecord.PName, QPatientRecord.Gender, QPatientRecord.Address,"
           " Lab.PRNo, QPatientRecord.PContactNo, QPatientRecord.BloodGroup, QPatientRecord.Rdate,"
           " QPatientRecord.DName, QPatientRecord.DepName, Lab.Specimen, Lab.DelDat, Lab.BillT, Lab.Disc, "
           "Lab.Rec,"
           " Lab.Bal, Lab.InvNo, QPatientRecord.Age, Lab.DID, Lab.EDT, Lab.Dat, Lab.DispName, Lab.STime, "
           "Lab.DTime"
           " FROM Lab INNER JOIN QPatientRecord ON Lab.PRNo = QPatientRecord.PRNo"
           " LEFT OUTER JOIN QStaffMain ON Lab.DID = QStaffMain.DID";
}

// Special diagnostics and consultations per month and description.
QString ChrtSplD(const SqlDialect& dialect) {
    // The same month expression goes into both the select and GROUP BY through %1, so rows group
    // by the label shown.
    const QString month = dialect.monthLabel("Dat");
    return QString("SELECT %1 AS MNT, Details, COUNT(SNO) AS Nmbr FROM PAccount"
                   " WHERE ACTNo = 1 OR ACTNo = 2 GROUP BY %1, Details")
        .arg(month);
}

QString QDocPatAcc(const SqlDialect&) {
    return "SELECT Code, ACTNo, DID, Dat, Details, Loc, PRNO, Qty, AmtRec FROM PAccount";
}

// Every result line of a booked test with its catalogue texts, for the combined report.
QString QJointRep(const SqlDialect&) {
    // Every join is inner, so a result line shows only when its bill, heading, catalogue entry,
    // description line and report heading all exist; TDes is matched on code, heading and line
    // number.
    return "SELECT LabTest.Invno, TestRepHeading.HID, TestRepHeading.HeadName, LabTest.TSNO, LabTest.Code,"
           " TMain.NAME, LabTest.HSNO, THeading.HEADING, LabTest.DSNO, TDes.DES, LabTest.Result, LabTest.SNO,"
           " TMain.POP, TDes.Range, TDes.UNIT, THeading.HPNo, TDes.DPNO"
           " FROM Lab INNER JOIN LabTest ON Lab.InvNo = LabTest.Invno"
           " INNER JOIN THeading ON LabTest.Code = THeading.CODE"
           " INNER JOIN TMain ON THeading.CODE = TMain.CODE"
           " INNER JOIN TDes ON LabTest.Code = TDes.CODE AND LabTest.HSNO = TDes.HSNO AND LabTest.DSNO = "
           "TDes.DSNO"
           " AND THeading.CODE = TDes.CODE AND THeading.HSNO = TDes.HSNO"
           " INNER JOIN TestRepHeading ON TMain.HID = TestRepHeading.HID";
}

// Sale lines (type 1, "S") and sale-return lines (type 2, "R", quantities and amounts negated). A line
// stays in the report when its patient or item was removed later.
QString StockSale2(const SqlDialect& dialect) {
    // UNION ALL keeps identical lines from both halves, and the column names come from the first
    // half. Example: a returned line with Qty 2 and NET 150 shows Qty1 -2 and Net1 -150 with Typ
    // 2; TM is the dialect's combination of date and invoice time.
    return QString(
               "SELECT InvM.InvNo, InvM.Dat, InvM.InvTime, %1 AS TM, Invoice.Code, Invoice.Name,"
               " Invoice.STP, Invoice.Qty AS Qty1, Invoice.Units AS UNT1, Invoice.Disc, Invoice.Stax,"
               " Invoice.NET AS Net1, Invoice.Profit AS Prof1, Invoice.SNO, InvM.PID, Patients.PName,"
               " Stock.CMP, 1 AS Typ, 'S' AS SType"
               " FROM Invoice INNER JOIN InvM ON Invoice.InvNo = InvM.InvNo"
               " LEFT OUTER JOIN Patients ON InvM.PID = Patients.PID"
               " LEFT OUTER JOIN Stock ON Invoice.Code = Stock.Code"
               " UNION ALL"
               " SELECT InvR.InvNo, InvR.Dat, InvR.InvTime, %2 AS TM, InvoiceR.Code, InvoiceR.Name,"
               " InvoiceR.STP, -InvoiceR.Qty AS Qty1, -InvoiceR.Units AS UNT1, InvoiceR.Disc, InvoiceR.Stax,"
               " -InvoiceR.NET AS Net1, -InvoiceR.Profit AS Prof1, InvoiceR.SNO, InvR.PID, Patients.PName,"
               " Stock.CMP, 2 AS Typ, 'R' AS SType"
               " FROM InvoiceR INNER JOIN InvR ON InvoiceR.InvNo = InvR.InvNo"
               " LEFT OUTER JOIN Patients ON InvR.PID = Patients.PID"
               " LEFT OUTER JOIN Stock ON InvoiceR.Code = Stock.Code")
        .arg(dialect.dateTime("InvM.Dat", "InvM.InvTime"), dialect.dateTime("InvR.Dat", "InvR.InvTime"));
}

std::vector<View> AllViews() {
    std::vector<View> views{{"QPatientRecord", QPatientRecord},
                            {"QPatBedInfo", QPatBedInfo},
                            {"QStaffMain", QStaffMain},
                            {"QExpiryM", QExpiryM},
                            {"QLabMain", QLabMain},
                            {"ChrtSplD", ChrtSplD},
                            {"QDocPatAcc", QDocPatAcc},
                            {"QJointRep", QJointRep},
                            {"StockSale2", StockSale2}};
    // The laboratory and pharmacy views come after the core ones; each list is a temporary, so its
    // views are moved rather than copied.
    for (View& view : LaboratoryViews())
        views.push_back(std::move(view));
    for (View& view : PharmacyViews())
        views.push_back(std::move(view));
    return views;
}

} // namespace

const std::vector<View>& SchemaViews() {
    static const std::vector<View> views = AllViews();
    return views;
}

const View& SchemaView(const QString& name) {
    for (const View& view : SchemaViews())
        if (view.name.compare(name, Qt::CaseInsensitive) == 0)
            return view;
    // A name not in the list throws std::out_of_range.
    throw std::out_of_range(QString("No view %1").arg(name).toStdString());
}

QString CreateViewStatement(const View& view, const SqlDialect& dialect) {
    // No IF NOT EXISTS is written, so creating a view that exists fails; CreateMissingView and
    // RebuildSaleView check first.
    return "CREATE VIEW " + view.name + " AS " + view.select(dialect);
}

} // namespace medvale::schema
