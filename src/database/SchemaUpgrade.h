#pragma once

#include "core/Session.h"

namespace medvale::schema {

// What an upgrade could not do. A failed step is rolled back whole and tried again at the next
// upgrade; the login goes on.
struct UpgradeOutcome {
    QStringList failures;
    bool complete() const { return failures.isEmpty(); }
};

// Brings the database up to date at every login and on "Database Update". An older database first
// gets the steps its version mark calls for (1: A, B, C; 2 or above 20: C; 3, none or unreadable:
// none), stopping at a step that fails so the mark never passes a step not done. Then, every time:
// the repairs of step E, the missing views when `serverMode` (step F; views are never dropped here),
// packs of 0 pieces become 1, and the pending numbered migrations. Cheap when nothing is to do, and
// then it writes nothing.
// A lost connection is thrown as DatabaseError; other failures are collected in the outcome.
UpgradeOutcome UpgradeSchema(Session& session, bool serverMode);

// Makes sure the sale view StockSale2 exists and the obsolete view StockSale does not; the sale
// reports call it before reading the view.
void RebuildSaleView(Session& session);

} // namespace medvale::schema
