/*
 * Defines the purchase and purchase-return line grid: its columns, the arithmetic that fills Net
 * and Cost, the checks before a commit and the Enter and Left moves between entry boxes. Layout
 * builds both variants from the same parts. PurchaseReturnLineLayout then changes one move and
 * drops Cost from autosave. Cells are indexed by the PurchaseColumn enum, so the list in Columns
 * must keep exactly that enum's order and length.
 */
#include "documents/PurchaseLines.h"

#include "documents/DocumentLines.h"
#include "documents/LineArithmetic.h"

namespace medvale::documents {

namespace {

using namespace PurchaseColumn;

const Money WholePercent = Money::fromWhole(100);

std::vector<LineColumn> Columns() {
    // Amount columns are right-aligned and can be typed into unless locked is passed.
    const auto amount = [](const QString& header, int width, const QString& saved, const QString& field,
                           bool locked = false) {
        return LineColumn{.header = header,
                          .widthTwips = width,
                          .kind = CellKind::Amount,
                          .autosaveColumn = saved,
                          .entryField = field,
                          .locked = locked,
                          .alignment = CellAlignment::Right};
    };
    // Of the whole-number columns, only the serial, whose box is txtSno, is locked.
    const auto whole = [](const QString& header, int width, const QString& saved, const QString& field) {
        return LineColumn{.header = header,
                          .widthTwips = width,
                          .kind = CellKind::Whole,
                          .autosaveColumn = saved,
                          .entryField = field,
                          .locked = field == "txtSno",
                          .alignment = CellAlignment::Right};
    };
    // Width 0 hides a column. The unnamed one fills the STP slot, and the last four travel with
    // the line without being shown; of those, only Cost is autosaved.
    return {
        whole("S.No", 570, "SNO", "txtSno"),
        {.header = "Code", .widthTwips = 840, .autosaveColumn = "Code", .entryField = "txtCode"},
        {.header = "Item Name",
         .widthTwips = 3840,
         .autosaveColumn = "name",
         .entryField = "txtName",
         .locked = true},
        {.header = "Batch",
         .widthTwips = 990,
         .autosaveColumn = "Batch",
         .entryField = "txtBatch",
         .alignment = CellAlignment::Centre,
         .dropBlanks = true},
        {.header = "ExpDate",
         .widthTwips = 1110,
         .kind = CellKind::MonthYear,
         .autosaveColumn = "ExpDate",
         .entryField = "txtExpDate",
         .alignment = CellAlignment::Centre},
        amount("Retail", 945, "Retail", "txtRetail"),
        amount("CDisc", 660, "Cdisc", "txtCDisc"),
        amount("TP", 1070, "TP", "txtTP"),
        whole("Qty", 960, "Qty", "txtQty"),
        whole("Bonus", 825, "Bon", "txtBonus"),
        amount("S.Tax", 690, "Stax", "txtSTax", true),
        amount("Disc", 675, "Disc", "txtDisc"),
        amount("", 0, "", ""),
        {.header = "Net Amount",
         .widthTwips = 1725,
         .kind = CellKind::Amount,
         .autosaveColumn = "Net",
         .entryField = "txtNet",
         .locked = true,
         .alignment = CellAlignment::Right,
         .narrowWidthTwips = 1500},
        whole("PQty", 0, "", ""),
        amount("PCost", 0, "", ""),
        whole("CRD", 0, "", ""),
        amount("Cost", 0, "Cost", ""),
    };
}

void Compute(Line& line) {
    // Worked example: with TP 100.00, Disc 10, S.Tax 5.00 and Qty 2, the kept share is 9000
    // ten-thousandths. That gives 10000 x 9000 = 90,000,000; adding 500 x 10000 for the tax and
    // multiplying by 2 gives 190,000,000, and dividing by 10000 gives 19000 cents, a Net of
    // 190.00.
    const qint64 kept = KeptTenThousandths(line.amount(Disc));
    const qint64 qty = line.whole(Qty);
    // The 128-bit product keeps cents x 10000 x Qty exact: 999999999 x 10000 x 999999 is about
    // 10^19, beyond qint64's 9.2 x 10^18.
    const __int128 tradeAfterDiscount = static_cast<__int128>(line.amount(TP).cents()) * kept;
    line.set(Net,
             CentsQuotient((tradeAfterDiscount + line.amount(STax).cents() * 10000) * qty, 10000).toString());
    // Cost spreads the discounted price over paid and bonus packs and leaves tax out. With the
    // numbers above and Bonus 1, 90,000,000 x 2 / 30000 = 6000 cents, a unit cost of 60.00.
    line.set(Cost, CentsQuotient(tradeAfterDiscount * qty, 10000 * (qty + line.whole(Bonus))).toString());
}

LineOutcome Check(const Line& line, const DocumentLines& lines, const Ask&) {
    // The checks run in this order, and the first failure names the box that takes the focus.
    if (line.text(Code).isEmpty())
        return LineOutcome::Stop("Code", "Enter Item Code Please", Code);
    // When both are blank, the focus goes to Batch.
    if (line.text(Batch).isEmpty() || line.text(ExpDate).isEmpty())
        return LineOutcome::Stop("Batch", "Enter  Batch and Expiry Please.",
                                 line.text(Batch).isEmpty() ? Batch : ExpDate);
    if (lines.duplicates(line, {Code, Batch}))
        return LineOutcome::Stop("Double", "This Item is already entered.", Batch);
    // Bonus packs alone do not make a line.
    if (line.whole(Qty) == 0)
        return LineOutcome::Stop("Quantity", "Enter Quantity Please", Qty);
    // Exactly 100 is accepted for either discount; only figures above it are refused.
    for (int percent : {CDisc, Disc})
        if (line.amount(percent) > WholePercent)
            return LineOutcome::Stop(lines.layout().columns[percent].header,
                                     "A discount cannot be more than 100 %.", percent);
    return LineOutcome::Done();
}

LineLayout Layout(const QString& autosaveTable, QStringList headerColumns) {
    // Enter walks Code, Batch, ExpDate, Retail, CDisc, TP, Qty, Bonus and then Disc, where it
    // commits. No Enter move leads to Name, S.Tax or Net.
    return {.autosaveTable = autosaveTable,
            .columns = Columns(),
            .headerColumns = std::move(headerColumns),
            .firstRows = 15,
            .codeColumn = Code,
            .compute = Compute,
            .check = Check,
            .enterMoves = {{Code, Batch},
                           {Batch, ExpDate},
                           {ExpDate, Retail},
                           {Retail, CDisc},
                           {CDisc, TP},
                           {TP, Qty},
                           {Qty, Bonus},
                           {Bonus, Disc}},
            .commitColumn = Disc,
            .leftMoves = {{Code, Serial}, {Batch, Code}, {ExpDate, Batch}, {Retail, ExpDate}, {Qty, TP}},
            .correctionFocus = Retail};
}

} // namespace

LineLayout PurchaseLineLayout() {
    return Layout("TempPurch", {"SID"});
}

LineLayout PurchaseReturnLineLayout() {
    LineLayout layout = Layout("TempPR", {"SID", "CRD"});
    // On a return, Enter in Batch passes over ExpDate.
    layout.enterMoves[Batch] = Retail;
    // A return's lines carry no cost.
    layout.columns[Cost].autosaveColumn.clear();
    return layout;
}

Money PurchaseTradePrice(Money retail, Money companyDiscount) {
    return LessPercent(retail, companyDiscount);
}

} // namespace medvale::documents
