/*
 * Reads and maintains Supplier records, and recomputes a supplier's running balance from its
 * SuppAcc ledger. save and remove check the section-7 rights, confirm through the caller's Ask
 * callback, and run their writes inside RunSave. remove checks for attached records again inside
 * that write, so a record added after the first check still blocks the delete.
 * RecomputeSupplierBalance rewrites each ledger row's balance and the supplier's total within one
 * transaction.
 */
#include "accounts/SupplierAccounts.h"

#include "core/QueryHelpers.h"
#include "core/Transaction.h"

namespace medvale::accounts {

namespace {

// The LOC value that marks a purchase-return row in SuppAcc.
constexpr int PurchaseReturn = 2;

// RecordOf reads this column order.
const QString Columns = "SELECT SID, Name, Address, Contact, Balance FROM Supplier";

SupplierRecord RecordOf(const QSqlQuery& query) {
    // Only the name is trimmed.
    return {query.value(0).toLongLong(), query.value(1).toString().trimmed(), query.value(2).toString(),
            query.value(3).toString(), Money::fromSql(query.value(4))};
}

// A pattern that finds names starting with `text`, every character taken literally: the contains
// pattern without its leading wildcard.
QString StartsWithPattern(const QString& text) {
    return ContainsPattern(text).mid(1);
}

const Right SaveRight = S(7, Flag::RSav);
const Right DeleteRight = S(7, Flag::Rdlt);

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
    // An unknown supplier gives zero.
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
    // The running balance depends on this order: date, then entry, then SNO.
    QSqlQuery ledger = session_.Execute("SELECT SNO, BillTot, LOC, Ret, Credit, debit FROM SuppAcc"
                                        " WHERE SID = ? ORDER BY Dat, Entry, SNO",
                                        {sid});
    while (ledger.next()) {
        const Money bill = Money::fromSql(ledger.value(1));
        const Money paid = Money::fromSql(ledger.value(4));
        // A purchase return subtracts Ret. A bill adds bill minus Credit, and any other row adds
        // debit minus Credit. For example, a bill of 500 with 200 paid gives 300, and a later
        // payment row with Credit 100 brings it to 200.
        if (bill > Money() && ledger.value(2).toInt() == PurchaseReturn)
            balance -= Money::fromSql(ledger.value(3));
        else if (bill > Money())
            balance += bill - paid;
        else
            balance += Money::fromSql(ledger.value(5)) - paid;
        // Each row keeps the balance as it stands after that row.
        rows.push_back({ledger.value(0).toLongLong(), balance});
    }
    // The writes start only after the whole ledger has been read.
    for (const Row& row : rows)
        session_.Execute("UPDATE SuppAcc SET Balance = ? WHERE SID = ? AND SNO = ?",
                         {row.balance.toSql(), sid, row.sno});
    // The supplier's total is the last row's balance, or zero when there are no rows.
    session_.Execute("UPDATE Supplier SET Balance = ? WHERE SID = ?", {balance.toSql(), sid});
    transaction.commit();
    return balance;
}

std::vector<SupplierRecord> SupplierAccounts::all() {
    std::vector<SupplierRecord> suppliers;
    QSqlQuery query = session_.Execute(Columns + " ORDER BY SID");
    while (query.next())
        suppliers.push_back(RecordOf(query));
    return suppliers;
}

qint64 SupplierAccounts::nextCode() {
    return NextNumber(session_, "Supplier", "SID");
}

Outcome<SupplierAccounts::Field, qint64> SupplierAccounts::save(const SupplierEntry& entry, bool loaded,
                                                                const Ask& ask) {
    using Result = Outcome<Field, qint64>;
    if (!session_.values().currentRights.has(SaveRight))
        return Result::NotPermitted();
    // Code 0 passes this check; only negative codes are rejected.
    if (entry.sid < 0)
        return Result::Stop("Code", "Supplier Code is invalid", Field::Code);
    if (entry.name.trimmed().isEmpty())
        return Result::Stop("Name", "Supplier name is invalid", Field::Name);
    if (entry.address.trimmed().isEmpty())
        return Result::Stop("Address", "Supplier Address is invalid", Field::Address);
    const QString name = entry.name.trimmed();
    const QString address = entry.address.trimmed();
    // An empty contact is stored as a single space.
    const QString contact = entry.contact.trimmed().isEmpty() ? " " : entry.contact.trimmed();

    // The replace question is asked only when the loaded code still exists. Answering no returns
    // Declined without writing anything.
    if (loaded) {
        if (const auto stored = find(entry.sid);
            stored && !ask("Supplier Exists", "Supplier exists with the name " + stored->name.toUpper() +
                                                  ". Do you want to replace?"))
            return Result::Declined();
    }
    qint64 sid = entry.sid;
    RunSave(session_, [&] {
        // Starts from the entry's code each time the body runs, so a number drawn earlier is not
        // carried over.
        sid = entry.sid;
        if (loaded && session_.Execute("UPDATE Supplier SET Name = ?, Address = ?, Contact = ? WHERE SID = ?",
                                       {name, address, contact, sid})
                              .numRowsAffected() > 0)
            return;
        // If another supplier has taken the code, a new one is drawn. Done returns the code
        // actually stored.
        if (RecordExists(session_, "Supplier", "SID", "SID = ?", {sid}))
            sid = DrawNumber(session_, "Supplier", "SID");
        session_.Execute("INSERT INTO Supplier (SID, Name, Address, Contact, Balance) VALUES (?, ?, ?, ?, 0)",
                         {sid, name, address, contact});
    });
    return Result::Done(sid);
}

bool SupplierAccounts::hasRecords(qint64 sid) {
    // Any ledger row, purchase or purchase return for the supplier blocks the delete.
    return RecordExists(session_, "SuppAcc", "SID", "SID = ?", {sid}) ||
           RecordExists(session_, "PurchM", "SID", "SID = ?", {sid}) ||
           RecordExists(session_, "PRetM", "SID", "SID = ?", {sid});
}

Outcome<> SupplierAccounts::remove(qint64 sid, const Ask& ask) {
    if (!session_.values().currentRights.has(DeleteRight))
        return Outcome<>::NotPermitted();
    const Outcome<> refused =
        Outcome<>::Stop("Delete", "There are some account records attached to the Supplier. Can not delete");
    // Checked before asking, so no confirmation is asked for a supplier that cannot be deleted.
    if (hasRecords(sid))
        return refused;
    if (!ask("Delete", "Are you sure to delete the Supplier?"))
        return Outcome<>::Declined();
    bool attachedMeanwhile = false;
    RunSave(session_, [&] {
        // Checked again inside the write, just before the delete.
        attachedMeanwhile = hasRecords(sid);
        if (!attachedMeanwhile)
            session_.Execute("DELETE FROM Supplier WHERE SID = ?", {sid});
    });
    // A default-constructed Outcome reports the delete as done.
    return attachedMeanwhile ? refused : Outcome<>{};
}

} // namespace medvale::accounts
