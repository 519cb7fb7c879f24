#include "database/VisitText.h"

namespace medvale::schema {

namespace {

const QString Columns = "PName, PContactNo, Address, CNIC, PRNo, DID";
const QStringList Triggers{"VisitText_Insert",        "VisitText_Delete",        "VisitText_Update",
                           "VisitText_PatientInsert", "VisitText_PatientUpdate", "VisitText_PatientDelete"};

// Indexes the visits that the condition on PHistory picks, with their patients' current texts (none
// for a visit whose patient is missing).
QString IndexVisits(const QString& condition) {
    return QString("INSERT INTO VisitText (rowid, %1) SELECT PHistory.SNO, Patients.PName,"
                   " Patients.PContactNo, Patients.Address, Patients.CNIC, PHistory.PRNo,"
                   " '#' || PHistory.DID || '#' FROM PHistory LEFT OUTER JOIN Patients"
                   " ON Patients.PID = PHistory.PID WHERE %2;")
        .arg(Columns, condition);
}

// Re-indexes every visit of the patients with the ids: their rows are dropped by serial (the table
// keeps its own copy of the texts, so a row goes whatever the patient's texts are now) and written
// again.
QString ReindexPatients(const QString& ids) {
    return QString("DELETE FROM VisitText WHERE rowid IN (SELECT SNO FROM PHistory WHERE PID IN (%1));")
               .arg(ids) +
           IndexVisits(QString("PHistory.PID IN (%1)").arg(ids));
}

} // namespace

QStringList VisitText::CreateStatements() {
    QStringList statements;
    for (const char* replaced : {"PatientsText", "PHistoryText"}) {
        for (const char* trigger : {"_Insert", "_Delete", "_Update"})
            statements << QString("DROP TRIGGER IF EXISTS %1%2").arg(replaced, trigger);
        statements << QString("DROP TABLE IF EXISTS %1").arg(replaced);
    }
    statements << QString("CREATE VIRTUAL TABLE IF NOT EXISTS VisitText USING fts5(%1, tokenize='trigram')")
                      .arg(Columns)
               << "CREATE TRIGGER IF NOT EXISTS VisitText_Insert AFTER INSERT ON PHistory BEGIN " +
                      IndexVisits("PHistory.SNO = new.SNO") + " END"
               << "CREATE TRIGGER IF NOT EXISTS VisitText_Delete AFTER DELETE ON PHistory BEGIN"
                  " DELETE FROM VisitText WHERE rowid = old.SNO; END"
               << "CREATE TRIGGER IF NOT EXISTS VisitText_Update AFTER UPDATE OF SNO, PID, PRNo, DID ON "
                  "PHistory BEGIN"
                  " DELETE FROM VisitText WHERE rowid = old.SNO; " +
                      IndexVisits("PHistory.SNO = new.SNO") + " END"
               << "CREATE TRIGGER IF NOT EXISTS VisitText_PatientInsert AFTER INSERT ON Patients BEGIN " +
                      ReindexPatients("new.PID") + " END"
               << "CREATE TRIGGER IF NOT EXISTS VisitText_PatientUpdate AFTER UPDATE OF PID, PName, "
                  "PContactNo, Address, CNIC"
                  " ON Patients BEGIN " +
                      ReindexPatients("old.PID, new.PID") + " END"
               << "CREATE TRIGGER IF NOT EXISTS VisitText_PatientDelete AFTER DELETE ON Patients BEGIN " +
                      ReindexPatients("old.PID") + " END"
               << IndexVisits("NOT EXISTS (SELECT 1 FROM VisitText WHERE VisitText.rowid = PHistory.SNO)")
                      .chopped(1);
    return statements;
}

QString VisitText::SearchedColumnsQuery() {
    return QString("SELECT CASE c.name WHEN 'PRNo' THEN 'PHistory' ELSE 'Patients' END, c.name"
                   " FROM pragma_table_info('VisitText') c WHERE c.name <> 'DID'"
                   " AND (SELECT count(*) FROM sqlite_master t WHERE t.type = 'trigger' AND t.name IN "
                   "('%1')) = %2"
                   " ORDER BY 1, 2")
        .arg(Triggers.join("', '"))
        .arg(Triggers.size());
}

QString VisitText::ConsultantTerm(qint64 consultantId) {
    return QString("DID : \"#%1#\"").arg(consultantId);
}

} // namespace medvale::schema
