#include "core/Session.h"

#include "core/DataServer.h"
#include "core/PostgresLogin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <atomic>
#include <utility>

namespace medvale {

namespace {

constexpr int BusyTimeoutMs = 10000;
constexpr int ConnectTimeoutSeconds = 10;

QString NewConnectionName() {
    static std::atomic<int> counter{0};
    return QString("medvale-session-%1").arg(++counter);
}

// The lock file of one user's sign-in on one workstation; the name is hashed, since a workstation's
// name may hold characters a file name cannot.
QString SignInFile(const BaseFolder& folder, const QString& workstation, qint64 userId) {
    const QByteArray key =
        QCryptographicHash::hash(workstation.toLower().toUtf8(), QCryptographicHash::Sha256);
    return folder.file(
        QString("MDV/SignIn-%1-%2.lock").arg(QString::fromLatin1(key.toHex().left(16))).arg(userId));
}

// A new embedded database is writable by the owner's group: every OS user of the clinic's group works
// on it, and SQLite gives its WAL and shared-memory files the database file's permissions.
void CreateSharedFile(const QString& path) {
    const QFileDevice::Permissions shared =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, shared) || !file.setPermissions(shared))
        throw DatabaseError(
            DatabaseError::Kind::ConnectionLost,
            QString("The database file \"%1\" cannot be created: %2").arg(path, file.errorString()));
}

} // namespace

Session::Session(QString workstation, BaseFolder baseFolder, std::shared_ptr<const Clock> clock)
    : workstation_(std::move(workstation))
    , baseFolder_(std::move(baseFolder))
    , clock_(std::move(clock)) {}

Session::~Session() {
    releaseSignIn();
    close();
}

void Session::OpenConnection(QString& modeLabel, const QString& dataServer) {
    if (modeLabel.trimmed().isEmpty())
        modeLabel = "Server";
    serverMode_ = modeLabel != "Client";

    open(ConnectionFor(serverMode_, dataServer, baseFolder_));
}

ConnectionSpec Session::ConnectionFor(bool serverMode, const QString& dataServer,
                                      const BaseFolder& baseFolder) {
    const DataServer server = ResolveDataServer(dataServer, LocalComputerName());
    ConnectionSpec connectionSpec;
    connectionSpec.backend = server.backend;
    if (server.backend == Backend::Sqlite) {
        connectionSpec.sqlitePath = baseFolder.embeddedDatabase();
        return connectionSpec;
    }
    const PostgresLogin login = PostgresLogin::load(baseFolder);
    connectionSpec.database = login.database;
    connectionSpec.port = server.port;
    if (serverMode) {
        // The operating-system user as the role, over the local socket on the server's own machine.
        connectionSpec.host =
            server.host.compare("localhost", Qt::CaseInsensitive) == 0 ? QString() : server.host;
    } else {
        connectionSpec.host = server.host;
        connectionSpec.user = login.role;
        connectionSpec.password = login.password;
    }
    return connectionSpec;
}

void Session::open(const ConnectionSpec& connectionSpec) {
    close();
    spec_ = connectionSpec;
    dialect_ = SqlDialect(connectionSpec.backend);

    if (connectionSpec.backend == Backend::Sqlite && !connectionSpec.createIfMissing &&
        !QFileInfo::exists(connectionSpec.sqlitePath))
        throw DatabaseError(
            DatabaseError::Kind::ConnectionLost,
            QString("The database file \"%1\" does not exist.").arg(connectionSpec.sqlitePath));

    const bool inMemory = connectionSpec.sqlitePath == ":memory:";
    if (connectionSpec.backend == Backend::Sqlite && !inMemory &&
        !QFileInfo::exists(connectionSpec.sqlitePath))
        CreateSharedFile(connectionSpec.sqlitePath);

    connectionName_ = NewConnectionName();
    db_ = QSqlDatabase::addDatabase(dialect_.driverName(), connectionName_);
    if (connectionSpec.backend == Backend::Sqlite) {
        db_.setDatabaseName(connectionSpec.sqlitePath);
        db_.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    } else {
        db_.setHostName(connectionSpec.host);
        db_.setPort(connectionSpec.port);
        db_.setDatabaseName(connectionSpec.database);
        db_.setUserName(connectionSpec.user);
        db_.setPassword(connectionSpec.password);
        db_.setConnectOptions(QString("connect_timeout=%1").arg(ConnectTimeoutSeconds));
    }
    // Exact NUMERIC values: money is read as text and converted without a detour through double.
    db_.setNumericalPrecisionPolicy(QSql::HighPrecision);

    if (!db_.open()) {
        const QString description = db_.lastError().text();
        close();
        throw DatabaseError(DatabaseError::Kind::ConnectionLost, description);
    }
    for (const QString& statement : dialect_.connectionSetup())
        Execute(statement);
}

void Session::close() {
    transactionDepth_ = 0;
    rollbackOnly_ = false;
    dropStatements();
    if (connectionName_.isEmpty())
        return;
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}

bool Session::isOpen() const {
    return !connectionName_.isEmpty() && db_.isOpen();
}

