#include "database/CompatibilitySteps.h"

#include "core/Transaction.h"
#include "database/SchemaCatalog.h"
#include "database/SchemaChanges.h"

namespace medvale::schema {

namespace {

constexpr int VersionMarkRow = 26;

void SetVersionMark(Session& session, int mark) {
    session.Execute("UPDATE Info SET Valu2 = ? WHERE SNO = ?", {QString::number(mark), VersionMarkRow});
}

// The tables whose rows book a catalogue test by its code.
const char* const BookingTables[] = {"LabTest", "TestSpecimen", "PAccount"};

const QVariantList EmptyTestKinds{"A", "B"};

// A test of kind A or B without result lines is unusable; it goes unless anything booked refers to
// it, so no booked data loses its test (and nothing cascades into booked rows).
QString UnusedEmptyTests(Session& session) {
    QString condition = "POP IN (?, ?) AND NOT EXISTS (SELECT 1 FROM TDes WHERE TDes.CODE = TMain.Code)";
    for (const char* table : BookingTables)
        if (TableExists(session, table))
            condition += QString(" AND NOT EXISTS (SELECT 1 FROM %1 WHERE %1.Code = TMain.Code)").arg(table);
    return condition;
}

// Whether step E has anything to change; a login on an up-to-date database then writes nothing.
bool StepENeeded(Session& session, const QString& unusedTests) {
    return HasNullsToFill(session, "TempOPDExp", "Qty") || HasNullsToFill(session, "PAccount", "Qty") ||
           session.Execute("SELECT 1 FROM TMain WHERE " + unusedTests + " LIMIT 1", EmptyTestKinds).next();
}

// Every test booked on an existing lab bill gets the bill's specimen.
void FillTestSpecimens(Session& session) {
    session.Execute("INSERT INTO TestSpecimen (InvNo, Code, Specimen)"
                    " SELECT DISTINCT Lab.InvNo, LabTest.Code, Lab.Specimen"
                    " FROM LabTest INNER JOIN Lab ON LabTest.InvNo = Lab.InvNo"
                    " WHERE EXISTS (SELECT 1 FROM TMain WHERE TMain.Code = LabTest.Code)"
                    " AND NOT EXISTS (SELECT 1 FROM TestSpecimen"
                    " WHERE TestSpecimen.InvNo = Lab.InvNo AND TestSpecimen.Code = LabTest.Code)");
}

} // namespace

std::optional<int> ReadVersionMark(Session& session) {
    QSqlQuery query = session.Execute("SELECT Valu2 FROM Info WHERE SNO = ?", {VersionMarkRow});
    if (!query.next() || query.value(0).isNull())
        return std::nullopt;
    bool ok = false;
    const int mark = query.value(0).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(mark) : std::nullopt;
}

void UpgradeStepA(Session& session) {
    Transaction step(session);
    LockSchemaChanges(session);
    EnsureColumn(session, "TempOPDExp", "Qty");
    EnsureColumn(session, "TempLabAcc", "Specimen");
    EnsureTable(session, SchemaTable("TestSpecimen"));
    FillTestSpecimens(session);
    SetVersionMark(session, 1);
    step.commit();
}

void UpgradeStepB(Session& session) {
    Transaction step(session);
    LockSchemaChanges(session);
    EnsureTable(session, SchemaTable("TestRepMn"));
    EnsureTable(session, SchemaTable("TestRepDet"));
    EnsureColumn(session, "TempOPDExp", "Qty");
    EnsureColumn(session, "PAccount", "Qty");
    SetVersionMark(session, 2);
    step.commit();
}

void UpgradeStepC(Session& session) {
    Transaction step(session);
    LockSchemaChanges(session);
    for (const char* column : {"STime", "DTime"})
        EnsureColumn(session, "Lab", column);
    for (const char* column :
         {"History", "Medicine", "Tests", "Advice", "Ultrasound", "Xray", "ECG", "MRI", "CTScan"})
        EnsureColumn(session, "PHistory", column);
    EnsureTable(session, SchemaTable("TestImages"));
    SetVersionMark(session, 3);
    step.commit();
}

void UpgradeStepE(Session& session) {
    const QString unusedTests = UnusedEmptyTests(session);
    if (!StepENeeded(session, unusedTests))
        return;
    Transaction step(session);
    LockSchemaChanges(session);
    FillNullsWithDefault(session, "TempOPDExp", "Qty");
    FillNullsWithDefault(session, "PAccount", "Qty");
    session.Execute("DELETE FROM TMain WHERE " + unusedTests, EmptyTestKinds);
    step.commit();
}

} // namespace medvale::schema
