#include "database/VisitText.h"

namespace medvale::schema {

namespace {

const QString Columns = "PName, PContactNo, Address, CNIC, PRNo, DID";
const QStringList VisitColumns{"SNO", "PID", "PRNo", "DID"};
const QStringList PatientColumns{"PID", "PName", "PContactNo", "Address", "CNIC"};
const QStringList Triggers{"VisitText_Insert",        "VisitText_Delete",        "VisitText_Update",
                           "VisitText_PatientInsert", "VisitText_PatientUpdate", "VisitText_PatientDelete"};

// "<columns> ON <table> WHEN <one of them changed>": a save that writes the same values again leaves
// the index alone.
QString Changed(const QString& table, const QStringList& columns) {
    QStringList changed;
    for (const QString& column : columns)
        changed << QString("old.%1 IS NOT new.%1").arg(column);
    return QString("%1 ON %2 WHEN %3").arg(columns.join(", "), table, changed.join(" OR "));
}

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

QString Trigger(const QString& name, const QString& event, const QString& body) {
    return QString("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 BEGIN %3 END").arg(name, event, body);
}

} // namespace

QStringList VisitText::CreateStatements() {
    QStringList statements;
    for (const char* replaced : {"PatientsText", "PHistoryText"}) {
        for (const char* trigger : {"_Insert", "_Delete", "_Update"})
            statements << QString("DROP TRIGGER IF EXISTS %1%2").arg(replaced, trigger);
        statements << QString("DROP TABLE IF EXISTS %1").arg(replaced);
    }
    const QString dropVisit = "DELETE FROM VisitText WHERE rowid = old.SNO;";
    const QString indexNewVisit = IndexVisits("PHistory.SNO = new.SNO");
    statements << QString("CREATE VIRTUAL TABLE IF NOT EXISTS VisitText USING fts5(%1, tokenize='trigram')")
                      .arg(Columns)
               << Trigger(Triggers[0], "INSERT ON PHistory", indexNewVisit)
               << Trigger(Triggers[1], "DELETE ON PHistory", dropVisit)
               << Trigger(Triggers[2], "UPDATE OF " + Changed("PHistory", VisitColumns),
                          dropVisit + ' ' + indexNewVisit)
               << Trigger(Triggers[3], "INSERT ON Patients", ReindexPatients("new.PID"))
               << Trigger(Triggers[4], "UPDATE OF " + Changed("Patients", PatientColumns),
                          ReindexPatients("old.PID, new.PID"))
               << Trigger(Triggers[5], "DELETE ON Patients", ReindexPatients("old.PID"))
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

QString VisitText::PartTerm(const QString& column, const QString& text) {
    return QString("%1 : \"%2\"").arg(column, QString(text).replace('"', "\"\""));
}

QString VisitText::ConsultantTerm(qint64 consultantId) {
    return QString("DID : \"#%1#\"").arg(consultantId);
}

} // namespace medvale::schema
