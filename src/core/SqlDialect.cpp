#include "core/SqlDialect.h"

#include <QSqlError>
#include <QStringList>

namespace medvale {

QString BackendName(Backend backend) {
    return backend == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

QString SqlDialect::driverName() const {
    return isSqlite() ? "QSQLITE" : "QPSQL";
}

QString SqlDialect::beginTransaction() const {
    return isSqlite() ? "BEGIN IMMEDIATE" : "BEGIN";
}

QStringList SqlDialect::connectionSetup() const {
    if (isSqlite())
        return {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA synchronous=NORMAL"};
    return {"SET client_encoding TO 'UTF8'", "SET DateStyle TO 'ISO, YMD'"};
}

QString SqlDialect::counterLock() const {
    return isSqlite() ? QString() : "SELECT pg_advisory_xact_lock(hashtext(?))";
}

bool SqlDialect::isConflict(const QSqlError& error) const {
    const QString code = error.nativeErrorCode();
    if (isSqlite()) {
        // Extended result codes: the low byte is the primary code (5 busy, 6 locked); of the
        // constraint failures only a duplicate key (1555 primary key, 2067 unique) is a conflict.
        const int extended = code.toInt();
        const int primary = extended & 0xFF;
        return primary == 5 || primary == 6 || extended == 1555 || extended == 2067;
    }
    return code == "23505" || code == "40001" || code == "40P01";
}

} // namespace medvale
