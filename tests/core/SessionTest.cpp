/*
 * Checks Session on both backends: bound values, foreign keys, statement errors, recovery from a
 * dead connection, transactions, visibility across workstations, and statement reuse. Two plain
 * tests then cover opening the embedded database file and the PostgreSQL login file.
 * openWorkstation gives a second session on the same database, standing for another desk.
 */
#include "core/PostgresLogin.h"
#include "core/Transaction.h"
#include "support/DatabaseTest.h"

#include <QFile>
#include <functional>

namespace medvale::test {
namespace {

class SessionTest : public DatabaseTest {};

TEST_P(SessionTest, BoundTextRoundTripsVerbatim) {
    session().Execute("CREATE TABLE Notes (SNO INTEGER PRIMARY KEY, Txt VARCHAR(200))");
    // Quotes, SQL fragments, LIKE wildcards, backslashes, padding and non-Latin scripts must come
    // back unchanged. Each must also be found by equality, showing that bound text is never
    // spliced into the statement.
    const QStringList texts = {"O'Brien",     "say \"hi\"",      "a; DROP TABLE Notes; --",
                               "100% _done_", "Ñoño Łódź ñandú", "محمد علی",
                               "患者の記録",  "' OR '1'='1",     "back\\slash",
                               "  padded  "};
    for (int i = 0; i < texts.size(); ++i)
        session().Execute("INSERT INTO Notes (SNO, Txt) VALUES (?, ?)", {i + 1, texts[i]});

    for (int i = 0; i < texts.size(); ++i) {
        QSqlQuery byKey = session().Execute("SELECT Txt FROM Notes WHERE SNO = ?", {i + 1});
        ASSERT_TRUE(byKey.next());
        EXPECT_EQ(byKey.value(0).toString(), texts[i]);
        QSqlQuery byText = session().Execute("SELECT SNO FROM Notes WHERE Txt = ?", {texts[i]});
        ASSERT_TRUE(byText.next()) << texts[i].toStdString();
        EXPECT_EQ(byText.value(0).toInt(), i + 1);
    }
    QSqlQuery count = session().Execute("SELECT count(*) FROM Notes");
    ASSERT_TRUE(count.next());
    // The count stays at ten, so the text holding a DROP TABLE never ran.
    EXPECT_EQ(count.value(0).toInt(), texts.size());
}

TEST_P(SessionTest, DatesAndNullsBindAsValues) {
    session().Execute("CREATE TABLE Visits (SNO INTEGER PRIMARY KEY, RgDate DATE, Rem VARCHAR(20))");
    // An empty QVariant binds as NULL, and a QDate binds as a date that compares equal in the
    // WHERE clause.
    session().Execute("INSERT INTO Visits VALUES (?, ?, ?)", {1, QDate(2026, 2, 28), QVariant()});
    QSqlQuery query =
        session().Execute("SELECT RgDate, Rem FROM Visits WHERE RgDate = ?", {QDate(2026, 2, 28)});
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toDate(), QDate(2026, 2, 28));
    EXPECT_TRUE(query.value(1).isNull());
}

TEST_P(SessionTest, ForeignKeysAreEnforced) {
    session().Execute("CREATE TABLE Parent (ID INTEGER PRIMARY KEY)");
    session().Execute("CREATE TABLE Child (ID INTEGER PRIMARY KEY, PID INTEGER REFERENCES Parent (ID))");
    // SQLite leaves foreign keys unenforced unless the connection turns them on, so this expects
    // both backends to reject the orphan row.
    EXPECT_THROW(session().Execute("INSERT INTO Child VALUES (1, 99)"), DatabaseError);
}

TEST_P(SessionTest, FailedStatementReportsAStatementErrorAndKeepsTheConnection) {
    try {
        session().Execute("SELECT * FROM NoSuchTable");
        FAIL() << "expected an error";
    } catch (const DatabaseError& error) {
        // A bad statement is reported as Kind::Statement with a description. The following select
        // shows the connection survived.
        EXPECT_EQ(error.kind(), DatabaseError::Kind::Statement);
        EXPECT_FALSE(error.description().isEmpty());
    }
    EXPECT_NO_THROW(session().Execute("SELECT 1"));
}

TEST_P(SessionTest, DeadConnectionIsRecovered) {
    session().Execute("CREATE TABLE Kept (ID INTEGER PRIMARY KEY)");
    session().Execute("INSERT INTO Kept VALUES (7)");
    // PostgreSQL: a second session ends this connection's server process. SQLite: the handle is
    // closed under the session.
    if (backend() == Backend::Postgres) {
        QSqlQuery pid = session().Execute("SELECT pg_backend_pid()");
        ASSERT_TRUE(pid.next());
        const int backendPid = pid.value(0).toInt();
        auto other = openWorkstation("WS-2");
        other->Execute("SELECT pg_terminate_backend(?)", {backendPid});
    } else {
        session().database().close();
    }

    try {
        session().Execute("SELECT ID FROM Kept");
        FAIL() << "expected the dead connection to fail";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.connectionLost()) << error.description().toStdString();
    }

