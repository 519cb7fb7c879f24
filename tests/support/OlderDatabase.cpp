/*
 * Rolls a freshly created database back to an older layout, so that tests can run the versioned
 * upgrade against it. Views go first, then the tables and columns of steps A to C, then the lookup
 * indexes and the SchemaVersion table. Last, the version mark is set in Info. ObjectExists reads
 * the same "Table" or "Table.Column" spelling, so tests can check each step's objects before and
 * after an upgrade.
 */
#include "support/OlderDatabase.h"

#include "database/SchemaCatalog.h"
#include "database/Tables.h"
#include "database/Views.h"

namespace medvale::test {

using namespace medvale::schema;

const QStringList StepAObjects{"TempLabAcc.Specimen", "TestSpecimen"};
const QStringList StepBObjects{"TestRepMn", "TestRepDet", "TempOPDExp.Qty", "PAccount.Qty"};
const QStringList StepCObjects{"Lab.STime",           "Lab.DTime",       "PHistory.History",
                               "PHistory.Medicine",   "PHistory.Tests",  "PHistory.Advice",
                               "PHistory.Ultrasound", "PHistory.Xray",   "PHistory.ECG",
                               "PHistory.MRI",        "PHistory.CTScan", "TestImages"};

bool ObjectExists(Session& session, const QString& object) {
    const QStringList parts = object.split('.');
    // A name without a dot is a table; "Lab.STime" checks column STime of table Lab.
    if (parts.size() == 1)
        return TableExists(session, object);
    return FindColumn(session, parts[0], parts[1]).has_value();
}

void MakeOlderDatabase(Session& session, const QVariant& mark) {
    // Views are dropped in reverse of their listed order, so a view that may read an earlier one
    // goes before it.
    for (auto view = SchemaViews().rbegin(); view != SchemaViews().rend(); ++view)
        session.Execute(session.dialect().dropView(view->name));
    for (const QStringList* objects : {&StepAObjects, &StepBObjects, &StepCObjects})
        for (const QString& object : *objects) {
            const QStringList parts = object.split('.');
            if (parts.size() == 1)
                session.Execute("DROP TABLE " + object);
            else
                session.Execute(QString("ALTER TABLE %1 DROP COLUMN %2").arg(parts[0], parts[1]));
        }
    // Index names follow IX_<table>_<columns joined by _>, for example IX_Lab_STime_DTime. IF
    // EXISTS covers indexes whose tables are already gone.
    for (const Table& table : SchemaTables())
        for (const Index& index : table.indexes)
            session.Execute(
                QString("DROP INDEX IF EXISTS IX_%1_%2").arg(table.name, index.columns.join("_")));
    session.Execute("DROP TABLE SchemaVersion");
    // An invalid mark is written as Null, not as an empty string.
    session.Execute("UPDATE Info SET Valu2 = ? WHERE SNO = 26",
                    {mark.isValid() ? mark.toString() : QVariant()});
}

} // namespace medvale::test
