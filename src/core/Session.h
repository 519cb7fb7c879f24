#pragma once

#include "core/BaseFolder.h"
#include "core/Clock.h"
#include "core/DatabaseError.h"
#include "core/Rows.h"
#include "core/SessionValues.h"
#include "core/SqlDialect.h"

#include <QHash>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <memory>
#include <optional>

namespace medvale {

// What a session connects to.
struct ConnectionSpec {
    Backend backend = Backend::Sqlite;
    QString sqlitePath;           // SQLite: the database file
    bool createIfMissing = false; // SQLite: create the file instead of reporting it missing
    QString host;                 // PostgreSQL: empty means the local socket
    int port = 5432;
    QString database = "medvaledata";
    QString user; // empty: the operating-system user
    QString password;
};

// The one database session of a process (worker threads open their own). Every statement goes through
// `Run` or `Execute` with its values bound; failures throw DatabaseError.
class Session {
public:
    Session(QString workstation, BaseFolder baseFolder,
            std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the session the way the login screen does. A blank mode label becomes "Server"; "Client"
    // logs in with the workstation's PostgreSQL login file, "Server" as the operating-system user.
    // The "Data Server:" text chooses the backend (ResolveDataServer).
    void OpenConnection(QString& modeLabel, const QString& dataServer);
    // The target a workstation's mode and "Data Server:" text name.
    static ConnectionSpec ConnectionFor(bool serverMode, const QString& dataServer,
                                        const BaseFolder& baseFolder);
    // Opens (or reopens) the session on an explicit target.
    void open(const ConnectionSpec& connectionSpec);
    void close();
    bool isOpen() const;
    // Closes the session if it is open and opens it again on the same target, with the sign-in it
    // held.
    void RecoverConnection();

    // Claims the one live sign-in of the user on this workstation, in place of any sign-in this
    // session held; false when another program holds it (on SQLite a lock file in the base folder,
    // given up by a process that died; on PostgreSQL a lock the server gives up with the connection).
    bool claimSignIn(qint64 userId);
    void releaseSignIn();

    // Writing transactions begun on this session so far: tells whether some work began to write.
    quint64 writesBegun() const { return writesBegun_; }
    // The COMMIT of the transaction with this id was sent, and its answer lost with the connection.
    void noteCommitInDoubt(qint64 transactionId) { commitInDoubt_ = transactionId; }
    // After a recovered connection: whether the COMMIT whose answer was lost with the connection took
    // effect; nothing when no COMMIT was in doubt. Asked once.
    std::optional<bool> SettleCommit();

    // Runs one statement with `?` placeholders bound to `values`, in order, prepared for this run
    // only: for statements run once in a while (schema changes, maintenance). A SELECT returns its
    // rows as a query read from the first row on.
    QSqlQuery Execute(const QString& sql, const QVariantList& values = {});
    // Runs one statement as Execute does, on the prepared statement this connection keeps for its
    // text: prepared once, run again with new values, for the statements of documents and lookups.
    // While one caller reads the rows of a text, a nested run of the same text gets a statement of its
    // own. The statement is finished when the rows go out of scope.
    Rows Run(const QString& sql, const QVariantList& values = {});

    bool inTransaction() const { return transactionDepth_ > 0; }

    const SqlDialect& dialect() const { return dialect_; }
    const Clock& clock() const { return *clock_; }
    void setClock(std::shared_ptr<const Clock> clock) { clock_ = std::move(clock); }
    const QString& workstation() const { return workstation_; }
    const BaseFolder& baseFolder() const { return baseFolder_; }
    bool serverMode() const { return serverMode_; }
    const ConnectionSpec& connectionSpec() const { return spec_; }
    QSqlDatabase& database() { return db_; }
    // The logged-in user, the rights and the other values screens share.
    SessionValues& values() { return values_; }
    const SessionValues& values() const { return values_; }

private:
    friend class Transaction;

    DatabaseError errorOf(const QSqlError& error);
    bool connectionAlive();
    bool lockSignIn(qint64 userId);
    void unlockSignIn();
    QSqlQuery newQuery();
    std::shared_ptr<PreparedStatement> preparedFor(const QString& sql);
    void runPrepared(const QString& sql, PreparedStatement& statement, const QVariantList& values);
    void dropStatements();

    QString workstation_;
    BaseFolder baseFolder_;
    std::shared_ptr<const Clock> clock_;
    SqlDialect dialect_{Backend::Sqlite};
    ConnectionSpec spec_;
    QString connectionName_;
    QSqlDatabase db_;
    bool serverMode_ = true;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
    quint64 writesBegun_ = 0;
    std::optional<qint64> commitInDoubt_;
    std::optional<qint64> signedInUser_;
    std::unique_ptr<QLockFile> signInFile_;
    // One prepared statement per SQL text of this connection.
    QHash<QString, std::shared_ptr<PreparedStatement>> statements_;
    SessionValues values_;
};

} // namespace medvale