    // After recovery, the row written before the loss is read back, since each Execute outside a
    // Transaction was already stored.
    session().RecoverConnection();
    QSqlQuery query = session().Execute("SELECT ID FROM Kept");
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 7);
}

TEST_P(SessionTest, TransactionWritesAllOrNothing) {
    session().Execute("CREATE TABLE Docs (ID INTEGER PRIMARY KEY)");
    {
        // A Transaction commits only through commit().
        Transaction save(session());
        session().Execute("INSERT INTO Docs VALUES (1)");
        save.commit();
    }
    try {
        // The duplicate key throws before commit, and the Transaction is destroyed uncommitted, so
        // row 2 is rolled back too. That leaves a count of 1.
        Transaction save(session());
        session().Execute("INSERT INTO Docs VALUES (2)");
        session().Execute("INSERT INTO Docs VALUES (1)");
        save.commit();
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.conflict()) << error.description().toStdString();
    }
    QSqlQuery count = session().Execute("SELECT count(*) FROM Docs");
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 1);
}

TEST_P(SessionTest, InnerStepLeftUncommittedStopsTheOuterCommit) {
    session().Execute("CREATE TABLE Docs (ID INTEGER PRIMARY KEY)");
    // The inner Transaction is left without commit, so the outer commit must throw rather than
    // store row 1 alone.
    Transaction outer(session());
    session().Execute("INSERT INTO Docs VALUES (1)");
    {
        Transaction inner(session());
        session().Execute("INSERT INTO Docs VALUES (2)");
    }
    EXPECT_THROW(outer.commit(), DatabaseError);
}

TEST_P(SessionTest, OtherWorkstationSeesOnlyCommittedRows) {
    session().Execute("CREATE TABLE Docs (ID INTEGER PRIMARY KEY)");
    auto other = openWorkstation("WS-2");
    EXPECT_EQ(other->workstation(), "WS-2");
    {
        Transaction save(session());
        session().Execute("INSERT INTO Docs VALUES (1)");
        // Until commit, the other workstation still counts no rows.
        QSqlQuery during = other->Execute("SELECT count(*) FROM Docs");
        ASSERT_TRUE(during.next());
        EXPECT_EQ(during.value(0).toInt(), 0);
        save.commit();
    }
    QSqlQuery after = other->Execute("SELECT count(*) FROM Docs");
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.value(0).toInt(), 1);
}

// A text is prepared once per connection and reused. While its rows are read, a nested run of the
// same text gets a statement of its own; rows are finished when they go out of scope, so no read
// snapshot lingers to stop a later write; a recovered connection prepares its texts again.
TEST_P(SessionTest, StatementsArePreparedOnceAndRowsInUseAreNeverShared) {
    session().Execute("CREATE TABLE Items (ID INTEGER PRIMARY KEY, Parent INTEGER)");
    for (const auto& [id, parent] : {std::pair{1, 0}, {2, 1}, {3, 1}, {4, 2}})
        session().Execute("INSERT INTO Items VALUES (?, ?)", {id, parent});
    // Depth first through the tree, one text at every level.
    std::function<QStringList(int)> walk = [&](int parent) {
        QStringList ids;
        // Each level keeps its Rows open while the recursive call runs the same text again.
        Rows rows = session().Run("SELECT ID FROM Items WHERE Parent = ? ORDER BY ID", {parent});
        while (rows.next())
            ids << rows.value(0).toString() << walk(rows.value(0).toInt());
        return ids;
    };
    // Depth-first order: 1, then its children 2 (with child 4) and 3.
    EXPECT_EQ(walk(0), QStringList({"1", "2", "4", "3"}));
    if (backend() == Backend::Postgres) {
        // pg_prepared_statements lists what the current PostgreSQL session has prepared; exactly
        // one entry must match the text.
        Rows kept = session().Run("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE ?",
                                  {"%FROM Items WHERE Parent%"});
        ASSERT_TRUE(kept.next());
        EXPECT_EQ(kept.value(0).toInt(), 1) << "one kept statement for the text";
    }

    {
        // Only the first row is read before the Rows go out of scope.
        Rows firstOnly = session().Run("SELECT ID FROM Items WHERE ID > ? ORDER BY ID", {0});
        ASSERT_TRUE(firstOnly.next());
    }
    // Another workstation writes, and then this session writes in a Transaction. The save would
    // fail if a read from the abandoned Rows were still open.
    openWorkstation("WS-2")->Execute("INSERT INTO Items VALUES (5, 0)");
    {
        Transaction save(session());
        session().Execute("INSERT INTO Items VALUES (6, 0)");
        save.commit();
    }

    // Once recovered, the walk runs again on the new connection and sees both rows added under
    // parent 0.
    session().RecoverConnection();
    EXPECT_EQ(walk(0), QStringList({"1", "2", "4", "3", "5", "6"}));
}

