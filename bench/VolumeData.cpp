#include "VolumeData.h"

#include "core/Transaction.h"
#include "database/NewDatabase.h"

#include <QDir>

#include <QSqlError>

namespace medvale::bench {

namespace {

constexpr int Doctors = 10;
constexpr int VisitsPerDay = 60;
constexpr int CatalogueTests = 40;
constexpr int LinesPerTest = 3;

// One statement prepared once and run for many rows.
class Batch {
public:
    Batch(Session& session, const QString& sql)
        : query_(session.database()) {
        if (!query_.prepare(sql))
            throw DatabaseError(DatabaseError::Kind::Statement, query_.lastError().text());
    }
    void run(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            query_.bindValue(i, values[i]);
        if (!query_.exec())
            throw DatabaseError(DatabaseError::Kind::Statement, query_.lastError().text());
    }

private:
    QSqlQuery query_;
};

void InsertCatalogue(Session& session) {
    Batch test(session,
               "INSERT INTO TMain (SNO, Code, Name, Price, POP, HID, AccTID) VALUES (?, ?, ?, ?, ?, 1, 120)");
    Batch heading(session, "INSERT INTO THeading (Code, HSNO, Heading, HPNO) VALUES (?, 1, ?, 1)");
    Batch line(
        session,
        "INSERT INTO TDes (CODE, HSNO, DSNO, DES, UNIT, Range, DPNO) VALUES (?, 1, ?, ?, 'mg/dl', '1-9', ?)");
    session.Execute("INSERT INTO TestRepHeading (HID, HeadName) VALUES (1, 'Pathology')");
    const char* kinds = "ABCD";
    for (int t = 1; t <= CatalogueTests; ++t) {
        const QString code = QString("T%1").arg(t, 3, 10, QChar('0'));
        test.run({t, code, "Test " + code, "250.00", QString(kinds[t % 4])});
        heading.run({code, "Heading " + code});
        for (int l = 1; l <= LinesPerTest; ++l)
            line.run({code, l, QString("Line %1").arg(l), l});
    }
}

void InsertDoctors(Session& session) {
    session.Execute("INSERT INTO Departments (DepID, DepName) VALUES (1, 'Medicine')");
    for (int d = 1; d <= Doctors; ++d)
        session.Execute("INSERT INTO Consultants (DID, DName, Fee, DepID, Act) VALUES (?, ?, ?, 1, 1)",
                        {d, QString("Doctor %1").arg(d), "500.00"});
}

} // namespace

void OpenNewDatabase(Session& session, const QString& folder) {
    ConnectionSpec connectionSpec;
    connectionSpec.sqlitePath = QDir(folder).filePath("MedvaleData.sqlite");
    connectionSpec.createIfMissing = true;
    session.open(connectionSpec);
    schema::CreateNewDatabase(session);
}

void GenerateVisits(Session& session, int visits) {
    Transaction fill(session);
    InsertCatalogue(session);
    InsertDoctors(session);
    Batch patient(session, "INSERT INTO Patients (PID, PName, Gender, Address, PContactNo, CNIC, Rdate)"
                           " VALUES (?, ?, 'Male', 'Street', ?, ?, ?)");
    Batch visit(session,
                "INSERT INTO PHistory (SNO, PID, PRNo, Mont, MSNO, RgDate, RTime, DID, DepID, DSNo, Age)"
                " VALUES (?, ?, ?, ?, ?, ?, '09:30:00', ?, 1, ?, '30')");
    Batch account(
        session,
        "INSERT INTO PAccount (LOC, PRNo, RefNo, ActNo, Details, Code, Dat, DID, Amount, AmtRec, LabNo,"
        " SNO2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Batch bill(
        session,
        "INSERT INTO Lab (InvNo, PRNo, Dat, Specimen, DID, BillT, Rec, Bal) VALUES (?, ?, ?, 'Blood', ?, "
        "'250.00', '250.00', '0.00')");
    Batch labLine(session, "INSERT INTO LabTest (RnSNO, SNO, InvNo, TSNO, Code, HSNO, DSNO, Result, PRT)"
                           " VALUES (?, 1, ?, ?, ?, 1, ?, '5', 'Y')");
    Batch specimen(session, "INSERT INTO TestSpecimen (InvNo, Code, Specimen) VALUES (?, ?, 'Blood')");

    QDate day(2024, 1, 1);
    int monthSerial = 0, pid = 0, invoice = 0;
    for (int sno = 1; sno <= visits; ++sno) {
        const int ofDay = (sno - 1) % VisitsPerDay;
        if (sno > 1 && ofDay == 0) {
            const QDate next = day.addDays(1);
            if (next.month() != day.month())
                monthSerial = 0;
            day = next;
        }
        const QString prno = day.toString("yyyyMM") + QString("-%1").arg(++monthSerial, 5, 10, QChar('0'));
        if (sno % 5 != 0 && sno % 3 != 0)
            patient.run({++pid, QString("Patient %1").arg(pid), QString("0300%1").arg(pid, 7, 10, QChar('0')),
                         QString("35202-%1-1").arg(pid, 7, 10, QChar('0')), day});
        const int doctor = ofDay % Doctors + 1;
        visit.run({sno, qMax(pid, 1), prno, day.toString("MMM-yyyy"), monthSerial, day, doctor,
                   ofDay / Doctors + 1});
        const QString visitRef = QString::number(sno);
        account.run(
            {4, prno, visitRef, 113, "Doctor Fee", "OPD", day, doctor, "500.00", "500.00", QVariant(), 0});
        account.run(
            {4, prno, visitRef, 3, "File charges", "OPD", day, doctor, "50.00", "50.00", QVariant(), 1});
        if (sno % 4 == 0) {
            const int test = sno / 4 % CatalogueTests + 1;
            const QString code = QString("T%1").arg(test, 3, 10, QChar('0'));
            bill.run({++invoice, prno, day, doctor});
            for (int l = 1; l <= LinesPerTest; ++l)
                labLine.run({l, invoice, test, code, l});
            specimen.run({invoice, code});
            account.run({3, prno, "1", 120, "Test " + code, code, day, doctor, "250.00", "250.00", invoice,
                         QVariant()});
        }
    }
    fill.commit();
}

} // namespace medvale::bench
