/*
 * Builds each test's database by copying a template that is prepared only once for each template
 * key. For SQLite the template is a cached file, and each test gets a file copy of it. For
 * PostgreSQL it is a server database; each test gets a new uniquely named database created from it
 * and dropped again by the destructor. Both templates are built under a temporary name and take
 * their final name only when complete, so other processes never use a half-built one. The
 * preparation itself comes from SetDatabaseTemplate, which must be called before the first
 * TestDatabase is built.
 */
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>
#include <atomic>

namespace medvale::test {

namespace {

// A function-local static holds one template for the whole process, replaced by
// SetDatabaseTemplate.
DatabaseTemplate& CurrentTemplate() {
    static DatabaseTemplate databaseTemplate;
    return databaseTemplate;
}

// The key is made fit for both a file name and an unquoted database name: "Full Schema-v2" becomes
// "full_schema_v2".
QString SafeKey() {
    QString key = CurrentTemplate().key.toLower();
    for (QChar& c : key)
        if (!c.isLetterOrNumber())
            c = '_';
    return key;
}

ConnectionSpec MaintenanceServer() {
    const auto connectionSpec = ParseTestServer(qEnvironmentVariable("MEDVALE_TEST_PG"));
    if (!connectionSpec)
        throw DatabaseError(DatabaseError::Kind::ConnectionLost,
                            "MEDVALE_TEST_PG names no PostgreSQL server");
    return *connectionSpec;
}

QString UniqueName() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel processes apart and the counter keeps tests in one process
    // apart: the third database of process 4312 is medvale_t_4312_3.
    return QString("medvale_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

void PrepareInto(const ConnectionSpec& connectionSpec) {
    Session session("TEMPLATE", BaseFolder(QDir::tempPath()));
    session.open(connectionSpec);
    // With no prepare function set, the template stays exactly as opening the session left it.
    if (CurrentTemplate().prepare)
        CurrentTemplate().prepare(session);
}

// The SQLite template is a file in a per-user cache folder, written under a temporary name and renamed
// into place, so concurrent test processes never see half of it.
QString SqliteTemplate() {
    const QString folder = QDir::tempPath() + "/medvale-test-templates";
    QDir().mkpath(folder);
    const QString path = folder + "/" + SafeKey() + ".sqlite";
    // An existing file is reused as it stands, even one left by an earlier run.
    if (QFile::exists(path))
        return path;
    const QString building = path + "." + QUuid::createUuid().toString(QUuid::Id128);
    ConnectionSpec connectionSpec;
    connectionSpec.sqlitePath = building;
    connectionSpec.createIfMissing = true;
    PrepareInto(connectionSpec);
    // If the rename fails, for example because another process placed its copy first, this copy is
    // removed and the one already at path is used.
    if (!QFile::rename(building, path))
        QFile::remove(building);
    return path;
}

// The PostgreSQL template is a database built once per key, under an advisory lock so that parallel
// test processes build it only once.
QString PostgresTemplate(Session& admin) {
    const QString name = "medvale_tpl_" + SafeKey();
    // Every test process takes the same advisory lock number, so only one of them checks for and
    // builds the template at a time.
    admin.Execute("SELECT pg_advisory_lock(461201)");
    try {
        QSqlQuery found = admin.Execute("SELECT 1 FROM pg_database WHERE datname = ?", {name});
        if (!found.next()) {
            const QString building = name + "_building";
            // A building database left behind by an interrupted run is dropped, even with
            // connections still open.
            admin.Execute("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
            admin.Execute("CREATE DATABASE " + building + " TEMPLATE template0 ENCODING 'UTF8'");
            ConnectionSpec connectionSpec = admin.connectionSpec();
            connectionSpec.database = building;
            PrepareInto(connectionSpec);
            // Renaming only after preparing means the final name exists only for a complete
            // template.
            admin.Execute("ALTER DATABASE " + building + " RENAME TO " + name);
        }
    } catch (...) {
        admin.Execute("SELECT pg_advisory_unlock(461201)");
        throw;
    }
    admin.Execute("SELECT pg_advisory_unlock(461201)");
    return name;
}

} // namespace

PostgresAvailability CheckPostgres(const QString& testServerUrl, bool ciSet) {
    if (ParseTestServer(testServerUrl))
        return PostgresAvailability::Run;
    // Returns Run when the URL parses, whatever the CI flag says; otherwise CI decides between
    // Fail and Skip.
    return ciSet ? PostgresAvailability::Fail : PostgresAvailability::Skip;
}

PostgresAvailability CheckPostgresFromEnvironment() {
    return CheckPostgres(qEnvironmentVariable("MEDVALE_TEST_PG"), !qEnvironmentVariable("CI").isEmpty());
}

std::optional<ConnectionSpec> ParseTestServer(const QString& url) {
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || (parsed.scheme() != "postgresql" && parsed.scheme() != "postgres") ||
        parsed.host().isEmpty())
        return std::nullopt;
    ConnectionSpec connectionSpec;
    connectionSpec.backend = Backend::Postgres;
    connectionSpec.host = parsed.host();
    connectionSpec.port = parsed.port(5432);
    connectionSpec.user = parsed.userName();
    connectionSpec.password = parsed.password();
    // The maintenance database is always "postgres", whatever path the URL carries, because test
    // databases are created and dropped from there.
    connectionSpec.database = "postgres";
    return connectionSpec;
}

void SetDatabaseTemplate(DatabaseTemplate databaseTemplate) {
    CurrentTemplate() = std::move(databaseTemplate);
}

TestDatabase::TestDatabase(Backend backend, const QString& folder) {
    if (backend == Backend::Sqlite) {
        spec_.sqlitePath = folder + "/MedvaleData.sqlite";
        // SqliteTemplate builds the cached template first if it is missing.
        if (!QFile::copy(SqliteTemplate(), spec_.sqlitePath))
            throw DatabaseError(DatabaseError::Kind::Statement, "Could not copy the SQLite test template");
        return;
    }
    spec_ = MaintenanceServer();
    Session admin("TEST-ADMIN", BaseFolder(folder));
    admin.open(spec_);
    const QString templateName = PostgresTemplate(admin);
    spec_.database = UniqueName();
    // The new database starts as a full copy of the prepared template.
    admin.Execute("CREATE DATABASE " + spec_.database + " TEMPLATE " + templateName);
}

TestDatabase::~TestDatabase() {
    // A SQLite database needs no cleanup here, since its file lies inside the test's temporary
    // folder.
    if (spec_.backend != Backend::Postgres)
        return;
    // Errors are swallowed because a destructor must not throw.
    try {
        ConnectionSpec maintenance = spec_;
        maintenance.database = "postgres";
        Session admin("TEST-ADMIN", BaseFolder(QDir::tempPath()));
        admin.open(maintenance);
        admin.Execute("DROP DATABASE IF EXISTS " + spec_.database + " WITH (FORCE)");
    } catch (const DatabaseError&) {
        // The throwaway server is removed with all its databases when the run ends.
    }
}

} // namespace medvale::test
