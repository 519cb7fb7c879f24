#include "database/PostgresVisitText.h"

namespace medvale::schema {

namespace {

const QStringList TextColumns{"PName", "PContactNo", "Address", "CNIC", "PRNo"};
const QStringList PatientColumns{"PName", "PContactNo", "Address", "CNIC"};
const QStringList VisitColumns{"SNO", "PID", "PRNo", "DID", "RgDate"};
const QStringList WordColumns{"PName", "Address"};

// The text's letters and digits alone, as its trigram index holds them.
QString LettersAndDigits(const QString& text) {
    return QString("regexp_replace(%1, '[^[:alnum:]]+', '', 'g')").arg(text);
}

struct Trigger {
    QString name;
    QString event;
    // An update's trigger runs only when a searched value really changed.
    QString changed;
    QString body;
};

// Writes the rows of the visits that the condition on PHistory (h) picks, with their patients' (p)
// current texts (none for a visit whose patient is missing or not yet inserted).
QString IndexVisits(const QString& condition) {
    QStringList updated;
    for (const QString& column : TextColumns + QStringList{"DID", "RgDate"})
        updated << QString("%1 = excluded.%1").arg(column);
    return QString("INSERT INTO VisitText (SNO, PName, PContactNo, Address, CNIC, PRNo, DID, RgDate)"
                   " SELECT h.SNO, p.PName, p.PContactNo, p.Address, p.CNIC, h.PRNo, h.DID, h.RgDate"
                   " FROM PHistory h LEFT OUTER JOIN Patients p ON p.PID = h.PID WHERE %1"
                   " ON CONFLICT (SNO) DO UPDATE SET %2")
        .arg(condition, updated.join(", "));
}

// Writes the current texts of the patients that the condition on PHistory (h) picks into their
// visits' rows.
QString IndexPatients(const QString& condition) {
    QStringList updated;
    for (const QString& column : PatientColumns)
        updated << QString("%1 = p.%1").arg(column);
    return QString("UPDATE VisitText SET %1 FROM PHistory h LEFT OUTER JOIN Patients p ON p.PID = h.PID"
                   " WHERE VisitText.SNO = h.SNO AND %2")
        .arg(updated.join(", "), condition);
}

QString Changed(const QStringList& columns) {
    QStringList changed;
    for (const QString& column : columns)
        changed << QString("old.%1 IS DISTINCT FROM new.%1").arg(column);
    return changed.join(" OR ");
}

// Row triggers: a save touches one or a few rows, and each statement is planned for the row's own
// keys through the indexes of PHistory and Patients.
const std::vector<Trigger>& Triggers() {
    static const std::vector<Trigger> triggers{
        {"VisitText_Insert", "INSERT ON PHistory", "", IndexVisits("h.SNO = new.SNO")},
        {"VisitText_Delete", "DELETE ON PHistory", "", "DELETE FROM VisitText WHERE SNO = old.SNO"},
        // A serial given up keeps its row while another visit of the same statement took it over.
        {"VisitText_Update", "UPDATE OF " + VisitColumns.join(", ") + " ON PHistory", Changed(VisitColumns),
         "DELETE FROM VisitText WHERE SNO = old.SNO AND old.SNO <> new.SNO"
         " AND NOT EXISTS (SELECT 1 FROM PHistory WHERE SNO = old.SNO); " +
             IndexVisits("h.SNO = new.SNO")},
        {"VisitText_PatientInsert", "INSERT ON Patients", "", IndexPatients("h.PID = new.PID")},
        {"VisitText_PatientUpdate", "UPDATE OF PID, " + PatientColumns.join(", ") + " ON Patients",
         Changed(QStringList{"PID"} + PatientColumns), IndexPatients("h.PID IN (old.PID, new.PID)")},
        {"VisitText_PatientDelete", "DELETE ON Patients", "", IndexPatients("h.PID = old.PID")},
    };
    return triggers;
}

QStringList TriggerStatements(const Trigger& trigger) {
    return {QString("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS"
                    " $body$ BEGIN %2; RETURN NULL; END $body$")
                .arg(trigger.name, trigger.body),
            QString("CREATE OR REPLACE TRIGGER %1 AFTER %2 FOR EACH ROW %3 EXECUTE FUNCTION %1()")
                .arg(trigger.name, trigger.event,
                     trigger.changed.isEmpty() ? QString() : "WHEN (" + trigger.changed + ")")};
}

} // namespace

const QString PostgresVisitText::Table = "VisitText";

QStringList PostgresVisitText::CreateStatements(bool trigrams) {
    QStringList statements;
    for (const QString& column : PatientColumns)
        statements << QString("DROP INDEX IF EXISTS IX_Patients_%1_Trigram").arg(column);
    statements << "DROP INDEX IF EXISTS IX_PHistory_PRNo_Trigram"
               << "CREATE TABLE IF NOT EXISTS VisitText (SNO BIGINT PRIMARY KEY, PName TEXT,"
                  " PContactNo TEXT, Address TEXT, CNIC TEXT, PRNo TEXT, DID BIGINT, RgDate DATE)"
               << "CREATE INDEX IF NOT EXISTS IX_VisitText_DID ON VisitText (DID, SNO)";
    // The triggers lock PHistory and Patients against other saves until the step commits, so the
    // rows written next miss no visit.
    for (const Trigger& trigger : Triggers())
        statements << TriggerStatements(trigger);
    statements << IndexVisits("true");
    if (trigrams) {
        statements << "CREATE EXTENSION IF NOT EXISTS pg_trgm";
        for (const QString& column : TextColumns)
            statements << QString("CREATE INDEX IF NOT EXISTS IX_VisitText_%1_Trigram ON VisitText USING gin"
                                  " (%1 gin_trgm_ops)")
                              .arg(column);
        for (const QString& column : WordColumns)
            statements << QString("CREATE INDEX IF NOT EXISTS IX_VisitText_%1_Letters ON VisitText USING gin"
                                  " ((%2) gin_trgm_ops)")
                              .arg(column, LettersAndDigits(column));
    }
    return statements;
}

QString PostgresVisitText::SearchedColumnsQuery() {
    QStringList triggers;
    for (const Trigger& trigger : Triggers())
        triggers << trigger.name.toLower();
    return QString("SELECT DISTINCT CASE a.attname WHEN 'prno' THEN 'PHistory' ELSE 'Patients' END, a.attname"
                   " FROM pg_index i"
                   " JOIN pg_opclass oc ON oc.oid = i.indclass[0] AND oc.opcname = 'gin_trgm_ops'"
                   " JOIN pg_class t ON t.oid = i.indrelid AND t.relname = '%3'"
                   " AND t.relnamespace = to_regnamespace(current_schema())"
                   " JOIN pg_depend d ON d.classid = CAST('pg_class' AS REGCLASS) AND d.objid = i.indexrelid"
                   " AND d.refobjid = i.indrelid AND d.refobjsubid > 0"
                   " JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = d.refobjsubid"
                   " WHERE (SELECT count(*) FROM pg_trigger g WHERE g.tgname IN ('%1') AND NOT "
                   "g.tgisinternal) = %2"
                   " ORDER BY 1, 2")
        .arg(triggers.join("', '"))
        .arg(triggers.size())
        .arg(Table.toLower());
}

QString PostgresVisitText::CheckedCondition(const QString& column, bool indexed) {
    return (indexed ? column : QString("(%1 || '')").arg(column)) + " ILIKE ? ESCAPE '!'";
}

bool PostgresVisitText::HasLettersIndex(const QString& column) {
    return WordColumns.contains(column);
}

QString PostgresVisitText::LettersCondition(const QString& column, bool start) {
    return QString("%1 ILIKE %2%3 || '%'")
        .arg(LettersAndDigits(column), start ? "" : "'%' || ", LettersAndDigits("CAST(? AS TEXT)"));
}

} // namespace medvale::schema