MEDVALE_ON_BOTH_BACKENDS(SessionTest);

// A fresh empty folder, so no embedded database file exists yet.
TEST(OpenConnectionEmbedded, OpensTheBaseFolderDatabaseAndNeverCreatesOneSilently) {
    QTemporaryDir folder;
    Session session("WS-1", BaseFolder(folder.path()));
    QString mode;
    try {
        // With no file present, opening fails with "does not exist". The mode is still set to
        // "Server", and the file is not created.
        session.OpenConnection(mode, "LOCAL");
        FAIL() << "a missing database file must be reported";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.description().contains("does not exist"));
    }
    EXPECT_EQ(mode, "Server");
    EXPECT_TRUE(session.serverMode());
    EXPECT_FALSE(QFile::exists(BaseFolder(folder.path()).embeddedDatabase()));

    // Only an explicit spec with createIfMissing creates the file.
    ConnectionSpec create;
    create.sqlitePath = BaseFolder(folder.path()).embeddedDatabase();
    create.createIfMissing = true;
    session.open(create);
    session.close();

    // Opening in "Client" mode with an empty argument uses the existing embedded file and leaves
    // server mode off.
    mode = "Client";
    session.OpenConnection(mode, "");
    EXPECT_FALSE(session.serverMode());
    EXPECT_TRUE(session.isOpen());
    QSqlQuery journal = session.Execute("PRAGMA journal_mode");
    ASSERT_TRUE(journal.next());
    // The embedded database runs in write-ahead-log mode, which is why the -wal and -shm files
    // exist below.
    EXPECT_EQ(journal.value(0).toString(), "wal");

    // Every OS user of the clinic's group writes to the new database and its write-ahead files.
    session.Execute("CREATE TABLE Shared (ID INTEGER)");
    session.Execute("INSERT INTO Shared VALUES (1)");
    // The file and both write-ahead files must be group-writable and closed to reading by others.
    for (const QString& file : {create.sqlitePath, create.sqlitePath + "-wal", create.sqlitePath + "-shm"}) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteGroup) << file.toStdString();
        EXPECT_FALSE(QFile::permissions(file) & QFileDevice::ReadOther) << file.toStdString();
    }
}

TEST(PostgresLoginFile, MissingFileGetsTheDefaultsReadableByItsGroupClosedToOthers) {
    QTemporaryDir folder;
    const BaseFolder base(folder.path());
    // Loading from a folder with no login file writes one holding the defaults and returns those
    // defaults.
    const PostgresLogin defaults = PostgresLogin::load(base);
    EXPECT_EQ(defaults.role, "sa");
    EXPECT_EQ(defaults.password, "plank");
    const QString path = base.file(PostgresLogin::FileName);
    ASSERT_TRUE(QFile::exists(path));
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    // Owner may read and write and the group may read. Group write and all access for others stay
    // off.
    EXPECT_TRUE(
        permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    EXPECT_FALSE(permissions & (QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));

    EXPECT_EQ(defaults.database, "medvaledata");

    // A role, password with a space and quote, and database name written by save come back
    // unchanged from load.
    const PostgresLogin changed{"clinic_desk", "pa ss'word", "clinic_two"};
    ASSERT_TRUE(changed.save(base));
    const PostgresLogin loaded = PostgresLogin::load(base);
    EXPECT_EQ(loaded.role, "clinic_desk");
    EXPECT_EQ(loaded.password, "pa ss'word");
    EXPECT_EQ(loaded.database, "clinic_two");
}

} // namespace
} // namespace medvale::test
