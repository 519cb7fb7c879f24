#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>

namespace medvale {

// A prepared statement a session keeps for one SQL text, and whether a caller is reading its rows.
struct PreparedStatement {
    QSqlQuery query;
    bool inUse = false;
};

// The rows of a statement run through Session::Run, read as on a QSqlQuery. When the rows go out of
// scope the statement is finished, so SQLite holds no read snapshot for rows nobody reads, and the
// session may run the same statement again.
class Rows {
public:
    explicit Rows(std::shared_ptr<PreparedStatement> statement);
    ~Rows();
    Rows(Rows&& other) noexcept = default;
    Rows& operator=(Rows&& other) noexcept;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    bool next() { return statement_->query.next(); }
    QVariant value(int column) const { return statement_->query.value(column); }
    QVariant value(const QString& column) const { return statement_->query.value(column); }
    QSqlRecord record() const { return statement_->query.record(); }
    int numRowsAffected() const { return statement_->query.numRowsAffected(); }
    // Ends the reading before the rows go out of scope.
    void finish();

private:
    friend class Session;
    PreparedStatement& statement() { return *statement_; }

    std::shared_ptr<PreparedStatement> statement_;
};

} // namespace medvale