void Session::RecoverConnection() {
    open(spec_);
    if (signedInUser_ && dialect_.isPostgres() && !lockSignIn(*signedInUser_))
        throw DatabaseError(DatabaseError::Kind::Statement,
                            "The connection was restored, but this user has signed in again on this "
                            "workstation meanwhile.");
}

bool Session::claimSignIn(qint64 userId) {
    if (signedInUser_ == userId)
        return true;
    releaseSignIn();
    if (!lockSignIn(userId))
        return false;
    signedInUser_ = userId;
    return true;
}

void Session::releaseSignIn() {
    if (!signedInUser_)
        return;
    unlockSignIn();
    signedInUser_.reset();
}

bool Session::lockSignIn(qint64 userId) {
    if (dialect_.isPostgres()) {
        QSqlQuery claimed = Execute(dialect_.claimSignIn(), {workstation_, userId});
        return claimed.next() && claimed.value(0).toBool();
    }
    const QString path = SignInFile(baseFolder_, workstation_, userId);
    QDir().mkpath(QFileInfo(path).path());
    auto file = std::make_unique<QLockFile>(path);
    // Never stale by age: only a lock whose process has died is taken over.
    file->setStaleLockTime(0);
    if (!file->tryLock(0))
        return false;
    signInFile_ = std::move(file);
    return true;
}

void Session::unlockSignIn() {
    signInFile_.reset();
    if (!dialect_.isPostgres() || !isOpen())
        return;
    try {
        Execute(dialect_.releaseSignIn(), {workstation_, *signedInUser_});
    } catch (const DatabaseError&) {
        // A connection that went away took its lock with it.
    }
}

std::optional<bool> Session::SettleCommit() {
    if (!commitInDoubt_)
        return std::nullopt;
    const qint64 transaction = *commitInDoubt_;
    commitInDoubt_.reset();
    QSqlQuery status = Execute(dialect_.transactionStatusQuery(), {transaction});
    return status.next() && status.value(0).toString() == "committed";
}

QSqlQuery Session::Execute(const QString& sql, const QVariantList& values) {
    if (!isOpen())
        throw DatabaseError(DatabaseError::Kind::ConnectionLost, "The database connection is closed.");
    QSqlQuery query = newQuery();
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant& value : values)
                query.addBindValue(value);
            ok = query.exec();
        }
    }
    if (!ok)
        throw errorOf(query.lastError());
    return query;
}

QSqlQuery Session::newQuery() {
    QSqlQuery query(db_);
    query.setForwardOnly(dialect_.forwardOnlyReads());
    return query;
}

Rows Session::Run(const QString& sql, const QVariantList& values) {
    if (!isOpen())
        throw DatabaseError(DatabaseError::Kind::ConnectionLost, "The database connection is closed.");
    Rows rows(preparedFor(sql));
    runPrepared(sql, rows.statement(), values);
    return rows;
}

// The kept statement of the text, prepared on first use; a statement of its own while a caller still
// reads the kept one's rows.
std::shared_ptr<PreparedStatement> Session::preparedFor(const QString& sql) {
    std::shared_ptr<PreparedStatement>& kept = statements_[sql];
    if (kept && !kept->inUse)
        return kept;
    auto statement = std::make_shared<PreparedStatement>(PreparedStatement{newQuery()});
    if (!statement->query.prepare(sql)) {
        if (!kept)
            statements_.remove(sql);
        throw errorOf(statement->query.lastError());
    }
    if (!kept)
        kept = statement;
    return statement;
}

// A statement that failed is prepared afresh next time, in case the failure left it unusable.
void Session::runPrepared(const QString& sql, PreparedStatement& statement, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        statement.query.bindValue(i, values[i]);
    if (statement.query.exec())
        return;
    const DatabaseError error = errorOf(statement.query.lastError());
    const auto kept = statements_.constFind(sql);
    if (kept != statements_.constEnd() && kept->get() == &statement)
        statements_.remove(sql);
    throw error;
}

// Before the connection closes: a caller still holding rows keeps an inactive query.
void Session::dropStatements() {
    for (const std::shared_ptr<PreparedStatement>& statement : std::as_const(statements_))
        statement->query = QSqlQuery();
    statements_.clear();
}

DatabaseError Session::errorOf(const QSqlError& error) {
    const QString description = error.text();
    // The error type alone cannot tell: the SQLite driver reports every failed step as a connection
    // error. A probe on the same connection can.
    if (!connectionAlive())
        return DatabaseError(DatabaseError::Kind::ConnectionLost, description, error.nativeErrorCode());
    if (dialect_.isConflict(error))
        return DatabaseError(DatabaseError::Kind::Conflict, description, error.nativeErrorCode());
    return DatabaseError(DatabaseError::Kind::Statement, description, error.nativeErrorCode());
}

// After a failed statement: is the connection itself still usable? A transaction that the failure
// aborted (PostgreSQL 25P02) still has a live connection.
bool Session::connectionAlive() {
    if (!db_.isOpen())
        return false;
    QSqlQuery probe(db_);
    if (probe.exec("SELECT 1"))
        return true;
    return probe.lastError().nativeErrorCode() == "25P02";
}

} // namespace medvale
