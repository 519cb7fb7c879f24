#include "accounts/SupplierAccounts.h"

#include "core/QueryHelpers.h"
#include "core/Transaction.h"

namespace medvale::accounts {

namespace {

constexpr int PurchaseReturn = 2;

const QString Columns = "SELECT SID, Name, Address, Contact, Balance FROM Supplier";

SupplierRecord RecordOf(const QSqlQuery& query) {
    return {query.value(0).toLongLong(), query.value(1).toString().trimmed(), query.value(2).toString(),
            query.value(3).toString(), Money::fromSql(query.value(4))};
}

// A pattern that finds names starting with `text`, every character taken literally: the contains
// pattern without its leading wildcard.
QString StartsWithPattern(const QString& text) {
    return ContainsPattern(text).mid(1);
}

} // namespace

SupplierAccounts::SupplierAccounts(Session& session)
    : session_(session) {}

std::optional<SupplierRecord> SupplierAccounts::find(qint64 sid) {
    QSqlQuery query = session_.Execute(Columns + " WHERE SID = ?", {sid});
    return query.next() ? std::optional(RecordOf(query)) : std::nullopt;
}

std::vector<SupplierRecord> SupplierAccounts::search(const QString& namePrefix) {
    std::vector<SupplierRecord> found;
    QSqlQuery query =
        session_.Execute(Columns + " WHERE Name LIKE ? ESCAPE '!' AND SID > 0 ORDER BY Name, SID",
                         {StartsWithPattern(namePrefix)});
    while (query.next())
        found.push_back(RecordOf(query));
    return found;
}

Money SupplierAccounts::balance(qint64 sid) {
    QSqlQuery query = session_.Execute("SELECT Balance FROM Supplier WHERE SID = ?", {sid});
    return query.next() ? Money::fromSql(query.value(0)) : Money();
}

Money SupplierAccounts::RecomputeSupplierBalance(qint64 sid) {
    Transaction transaction(session_);
    // Two workstations recomputing one supplier at once would each miss the other's new row; the lock
    // is the one a writer holds while it draws the serial of the supplier's next row, so the supplier's
    // writers and recomputes follow one another.
    if (const QString lock = session_.dialect().counterLock(); !lock.isEmpty())
        session_.Execute(lock, {QString("suppacc|sno|%1").arg(sid)});
    struct Row {
        qint64 sno;
        Money balance;
    };
    std::vector<Row> rows;
    Money balance;
    QSqlQuery ledger = session_.Execute("SELECT SNO, BillTot, LOC, Ret, Credit, debit FROM SuppAcc"
                                        " WHERE SID = ? ORDER BY Dat, Entry, SNO",
                                        {sid});
    while (ledger.next()) {
        const Money bill = Money::fromSql(ledger.value(1));
        const Money paid = Money::fromSql(ledger.value(4));
        if (bill > Money() && ledger.value(2).toInt() == PurchaseReturn)
            balance -= Money::fromSql(ledger.value(3));
        else if (bill > Money())
            balance += bill - paid;
        else
            balance += Money::fromSql(ledger.value(5)) - paid;
        rows.push_back({ledger.value(0).toLongLong(), balance});
    }
    for (const Row& row : rows)
        session_.Execute("UPDATE SuppAcc SET Balance = ? WHERE SID = ? AND SNO = ?",
                         {row.balance.toSql(), sid, row.sno});
    session_.Execute("UPDATE Supplier SET Balance = ? WHERE SID = ?", {balance.toSql(), sid});
    transaction.commit();
    return balance;
}

} // namespace medvale::accounts
