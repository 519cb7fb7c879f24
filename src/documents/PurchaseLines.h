#pragma once

#include "documents/LineLayout.h"

namespace medvale::documents {

// The columns of the purchase and purchase-return line grid.
namespace PurchaseColumn {
enum : int {
    Serial,
    Code,
    Name,
    Batch,
    ExpDate,
    Retail,
    CDisc,
    TP,
    Qty,
    Bonus,
    STax,
    Disc,
    STP,
    Net,
    PQty,
    PCost,
    Card,
    Cost
};
}

// The lines of a purchase card, autosaved in TempPurch: net = ((1 - Disc/100) x TP + S.Tax) x Qty;
// the unit cost TP x (1 - Disc/100) x Qty / (Qty + Bonus), so bonus packs lower the cost but are not
// charged. A line needs a batch and an expiry, a quantity, and a code and batch no other line has.
LineLayout PurchaseLineLayout();
// The same lines on a purchase return, autosaved in TempPR; Enter in Batch goes to Retail.
LineLayout PurchaseReturnLineLayout();

// The trade price Enter in CDisc proposes: Retail less CDisc %.
Money PurchaseTradePrice(Money retail, Money companyDiscount);

} // namespace medvale::documents
