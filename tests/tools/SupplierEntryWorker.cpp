// One simulated accounts desk for the supplier ledger concurrency test: saves COUNT new ledger
// entries, each paying 10 to supplier 1 and receiving 1 from supplier 2, answering Yes to the save
// question.
#include "accounts/SupplierLedgerEntry.h"
#include "support/WorkerProcess.h"

using namespace medvale;
using Field = accounts::SupplierLedgerEntry::Field;

namespace {

template <typename Value> void Check(const Outcome<Field, Value>& outcome) {
    if (!outcome.done())
        throw DatabaseError(DatabaseError::Kind::Statement, outcome.notice.text);
}

} // namespace

int main(int argc, char* argv[]) {
    return test::RunWorker(argc, argv, [](Session& session, const QString&, int count) {
        session.values().currentUserId = 0;
        session.values().currentRights = RightsMatrix::all();
        accounts::SupplierLedgerEntry entry(session);
        for (int i = 1; i <= count; ++i) {
            entry.clear();
            entry.typeSupplier(0, "1");
            Check(entry.setAmount(0, Field::Paid, "10"));
            Check(entry.completeLine(0));
            entry.typeSupplier(1, "2");
            Check(entry.setAmount(1, Field::Received, "1"));
            Check(entry.completeLine(1));
            Check(entry.save([](const QString&, const QString&) { return true; }));
        }
    });
}
