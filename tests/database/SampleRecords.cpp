#include "SampleRecords.h"

#include <QDate>

namespace medvale::test {

void Insert(Session& session, const QString& table, const Fields& fields) {
    QStringList columns, marks;
    QVariantList values;
    for (const auto& [column, value] : fields) {
        columns << column;
        marks << "?";
        values << value;
    }
    session.Execute(
        QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks.join(", ")), values);
}

QVariant ValueOf(Session& session, const QString& sql, const QVariantList& values) {
    QSqlQuery query = session.Execute(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

void InsertSampleDay(Session& session) {
    const QDate day(2026, 12, 13);
    Insert(session, "Departments", {{"DepID", 1}, {"DepName", "Medicine"}});
    Insert(session, "Consultants",
           {{"DID", 7},
            {"DName", "Dr Sara Malik"},
            {"Degree", "MBBS"},
            {"Fee", "500.00"},
            {"DepID", 1},
            {"Act", 1}});
    Insert(session, "Patients",
           {{"PID", 1},
            {"PName", "Ali Khan"},
            {"Gender", "Male"},
            {"Address", "Street 4"},
            {"PContactNo", "0300"},
            {"BloodGroup", "A+ive"},
            {"CNIC", "35202-1234567-1"},
            {"Rdate", day}});
    Insert(session, "PHistory",
           {{"SNO", 1},
            {"PID", 1},
            {"PRNo", SampleVisit},
            {"Mont", "Dec-2026"},
            {"MSNO", 1},
            {"RgDate", day},
            {"RTime", "09:30:00"},
            {"DID", 7},
            {"DepID", 1},
            {"DSNo", 1},
            {"Age", "30"}});

    Insert(session, "TestRepHeading", {{"HID", 1}, {"HeadName", "Haematology"}});
    Insert(session, "TMain",
           {{"SNO", 1},
            {"Code", "CBC"},
            {"Name", "Blood count"},
            {"Price", "300.00"},
            {"POP", "A"},
            {"HID", 1},
            {"AccTID", 120}});
    Insert(session, "THeading", {{"Code", "CBC"}, {"HSNO", 1}, {"Heading", "Blood"}, {"HPNO", 1}});
    Insert(session, "TDes",
           {{"CODE", "CBC"},
            {"HSNO", 1},
            {"DSNO", 1},
            {"DES", "Haemoglobin"},
            {"UNIT", "g/dl"},
            {"Range", "12-16"},
            {"DPNO", 1}});
    Insert(session, "Lab",
           {{"InvNo", 100},
            {"PRNo", SampleVisit},
            {"Dat", day},
            {"Specimen", "Blood"},
            {"DID", 7},
            {"BillT", "300.00"},
            {"Disc", "0.00"},
            {"Rec", "300.00"},
            {"Bal", "0.00"}});
    Insert(session, "LabTest",
           {{"RnSNO", 1},
            {"SNO", 1},
            {"InvNo", 100},
            {"TSNO", 1},
            {"Code", "CBC"},
            {"HSNO", 1},
            {"DSNO", 1},
            {"Result", "13.5"},
            {"Remarks", "..."},
            {"PRT", "Y"}});
    Insert(session, "TestSpecimen", {{"InvNo", 100}, {"Code", "CBC"}, {"Specimen", "Blood"}});

    Insert(session, "Company", {{"ID", 1}, {"Name", "Acme Pharma"}});
    Insert(session, "Stock", {{"Code", "P001"}, {"Name", "Paracetamol"}, {"Pack", 10}, {"CMP", 1}});
    Insert(session, "BatchExpiry",
           {{"Code", "P001"}, {"Batch", "B1"}, {"ExpDate", QDate(2027, 1, 31)}, {"Qty", 5}, {"Units", 0}});
    Insert(session, "InvM",
           {{"InvNo", 1},
            {"RNDT", "S1"},
            {"Dat", day},
            {"InvTime", "10:15:00"},
            {"PID", 1},
            {"PRNo", SampleVisit}});
    Insert(session, "Invoice",
           {{"InvNo", 1},
            {"SNO", 1},
            {"Code", "P001"},
            {"Name", "Paracetamol"},
            {"STP", "20.00"},
            {"Qty", 2},
            {"Units", 0},
            {"NET", "40.00"},
            {"Profit", "8.00"}});
    Insert(session, "InvR",
           {{"InvNo", 1}, {"RNDT", "R1"}, {"Dat", day}, {"InvTime", "11:00:00"}, {"PID", 1}});
    Insert(session, "InvoiceR",
           {{"InvNo", 1},
            {"SNO", 1},
            {"Code", "P001"},
            {"Name", "Paracetamol"},
            {"STP", "20.00"},
            {"Qty", 1},
            {"Units", 0},
            {"NET", "20.00"},
            {"Profit", "4.00"}});

    Insert(session, "PurchM", {{"Crd", 1}, {"RNDT", "P1"}, {"Dat", day}, {"SID", 0}});
    Insert(session, "Purchase",
           {{"Crd", 1},
            {"SNO", 1},
            {"Code", "P001"},
            {"Name", "Paracetamol"},
            {"Batch", "B1"},
            {"Qty", 6},
            {"Bon", 1},
            {"Net", "96.00"}});

    Insert(session, "PAccount",
           {{"LOC", 7},
            {"PRNo", SampleVisit},
            {"ActNo", 2},
            {"Details", "X-Ray chest"},
            {"Code", "5"},
            {"Dat", day},
            {"DID", 7},
            {"Amount", "800.00"},
            {"AmtRec", "800.00"}});
    Insert(session, "PAccount",
           {{"LOC", 3},
            {"PRNo", SampleVisit},
            {"ActNo", 120},
            {"Details", "Blood count"},
            {"Code", "CBC"},
            {"Dat", day},
            {"DID", 7},
            {"Amount", "300.00"},
            {"AmtRec", "300.00"},
            {"LabNo", 100}});
}

} // namespace medvale::test
