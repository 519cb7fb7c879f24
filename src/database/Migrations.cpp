#include "database/Migrations.h"

#include "core/Base64Text.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/Transaction.h"
#include "database/PostgresVisitText.h"
#include "database/SchemaCatalog.h"
#include "database/SchemaChanges.h"
#include "database/Tables.h"
#include "database/VisitText.h"

#include <QRegularExpression>

#include <set>

namespace medvale::schema {

namespace {

constexpr int CreatedByProgramVersion = 0;

// The visit serial within its month is the last five digits of its MR number. Saves keep it so;
// this aligns the visits of an older database once, instead of checking every visit at each login.
void AlignVisitSerials(Session& session) {
    const SqlDialect& dialect = session.dialect();
    const QString serial = "substr(PRNo, length(PRNo) - 4)";
    session.Execute(QString("UPDATE PHistory SET MSNO = CAST(%1 AS INTEGER)"
                            " WHERE CASE WHEN length(PRNo) >= 5 AND %2"
                            " THEN MSNO IS DISTINCT FROM CAST(%1 AS INTEGER) ELSE 0 = 1 END")
                        .arg(serial, dialect.isDigits(serial)));
}

// A doctor-user's "see patients of" text starts with a consultant's id. The ids such texts name
// whose consultant was deleted before this table existed are retired as well.
void RetireDeletedConsultantIds(Session& session) {
    EnsureTable(session, SchemaTable("RetiredConsultants"));
    static const QRegularExpression leadingId("^\\s*(\\d+)");
    QSqlQuery users = session.Execute("SELECT SeePat FROM Users WHERE SeePat IS NOT NULL");
    while (users.next()) {
        const QRegularExpressionMatch match = leadingId.match(users.value(0).toString());
        const qint64 id = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        const auto known = [&](const QString& table) {
            return session.Execute("SELECT 1 FROM " + table + " WHERE DID = ?", {id}).next();
        };
        if (id > 0 && !known("Consultants") && !known("RetiredConsultants"))
            session.Execute("INSERT INTO RetiredConsultants (DID) VALUES (?)", {id});
    }
}

// A default charge line keeps its sub-account number, so lines of one account head stay apart.
void AddChargeItemToWorkLines(Session& session) {
    EnsureColumn(session, "TempAcc", "SNO2");
}

// The top margin of the main reports gets a settings row of its own (Info row 27), so saving the
// clinic information no longer overwrites the date of the last daily maintenance (row 16).
void AddReportTopMarginRow(Session& session) {
    if (!session.Execute("SELECT 1 FROM Info WHERE SNO = ?", {27}).next())
        session.Execute("INSERT INTO Info (SNO, Valu, CHK, DES) VALUES (?, ?, ?, ?)",
                        {27, "600", 0, "Main Report Top Margins"});
}

// Sub-account items are numbered within their account title, so the first item of every title is 1:
// the table is keyed by title and number instead of the number alone. Its rows are kept; an item
// without a title keeps title 0.
void KeySubAccountsByTitle(Session& session) {
    session.Execute("CREATE TEMPORARY TABLE SubAccountsKept AS"
                    " SELECT SNO, COALESCE(ACCTID, 0) AS ACCTID, ExpName, Amount, COALESCE(LDef, 0) AS LDef"
                    " FROM SubAccounts");
    session.Execute("DROP TABLE SubAccounts");
    EnsureTable(session, SchemaTable("SubAccounts"));
    session.Execute("INSERT INTO SubAccounts (SNO, ACCTID, ExpName, Amount, LDef)"
                    " SELECT SNO, ACCTID, ExpName, Amount, LDef FROM SubAccountsKept");
    session.Execute("DROP TABLE SubAccountsKept");
}

// A visit's save finds its charge rows by the visit (RefNo and LOC), and a catalogue item's delete
// checks its charges by SNO2: both are looked up by index instead of reading every charge.
void IndexChargeLookups(Session& session) {
    session.Execute("CREATE INDEX IF NOT EXISTS IX_PAccount_RefNo_LOC ON PAccount (RefNo, LOC)");
    session.Execute("CREATE INDEX IF NOT EXISTS IX_PAccount_SNO2 ON PAccount (SNO2)");
}

// An older program kept users' passwords as plain text and the administrator's as Base64: every
// such value is replaced by its hash at once, so none stays readable for users who have not logged
// in since. Logins check the hash of the same text, so every password still works; an empty
// administrator cell keeps its meaning (the old-database default).
void HashLegacyPasswords(Session& session) {
    QSqlQuery users = session.Execute("SELECT UID, PW FROM Users WHERE PW IS NOT NULL");
    std::vector<std::pair<qint64, QString>> legacy;
    while (users.next())
        if (!IsPasswordHash(users.value(1).toString()))
            legacy.emplace_back(users.value(0).toLongLong(), users.value(1).toString());
    users = QSqlQuery();
    for (const auto& [uid, plain] : legacy)
        session.Execute("UPDATE Users SET PW = ? WHERE UID = ?", {HashPassword(plain), uid});

    const SettingCell& cell = cells::AdminPassword;
    QSqlQuery stored =
        session.Execute(QString("SELECT %1 FROM %2 WHERE SNO = ?").arg(cell.column, cell.table), {cell.sno});
    const QString administrator = stored.next() ? stored.value(0).toString() : QString();
    stored = QSqlQuery();
    if (!administrator.isEmpty() && !IsPasswordHash(administrator))
        Settings(session).write(cell, HashPassword(DecodeBase64(administrator)));
}

// A supplier ledger entry numbers its lines (EntSNO), and entries are found and numbered through an
// index on the entry number.
void NumberSupplierLedgerLines(Session& session) {
    EnsureColumn(session, "SuppAcc", "EntSNO");
    session.Execute("CREATE INDEX IF NOT EXISTS IX_SuppAcc_Entry ON SuppAcc (Entry)");
}

// MR numbers come from a counter per month that only rises, starting above the month's visits; a
// save's Doctor # is held by a claim until the save commits.
void ClaimVisitNumbers(Session& session) {
    EnsureTable(session, SchemaTable("MonthCounters"));
    EnsureTable(session, SchemaTable("DoctorNoClaims"));
    session.Execute(
        "INSERT INTO MonthCounters (Mont, LastNo) SELECT Mont, max(MSNO) FROM PHistory"
        " WHERE Mont IS NOT NULL AND MSNO IS NOT NULL GROUP BY Mont ON CONFLICT (Mont) DO NOTHING");
}

// The expense screen's user list and the department delete check are looked up by index instead of
// reading every expense and every visit.
void IndexUserAndDepartmentLookups(Session& session) {
    session.Execute("CREATE INDEX IF NOT EXISTS IX_Exp_UID ON Exp (UID)");
    session.Execute("CREATE INDEX IF NOT EXISTS IX_PHistory_DepID ON PHistory (DepID)");
}

// A described charge has one description: the table is keyed by visit and charge token. Rows an older
// program wrote twice for one charge become one, with the first date and the longest text.
void KeyChargeDescriptions(Session& session) {
    session.Execute("CREATE TEMPORARY TABLE SPlDetailsKept AS"
                    " SELECT PRNO, TmpRNDT, min(Dat) AS Dat, (SELECT Details FROM SPlDetails Same"
                    " WHERE Same.PRNO = SPlDetails.PRNO AND Same.TmpRNDT = SPlDetails.TmpRNDT"
                    " ORDER BY COALESCE(length(Same.Details), -1) DESC LIMIT 1) AS Details"
                    " FROM SPlDetails WHERE PRNO IS NOT NULL AND TmpRNDT IS NOT NULL GROUP BY PRNO, TmpRNDT");
    session.Execute("DROP TABLE SPlDetails");
    EnsureTable(session, SchemaTable("SPlDetails"));
    session.Execute("INSERT INTO SPlDetails (PRNO, TmpRNDT, Dat, Details)"
                    " SELECT PRNO, TmpRNDT, Dat, Details FROM SPlDetailsKept");
    session.Execute("DROP TABLE SPlDetailsKept");
}

// The pharmacy's views of stock, sales and purchases. The printed invoice headers are views of the
// sale and return headers; the empty tables an earlier layout kept under their names give way (one
// that holds rows is kept under another name).
void CreatePharmacyViews(Session& session) {
    for (const QString log : {"Invlog", "InvRlog"}) {
        if (!TableExists(session, log))
            continue;
        if (session.Execute("SELECT 1 FROM " + log + " LIMIT 1").next())
            session.Execute("ALTER TABLE " + log + " RENAME TO " + log + "Kept");
        else
            session.Execute("DROP TABLE " + log);
    }
    for (const View& view : PharmacyViews())
        EnsureView(session, view);
}

// One row per item code, batch of an item, company and supplier code.
void KeyPharmacyMasters(Session& session) {
    EnsureUniqueKey(session, "Stock", {"Code"});
    EnsureUniqueKey(session, "BatchExpiry", {"Code", "Batch"});
    EnsureUniqueKey(session, "Company", {"ID"});
    EnsureUniqueKey(session, "Supplier", {"SID"});
}

// The particulars screen's command that copies companies into suppliers asks for an access code;
// it is a settings row (Info row 31) instead of a value built into the program.
void AddSupplierCopyCodeRow(Session& session) {
    if (!session.Execute("SELECT 1 FROM Info WHERE SNO = ?", {31}).next())
        session.Execute("INSERT INTO Info (SNO, Valu, CHK, DES) VALUES (?, ?, ?, ?)",
                        {31, "786", 0, "Supplier Copy Code"});
}

// The laboratory's views of its catalogue and bills, for a database made before they were part of
// a new one. Their readers count the lines whose result was entered (LabTest.TrackR).
void CreateLaboratoryViews(Session& session) {
    EnsureColumn(session, "LabTest", "TrackR");
    for (const View& view : LaboratoryViews())
        EnsureView(session, view);
}

// A database an older program wrote has none of the lookup indexes; every numbering and charge
// lookup would read whole tables without them.
void CreateMissingIndexes(Session& session) {
    for (const Table& table : SchemaTables())
        EnsureIndexes(session, table);
}

// Patients are found by any part of their name, contact number, address or CNIC, and visits by any
// part of their MR number, through trigram indexes on PostgreSQL (both backends' tables of visits'
// texts replace them in later steps); a part of 1 or 2 characters is looked up as the start of the
// text through the plain indexes. A server without trigram indexes searches without.
void IndexPatientSearch(Session& session) {
    EnsureIndexes(session, SchemaTable("Patients"));
    const SqlDialect& dialect = session.dialect();
    if (!dialect.isPostgres() || !session.Execute(dialect.trigramAvailableQuery()).next())
        return;
    QStringList statements =
        dialect.trigramIndexStatements("Patients", {"PName", "PContactNo", "Address", "CNIC"}) +
        dialect.trigramIndexStatements("PHistory", {"PRNo"});
    statements.removeDuplicates();
    for (const QString& statement : statements)
        session.Execute(statement);
}

// On SQLite, visits are found by any part of their patient's texts or MR number through one full-text
// table in visit order instead of one per table, so the newest matches are read first; a consultant's
// visits are matched there too. PostgreSQL keeps its trigram indexes.
void IndexVisitText(Session& session) {
    const SqlDialect& dialect = session.dialect();
    if (!dialect.isSqlite() || !session.Execute(dialect.trigramAvailableQuery()).next())
        return;
    for (const QString& statement : VisitText::CreateStatements())
        session.Execute(statement);
}

// On PostgreSQL, visits are found by any part of their patient's texts or MR number through a narrow
// table of visits in serial order, kept in step by triggers; it replaces the per-table trigram indexes.
void IndexServerVisitText(Session& session) {
    if (!session.dialect().isPostgres())
        return;
    for (const QString& statement : PostgresVisitText::CreateStatements())
        session.Execute(statement);
}

// On PostgreSQL, the visit text table is searched through one index of its texts' keys, grouped by
// buckets of serials so that the newest matches are read first; it replaces the table's trigram
// indexes.
void KeyServerVisitText(Session& session) {
    if (!session.dialect().isPostgres())
        return;
    for (const QString& statement : PostgresVisitText::KeyStatements())
        session.Execute(statement);
}

// Test images are numbered within their patient and visit, so every visit's first picture is 1: the
// table is keyed by patient, visit and number instead of the number alone. A picture without its
// patient takes the visit's; one that names no visit belongs nowhere and is left out.
void KeyTestImagesByVisit(Session& session) {
    session.Execute(
        "CREATE TEMPORARY TABLE TestImagesKept AS"
        " SELECT TestImages.SNO, COALESCE(TestImages.PID, PHistory.PID) AS PID, TestImages.PRNo,"
        " TestImages.Description, TestImages.FileLength, TestImages.TImage"
        " FROM TestImages LEFT OUTER JOIN PHistory ON PHistory.PRNo = TestImages.PRNo"
        " WHERE TestImages.PRNo IS NOT NULL AND COALESCE(TestImages.PID, PHistory.PID) IS NOT NULL");
    session.Execute("DROP TABLE TestImages");
    EnsureTable(session, SchemaTable("TestImages"));
    session.Execute("INSERT INTO TestImages (SNO, PID, PRNo, Description, FileLength, TImage)"
                    " SELECT SNO, PID, PRNo, Description, FileLength, TImage FROM TestImagesKept");
    session.Execute("DROP TABLE TestImagesKept");
}

std::vector<Migration> AllMigrations() {
    return {
        {1, "Visit serials follow their MR numbers", AlignVisitSerials},
        {2, "Ids of deleted consultants are kept apart", RetireDeletedConsultantIds},
        {3, "OPD charge lines keep their sub account", AddChargeItemToWorkLines},
        {4, "The main reports' top margin has a settings row of its own", AddReportTopMarginRow},
        {5, "Sub-account items are numbered within their account title", KeySubAccountsByTitle},
        {6, "Charge rows are found by visit and by catalogue item through indexes", IndexChargeLookups},
        {7, "Supplier ledger lines are numbered within their entry", NumberSupplierLedgerLines},
        {8, "Passwords an older program kept readable are hashed", HashLegacyPasswords},
        {9, "MR numbers come from a counter per month that only rises; Doctor #s are claimed",
         ClaimVisitNumbers},
        {10, "Expenses are found by user and visits by department through indexes",
         IndexUserAndDepartmentLookups},
        {11, "A described charge has one description", KeyChargeDescriptions},
        {12, "The pharmacy's views of batches, sales, returns, purchases and printed invoices",
         CreatePharmacyViews},
        {13, "Item codes, batches, company and supplier codes are unique", KeyPharmacyMasters},
        {14, "The access code of copying companies into suppliers has a settings row",
         AddSupplierCopyCodeRow},
        {15, "The laboratory's views of its catalogue and bills", CreateLaboratoryViews},
        {20, "Every lookup index of the layout exists", CreateMissingIndexes},
        {21, "Patients and MR numbers are found by any part through trigram indexes", IndexPatientSearch},
        {23, "Test images are numbered within their patient and visit", KeyTestImagesByVisit},
        {25, "Visits are found by any part of their patient's texts in visit order", IndexVisitText},
        {26, "On PostgreSQL, visits are found by any part of their patient's texts, newest first",
         IndexServerVisitText},
        {27, "On PostgreSQL, the newest visits with a part of their patient's texts are found first",
         KeyServerVisitText},
    };
}

std::set<int> RecordedVersions(Session& session) {
    std::set<int> versions;
    QSqlQuery query = session.Execute("SELECT Version FROM " + SchemaVersionTable);
    while (query.next())
        versions.insert(query.value(0).toInt());
    return versions;
}

bool IsRecorded(Session& session, int version) {
    return session.Execute("SELECT 1 FROM " + SchemaVersionTable + " WHERE Version = ?", {version}).next();
}

void Record(Session& session, int version, const QString& description) {
    session.Execute("INSERT INTO " + SchemaVersionTable +
                        " (Version, Description, AppliedOn) VALUES (?, ?, ?)",
                    {version, description, session.clock().today()});
}

} // namespace

const std::vector<Migration>& SchemaMigrations() {
    static const std::vector<Migration> migrations = AllMigrations();
    return migrations;
}

void ApplyMigrations(Session& session, const std::vector<Migration>& migrations) {
    if (!TableExists(session, SchemaVersionTable)) {
        Transaction create(session);
        LockSchemaChanges(session);
        EnsureTable(session, SchemaTable(SchemaVersionTable));
        create.commit();
    }
    const std::set<int> recorded = RecordedVersions(session);
    for (const Migration& migration : migrations) {
        if (recorded.contains(migration.version))
            continue;
        Transaction apply(session);
        LockSchemaChanges(session);
        // Another workstation may have applied it while this one waited for the lock.
        if (IsRecorded(session, migration.version))
            continue;
        migration.apply(session);
        Record(session, migration.version, migration.description);
        apply.commit();
    }
}

int NewestSchemaVersion() {
    return SchemaMigrations().back().version;
}

int RecordedSchemaVersion(Session& session) {
    if (!TableExists(session, SchemaVersionTable))
        return 0;
    QSqlQuery newest = session.Execute("SELECT max(Version) FROM " + SchemaVersionTable);
    return newest.next() ? newest.value(0).toInt() : 0;
}

bool IsCreatedByProgram(Session& session) {
    return TableExists(session, SchemaVersionTable) && IsRecorded(session, CreatedByProgramVersion);
}

void MarkCreatedByProgram(Session& session) {
    Record(session, CreatedByProgramVersion, "New database created by the program");
}

} // namespace medvale::schema
