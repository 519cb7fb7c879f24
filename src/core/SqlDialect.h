#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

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
    // One live sign-in per workstation and user, bound to the workstation's name and the user's
    // number: a lock held by the connection until it ends or releases it, one row true when taken.
    // Empty on SQLite, where a lock file in the base folder does this.
    QString claimSignIn() const;
    QString releaseSignIn() const;
    // Read just before COMMIT: the id of the running writing transaction (its status, "committed",
    // "aborted" or "in progress", is asked after a lost connection was recovered); when `relaxed`,
    // the commit also returns before its log record reaches the disk. Empty on SQLite, whose COMMIT
    // cannot be left in doubt by a lost connection and is cheap anyway.
    QString commitPreparation(bool relaxed) const;
    QString transactionStatusQuery() const;
    // The hidden column that tells apart rows of a table without a key.
    QString rowId() const { return isSqlite() ? "rowid" : "ctid"; }
    // Whether queries read forward only, handing rows over as they are read. The PostgreSQL driver
    // would then keep the connection busy until every row is read, so there the whole result is
    // fetched at once and a caller may run statements while it reads.
    bool forwardOnlyReads() const { return isSqlite(); }
    // The statements of the daily upkeep of the server's workstation: SQLite refreshes its planner's
    // statistics from a limited sample of each index; a PostgreSQL server analyses on its own (none).
    QStringList dailyUpkeep() const;
    // One row with the server's version, and its short tag for backup file names ("SQLite340",
    // "PG15"); empty when the value cannot be read.
    QString serverVersionQuery() const;
    QString versionTag(const QVariant& reported) const;
    // Checks of the stored file: one row "ok" when its pages are sound, and the rows that refer to a
    // missing row (table, row, referenced table). Empty on PostgreSQL, whose server checks its pages
    // and enforces foreign keys as rows are written.
    QString integrityCheck() const;
    QString foreignKeyCheck() const;
    // Whether a failed statement was a conflict with another writer (unique key, busy, deadlock).
    bool isConflict(const QSqlError& error) const;

    // Column types of the schema. Text compares without regard to case on both backends.
    QString integerType() const { return "INTEGER"; }
    QString moneyType() const { return "NUMERIC(18,2)"; }
    QString caseInsensitiveTextType() const;
    // A text column a view declares by a cast; SQLite casts to plain TEXT only.
    QString viewTextType() const { return isSqlite() ? "TEXT" : caseInsensitiveTextType(); }
    // SQLite keeps a date as ISO text "YYYY-MM-DD" under the declared type DATE.
    QString dateType() const { return "DATE"; }
    QString blobType() const;
    // A whole-number key that the database assigns on insert and never hands out twice.
    QString identityColumnType() const;
    // Statements a new database runs before its first table.
    QStringList schemaSetup() const;
    // Drops a view if it exists; on PostgreSQL also the views built on it.
    QString dropView(const QString& name) const;

    // Expressions for views and repairs.
    // The month of a date as "Mmm-yyyy" with English month abbreviations ("Dec-2026").
    QString monthLabel(const QString& date) const;
    // A date and a time-of-day text "HH:mm:ss" joined into one point in time; the date alone when
    // the text is not a time.
    QString dateTime(const QString& date, const QString& timeText) const;
    // Whether a text consists of digits only.
    QString isDigits(const QString& text) const;

    // Search of a column by any part of its text, every character taken literally and without regard
    // to case. On PostgreSQL each searched column can have a trigram index, where the server offers
    // them; SQLite searches its full-text table of visits (trigram tokenizer) instead.
    // PostgreSQL: the statements that create the trigram indexes of a table's columns.
    QStringList trigramIndexStatements(const QString& table, const QStringList& columns) const;
    // One row when this database can have trigram indexes (on SQLite: full-text tables).
    QString trigramAvailableQuery() const;
    // A condition that the column starts with the text, served by a plain index of the column, and
    // its bound values.
    QString startsWithCondition(const QString& column) const;
    QVariantList startsWithValues(const QString& text) const;

    // Catalogue queries, each bound to the name of a table or view (in any case).
    // One row when the table exists.
    QString tableExistsQuery() const;
    // One row when the view exists.
    QString viewExistsQuery() const;
    // The columns of a table or view in order: name, not null (0/1), type as "integer",
    // "numeric(18,2)", "text", "date" or "blob".
    QString columnsQuery() const;
    // The primary key's columns in order.
    QString primaryKeyQuery() const;
    // The indexes other than the primary key: index name, unique (0/1), column; in column order.
    QString indexesQuery() const;
    // The foreign keys: key name, referenced table, column, referenced column, on update, on delete.
    QString foreignKeysQuery() const;
    // Unbound: the names of all tables (not SQLite's full-text tables), and of all views.
    QString tablesQuery() const;
    QString viewsQuery() const;

private:
    Backend backend_;
};

} // namespace medvale
