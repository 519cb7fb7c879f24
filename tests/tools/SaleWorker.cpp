// One simulated pharmacy desk for the sale concurrency test: sells a pack of item A from batch B2 to
// patient 7, or five loose pieces once a pack is refused, until the batch cannot give five pieces, or
// COUNT invoices were saved.
#include "documents/SaleLines.h"
#include "pharmacy/SaleInvoice.h"
#include "support/WorkerProcess.h"

using namespace medvale;
using namespace documents::SaleColumn;

namespace {

bool Sell(pharmacy::SaleInvoice& sale, int packs, int units) {
    const auto yes = [](const QString&, const QString&) {
        return true;
    };
    sale.clear();
    if (!sale.choosePatient(7).done())
        throw DatabaseError(DatabaseError::Kind::Statement, "patient 7 is missing");
    std::optional<documents::Line> line = sale.startLine("A");
    if (!line)
        throw DatabaseError(DatabaseError::Kind::Statement, "item A is missing");
    line->set(Batch, "B2");
    line->set(STP, "150");
    line->set(Qty, QString::number(packs));
    line->set(Units, QString::number(units));
    if (!sale.commit(*line, yes).done())
        return false;
    const auto saved = sale.save(yes);
    if (!saved.done() && saved.notice.title != "Less Qty" && saved.notice.title != "Less Quantity")
        throw DatabaseError(DatabaseError::Kind::Statement, saved.notice.text);
    return saved.done();
}

} // namespace

int main(int argc, char* argv[]) {
    return test::RunWorker(argc, argv, [](Session& session, const QString&, int count) {
        session.values().currentUserId = 0;
        session.values().currentRights = RightsMatrix::all();
        pharmacy::SaleInvoice sale(session, pharmacy::SaleKind::Invoice);
        for (int i = 0; i < count; ++i)
            if (!Sell(sale, 1, 0) && !Sell(sale, 0, 5))
                return;
    });
}
