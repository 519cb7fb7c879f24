#pragma once

#include "core/Money.h"
#include "core/Outcome.h"

#include <QString>
#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::accounts {

struct SupplierRecord {
    qint64 sid = 0;
    QString name;
    QString address;
    QString contact;
    // What the clinic owes the supplier after its last ledger row.
    Money balance;
};

// A supplier as the particulars screen saves it.
struct SupplierEntry {
    qint64 sid = 0;
    QString name;
    QString address;
    QString contact;
};

// The suppliers and their ledger balances, for the supplier ledger and the pharmacy's purchases and
// returns.
class SupplierAccounts {
public:
    // The field of the particulars screen a refusal names.
    enum class Field { Code, Name, Address };

    explicit SupplierAccounts(Session& session);

    std::optional<SupplierRecord> find(qint64 sid);
    // The F1 search: suppliers whose name starts with `namePrefix` (every character taken literally),
    // in name order; the catch-all supplier 0 is never listed.
    std::vector<SupplierRecord> search(const QString& namePrefix);
    // The balance kept in the supplier's row; 0 for an unknown supplier.
    Money balance(qint64 sid);

    // Rewrites the running balance (Balance) of each of the supplier's ledger rows in the order of
    // date, entry and serial, and the supplier's own balance, then returns that balance. A return
    // (LOC 2) with a bill lowers it by its value on account (Ret); another row with a bill raises it
    // by the bill less what was paid in cash; any other row raises it by what was received from the
    // supplier less what was paid to it. Runs inside the caller's transaction when there is one.
    Money RecomputeSupplierBalance(qint64 sid);

    // Every supplier, the catch-all supplier 0 first, in code order.
    std::vector<SupplierRecord> all();
    // The code a new supplier is proposed: the highest code + 1.
    qint64 nextCode();
    // Saves a supplier (the medicine section's Save right). A supplier `loaded` for editing asks
    // before its stored row is replaced, and keeps its balance; a new one never overwrites another:
    // when its code was taken meanwhile it gets the next free code. Done with the code used.
    Outcome<Field, qint64> save(const SupplierEntry& entry, bool loaded, const Ask& ask);
    // Deletes a supplier (the Delete right), refused while it has ledger rows, purchases or purchase
    // returns.
    Outcome<> remove(qint64 sid, const Ask& ask);

private:
    bool hasRecords(qint64 sid);

    Session& session_;
};

} // namespace medvale::accounts
