#pragma once

#include "documents/LineLayout.h"

namespace medvale::documents {

// The columns of the sale and sale-return line grid; Pack (pieces per pack) is a hidden column kept
// with the line, because its net and profit depend on it.
namespace SaleColumn {
enum : int { Serial, Code, Name, Batch, STP, Qty, Units, STax, Disc, Net, Cost, Profit, TP, Pack };
}

// The lines of a sale invoice, autosaved in TempInv. With pieces = Qty x Pack + Units:
// net = (STP x (1 - Disc/100) + S.Tax) x pieces / Pack (sales tax is per pack), and
// profit = (STP x (1 - Disc/100) - Cost) x pieces / Pack. A line needs a batch no other line of the
// item has, a quantity, fewer loose pieces than a pack holds, and a Yes when it makes no profit.
LineLayout SaleLineLayout();
// The same lines on a sale return, autosaved in TempInvR.
LineLayout SaleReturnLineLayout();

} // namespace medvale::documents
