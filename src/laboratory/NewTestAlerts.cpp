/*
 * Reads and prunes the TestAlert table through the session. count and list both take only rows
 * with Sav = 1, so they agree on which alerts wait, and purgeOld deletes inside RunSave.
 */
#include "laboratory/NewTestAlerts.h"

#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"

namespace medvale::laboratory {

NewTestAlerts::NewTestAlerts(Session& session)
    : session_(session) {}

int NewTestAlerts::count() {
    return CountRecords(session_, "TestAlert", "Sav = 1");
}

std::vector<NewTestAlert> NewTestAlerts::list() {
    Rows rows = session_.Run(
        "SELECT InvNo, PRNO, Code, TestName FROM TestAlert WHERE Sav = 1 ORDER BY InvNo DESC, SNO");
    std::vector<NewTestAlert> alerts;
    while (rows.next())
        alerts.push_back({rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString(),
                          rows.value(3).toString()});
    return alerts;
}

void NewTestAlerts::purgeOld() {
    // The cutoff is bound as a date. With KeptDays 30, alerts of an invoice dated 31 days ago are
    // deleted, while one dated exactly 30 days ago stays.
    const QDate oldest = session_.clock().today().addDays(-KeptDays);
    RunSave(session_, [&] {
        session_.Run("DELETE FROM TestAlert WHERE InvNo IN (SELECT InvNo FROM Lab WHERE Dat < ?)", {oldest});
    });
}

} // namespace medvale::laboratory
