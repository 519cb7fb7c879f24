/*
 * Defines the sale and sale-return line grid: its columns, the arithmetic that fills Pack, Net and
 * Profit, the checks before a commit and the moves between entry boxes. The two variants differ
 * only in the autosave table and the question asked before a code is removed. Check reads Pack and
 * Profit as Compute left them, so Compute must run first. The column list must keep SaleColumn's
 * order and length.
 */
#include "documents/SaleLines.h"

#include "documents/DocumentLines.h"
#include "documents/LineArithmetic.h"

namespace medvale::documents {

namespace {

using namespace SaleColumn;

const Money WholePercent = Money::fromWhole(100);

std::vector<LineColumn> Columns() {
    const auto number = [](const QString& header, int width, CellKind kind, const QString& saved,
                           const QString& field, bool locked = false) {
        return LineColumn{.header = header,
                          .widthTwips = width,
                          .kind = kind,
                          .autosaveColumn = saved,
                          .entryField = field,
                          .locked = locked,
                          .alignment = CellAlignment::Right};
    };
    return {
        number("S.No", 570, CellKind::Whole, "SNO", "txtSno", true),
        {.header = "Code", .widthTwips = 1200, .autosaveColumn = "Code", .entryField = "txtCode"},
        {.header = "Item Name",
         .widthTwips = 4440,
         .autosaveColumn = "Name",
         .entryField = "txtName",
         .locked = true},
        {.header = "Batch",
         .widthTwips = 1110,
         .autosaveColumn = "Batch",
         .entryField = "txtBatch",
         .alignment = CellAlignment::Centre,
         .capitals = true},
        number("Retail", 1200, CellKind::Amount, "STP", "txtSTP"),
        number("Pack Qty", 1200, CellKind::Whole, "Qty", "txtQty"),
        number("Unit Qty", 1100, CellKind::Whole, "Units", "txtUnits"),
        number("S.Tax", 1000, CellKind::Amount, "Stax", "txtSTax", true),
        number("Disc", 1000, CellKind::Amount, "Disc", "txtDisc"),
        {.header = "Net Amount",
         .widthTwips = 1600,
         .kind = CellKind::Amount,
         .autosaveColumn = "Net",
         .entryField = "txtNet",
         .locked = true,
         .alignment = CellAlignment::Right,
         .narrowWidthTwips = 1500},
        number("Cost", 0, CellKind::Amount, "Cost", ""),
        number("Profit", 0, CellKind::Amount, "Profit", ""),
        number("TP", 0, CellKind::Amount, "TP", ""),
        number("Pack", 0, CellKind::Whole, "Pack", ""),
    };
}

// A blank or zero pack counts as 1, which keeps the piece count and the division by pack defined.
qint64 PiecesPerPack(const Line& line) {
    return std::max<qint64>(1, line.whole(Pack));
}

void Compute(Line& line) {
    const qint64 pack = PiecesPerPack(line);
    // Writing the pack back stores the 1 that was used, and Check's loose-units message quotes
    // that value.
    line.set(Pack, QString::number(pack));
    // Worked example: Pack 10, Qty 2 and Units 3 give 23 pieces.
    const qint64 pieces = line.whole(Qty) * pack + line.whole(Units);
    const __int128 saleAfterDiscount =
        static_cast<__int128>(line.amount(STP).cents()) * KeptTenThousandths(line.amount(Disc));
    // With STP 50.00 and no discount or tax, 5000 x 10000 = 50,000,000. Multiplying by 23 and
    // dividing by 10 x 10000 gives 11500 cents, a Net of 115.00, so the per-pack price is spread
    // over single pieces.
    line.set(Net,
             CentsQuotient((saleAfterDiscount + line.amount(STax).cents() * 10000) * pieces, 10000 * pack)
                 .toString());
    // With Cost 40.00, the same line makes (50,000,000 - 40,000,000) x 23 / 100000 = 2300 cents, a
    // profit of 23.00. Tax plays no part in profit.
    line.set(Profit,
             CentsQuotient((saleAfterDiscount - line.amount(Cost).cents() * 10000) * pieces, 10000 * pack)
                 .toString());
}

LineOutcome Check(const Line& line, const DocumentLines& lines, const Ask& ask) {
    if (line.text(Code).isEmpty())
        return LineOutcome::Stop("Code", "Enter Item Code Please", Code);
    if (line.text(Batch).isEmpty())
        return LineOutcome::Stop("Batch", "Enter Item Batch Please.", Batch);
    if (lines.duplicates(line, {Code, Batch}))
        return LineOutcome::Stop("Double", "This Item with this batch is already entered.", Batch);
    // Either packs or loose units are enough for a line.
    if (line.whole(Qty) == 0 && line.whole(Units) == 0)
        return LineOutcome::Stop("Quantity", "Enter Quantity please.", Qty);
    // With Pack 10, Units may run from 1 to 9; 10 or more is refused.
    if (line.whole(Units) > 0 && line.whole(Units) >= PiecesPerPack(line))
        return LineOutcome::Stop("Units??", "Loose units should be less than packing of " + line.text(Pack),
                                 Units);
    if (line.amount(Disc) > WholePercent)
        return LineOutcome::Stop("Disc", "A discount cannot be more than 100 %.", Disc);
    // A zero or negative profit is not refused outright. When the user answers No, the result is
    // Declined rather than Stop, so no box is named.
    if (line.amount(Profit) <= Money() &&
        !ask("Loss", "There is loss of Rs: " + line.text(Profit) + ". Do you want to continue?"))
        return LineOutcome::Declined();
    return LineOutcome::Done();
}

LineLayout Layout(const QString& autosaveTable, const QString& removeCodeQuestion) {
    return {.autosaveTable = autosaveTable,
            .columns = Columns(),
            .headerColumns = {"PID"},
            .firstRows = 16,
            .codeColumn = Code,
            .removeCodeQuestion = removeCodeQuestion,
            .compute = Compute,
            .check = Check,
            .enterMoves = {{Code, Qty}, {Qty, Units}, {Units, Disc}, {Batch, STP}, {STP, Qty}, {STax, Disc}},
            .commitColumn = Disc,
            .leftMoves = {{Code, Serial}, {Batch, Code}, {Qty, Code}},
            .correctionFocus = STP};
}

} // namespace

LineLayout SaleLineLayout() {
    return Layout("TempInv", "Do you want to delete this item from the invoice?");
}

LineLayout SaleReturnLineLayout() {
    return Layout("TempInvR", "Do you want to delete this item from the InvoiceR?");
}

} // namespace medvale::documents
