#include "database/PostgresVisitText.h"

namespace medvale::schema {

namespace {

const QStringList TextColumns{"PName", "PContactNo", "Address", "CNIC", "PRNo"};
const QStringList PatientColumns{"PName", "PContactNo", "Address", "CNIC"};
const QStringList VisitColumns{"SNO", "PID", "PRNo", "DID", "RgDate"};
// A search index key: the kind of key, its value (three character codes, or the consultant's id) and
// the visit's bucket of serials, lowest. Keys that differ in their bucket only lie side by side in the
// index, so a walk through the buckets reads the same few pages of it.
constexpr int BucketSerialBits = 13;
constexpr int BucketBits = 20;
constexpr int CharacterBits = 13;
constexpr int ValueBits = 3 * CharacterBits;
constexpr int KindShift = BucketBits + ValueBits;
// Kinds: 0-4 three characters of a searched text (in TextColumns' order), 5-9 its first character,
// 10-14 its first two, 15 the consultant.
constexpr int ConsultantKind = 15;

const QString KeysIndex = "IX_VisitText_Keys";

// The keys of a row: the function that the search index is built on. Every character is lowered as
// ILIKE lowers it and kept to its low bits; a code shared by two characters only lets a row through
// that the search then checks and drops. A text sought as a part gives its keys of three characters,
// one sought at its start its first one or two; a row gives both for each of its texts. It is priced
// high, so that no plan computes it row by row in place of the index, and kept out of parallel plans,
// whose workers would be started again for each bucket.
QString KeysFunction() {
    return QString(
               R"(CREATE OR REPLACE FUNCTION VisitTextKeys(Parts TEXT[], Starts TEXT[], ConsultantId BIGINT,
    VisitSerial BIGINT) RETURNS BIGINT[] LANGUAGE plpgsql IMMUTABLE PARALLEL UNSAFE COST 1000 AS $body$
DECLARE
    bucket BIGINT := (VisitSerial >> %1) & %2;
    keys BIGINT[] := '{}';
    t TEXT; ch TEXT; c1 BIGINT; c2 BIGINT; c3 BIGINT; n INT;
BEGIN
    IF ConsultantId IS NOT NULL THEN
        keys := keys || (bucket | (CAST(%4 AS BIGINT) << %3) | ((ConsultantId << %10) & %7));
    END IF;
    FOR kind IN 1..%8 LOOP
        t := lower(Parts[kind]);
        IF t IS NOT NULL THEN
            n := 0;
            FOREACH ch IN ARRAY string_to_array(t, NULL) LOOP
                c1 := c2; c2 := c3; c3 := ascii(ch) & %6; n := n + 1;
                IF n >= 3 THEN
                    keys := keys || (bucket | (CAST(kind - 1 AS BIGINT) << %3) | (c1 << %9) | (c2 << %5)
                                     | (c3 << %10));
                END IF;
            END LOOP;
        END IF;
        t := lower(Starts[kind]);
        IF t <> '' THEN
            c1 := ascii(t) & %6;
            keys := keys || (bucket | (CAST(kind + %8 - 1 AS BIGINT) << %3) | (c1 << %9));
            IF length(t) >= 2 THEN
                keys := keys || (bucket | (CAST(kind + 2 * %8 - 1 AS BIGINT) << %3) | (c1 << %9)
                                 | ((ascii(substr(t, 2, 1)) & %6) << %5));
            END IF;
        END IF;
    END LOOP;
    RETURN keys;
END $body$)")
        .arg(BucketSerialBits)
        .arg((1 << BucketBits) - 1)
        .arg(KindShift)
        .arg(ConsultantKind)
        .arg(BucketBits + CharacterBits)
        .arg((1 << CharacterBits) - 1)
        .arg(((Q_INT64_C(1) << ValueBits) - 1) << BucketBits)
        .arg(TextColumns.size())
        .arg(BucketBits + 2 * CharacterBits)
        .arg(BucketBits);
}

// The search index's expression: a row's keys.
QString RowKeys() {
    const QString texts = "ARRAY[" + TextColumns.join(", ") + "]";
    return QString("VisitTextKeys(%1, %1, DID, SNO)").arg(texts);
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

// Drops the trigram indexes that earlier searches kept of the table's columns.
QStringList DropTrigramIndexes(const QString& table, const QStringList& columns) {
    QStringList statements;
    for (const QString& column : columns)
        statements << QString("DROP INDEX IF EXISTS IX_%1_%2_Trigram").arg(table, column);
    return statements;
}

} // namespace

const QString PostgresVisitText::Table = "VisitText";

QStringList PostgresVisitText::CreateStatements() {
    QStringList statements =
        DropTrigramIndexes("Patients", PatientColumns) + DropTrigramIndexes("PHistory", {"PRNo"});
    statements << "CREATE TABLE IF NOT EXISTS VisitText (SNO BIGINT PRIMARY KEY, PName TEXT,"
                  " PContactNo TEXT, Address TEXT, CNIC TEXT, PRNo TEXT, DID BIGINT, RgDate DATE)";
    // The triggers lock PHistory and Patients against other saves until the step commits, so the
    // rows written next miss no visit.
    for (const Trigger& trigger : Triggers())
        statements << TriggerStatements(trigger);
    statements << IndexVisits("true");
    return statements;
}

QStringList PostgresVisitText::KeyStatements() {
    QStringList statements = DropTrigramIndexes(Table, TextColumns);
    // The consultant's index served the newest-first reading of a restricted doctor's visits, which the
    // consultant's keys replace.
    statements << "DROP INDEX IF EXISTS IX_VisitText_PName_Letters"
               << "DROP INDEX IF EXISTS IX_VisitText_Address_Letters"
               << "DROP INDEX IF EXISTS IX_VisitText_DID"
               << KeysFunction()
               // Without the pending list of fast updates, a bucket's lookup reads its own keys only.
               << QString(
                      "CREATE INDEX IF NOT EXISTS %1 ON VisitText USING gin ((%2)) WITH (fastupdate = off)")
                      .arg(KeysIndex, RowKeys());
    return statements;
}

QString PostgresVisitText::SearchedColumnsQuery() {
    QStringList triggers;
    for (const Trigger& trigger : Triggers())
        triggers << trigger.name.toLower();
    QStringList columns;
    for (const QString& column : TextColumns)
        columns << QString("('%1', '%2')").arg(column == "PRNo" ? "PHistory" : "Patients", column.toLower());
    return QString(
               "SELECT Searched.TableName, Searched.ColumnName"
               " FROM (VALUES %1) AS Searched (TableName, ColumnName)"
               " WHERE EXISTS (SELECT 1 FROM pg_class c WHERE c.relname = '%2'"
               " AND c.relnamespace = to_regnamespace(current_schema()))"
               " AND (SELECT count(*) FROM pg_trigger g WHERE g.tgname IN ('%3') AND NOT g.tgisinternal) = %4"
               " ORDER BY 1, 2")
        .arg(columns.join(", "), KeysIndex.toLower(), triggers.join("', '"))
        .arg(triggers.size());
}

// Each bucket's rows come from the index alone: the serial bound is kept from the serial's own index,
// through which the server would read the bucket's rows one by one.
QString PostgresVisitText::NewestMatchesQuery(const QString& checks, int limit) {
    const QString texts = "ARRAY[" + QStringList(TextColumns.size(), "CAST(? AS TEXT)").join(", ") + "]";
    return QString("WITH Wanted AS MATERIALIZED (SELECT VisitTextKeys(%1, %1, CAST(? AS BIGINT), 0) AS Keys)"
                   " SELECT Matched.SNO FROM Wanted"
                   " CROSS JOIN generate_series((CAST(? AS BIGINT) - 1) >> %2, 0, -1) AS Bucket (Number)"
                   " CROSS JOIN LATERAL (SELECT SNO FROM VisitText WHERE %3 @> ARRAY(SELECT Sought.Key"
                   " | (Bucket.Number & %4) FROM unnest(Wanted.Keys) AS Sought (Key)) AND (SNO + 0) < ?%5"
                   " ORDER BY SNO DESC) AS Matched LIMIT %6")
        .arg(texts)
        .arg(BucketSerialBits)
        .arg(RowKeys())
        .arg((1 << BucketBits) - 1)
        .arg(checks)
        .arg(limit);
}

QVariantList PostgresVisitText::NewestMatchesValues(const std::vector<Sought>& sought, qint64 consultantId,
                                                    qint64 belowSerial) {
    QVariantList parts(TextColumns.size()), starts(TextColumns.size());
    for (const Sought& text : sought)
        (text.part ? parts : starts)[TextColumns.indexOf(text.column)] = text.text;
    return parts + starts +
           QVariantList{consultantId != 0 ? QVariant(consultantId) : QVariant(), belowSerial, belowSerial};
}

} // namespace medvale::schema
