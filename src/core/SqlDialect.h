#pragma once

#include <QString>

class QSqlError;

namespace medvale {

enum class Backend { Sqlite, Postgres };

QString BackendName(Backend backend);

// The one place where the SQL of the embedded and the shared database differ. Everything outside this
// class is SQL that both backends accept.
class SqlDialect {
public:
    explicit SqlDialect(Backend backend)
        : backend_(backend) {}

    Backend backend() const { return backend_; }
    bool isSqlite() const { return backend_ == Backend::Sqlite; }
    bool isPostgres() const { return backend_ == Backend::Postgres; }

    // The Qt driver name for this backend.
    QString driverName() const;
    // Starts a writing transaction. SQLite takes the write lock at once (BEGIN IMMEDIATE), so a
    // transaction that reads first cannot fail later when another workstation writes.
    QString beginTransaction() const;
    // Settings applied once to each new connection.
    QStringList connectionSetup() const;
    // Inside a transaction: waits for the lock of one numbering counter, bound to the counter's name,
    // until the transaction ends. Empty on SQLite, whose writing transactions already exclude each other.
    QString counterLock() const;
    // The hidden column that tells apart rows of a table without a key.
    QString rowId() const { return isSqlite() ? "rowid" : "ctid"; }
    // Whether a failed statement was a conflict with another writer (unique key, busy, deadlock).
    bool isConflict(const QSqlError& error) const;

private:
    Backend backend_;
};

} // namespace medvale
