/*
 * Checks that StockRecount rebuilds the stock of item A and of its batches B1 and B2 from the
 * opening stock and every purchase, purchase return, sale and sale return line. Each case starts
 * from emptied stock and batch tables and deliberately wrong counts. It writes its movement lines
 * through the fixture's helpers and runs recountAll twice. Both runs must give the same expected
 * rows, so a recount replaces the stored counts and never adds to them. A second test shows that
 * other items' lines and unknown codes leave everything alone.
 */
#include "pharmacy/StockRecount.h"
#include "PharmacyTest.h"
#include "core/Transaction.h"

namespace medvale::test {
namespace {

using pharmacy::StockRecount;
using Rows = std::vector<std::string>;

// A movement line of the item "A" in one of its batches.
struct Line {
    // Bought and ReturnedToSupplier are written as purchases and the other two as sales; the
    // return kinds pass the extra true flag to the same helper.
    enum Kind { Bought, Sold, ReturnedByPatient, ReturnedToSupplier } kind;
    // Only B1 and B2 are recounted by recountAll, so a line in any other batch would go unchecked.
    const char* batch;
    // Whole packs; the loose or bonus part is in extra.
    int qty;
    // Bonus packs of a purchase or its return, loose pieces of a sale or sale return.
    int extra;
};

// Movement lines always name the item "A", so the stock and batch helpers below read only that
// item unless told otherwise.
class StockRecountTest : public PharmacyTest {
protected:
    // Maps each line kind onto the purchase or sale helper; the trailing true marks the line as a
    // return.
    void write(const Line& line) {
        switch (line.kind) {
        case Line::Bought:
            addPurchase("A", line.batch, line.qty, line.extra);
            break;
        case Line::ReturnedToSupplier:
            addPurchase("A", line.batch, line.qty, line.extra, true);
            break;
        case Line::Sold:
            addSale("A", line.batch, line.qty, line.extra);
            break;
        case Line::ReturnedByPatient:
            addSale("A", line.batch, line.qty, line.extra, true);
            break;
        }
    }
    // Returns the first matching Stock row as its cells joined by " | ", or "none" when the item
    // has no row, so a missing row fails the comparison readably.
    std::string itemCount(const QString& code = "A") {
        const Rows found = rows("SELECT Qty, Units, Bonus FROM Stock WHERE Code = ?", {code});
        return found.empty() ? "none" : found.front();
    }
    // Same as itemCount but for one batch of item A in BatchExpiry, without the Bonus column.
    std::string batchCount(const QString& batch) {
        const Rows found = rows("SELECT Qty, Units FROM BatchExpiry WHERE Code = 'A' AND Batch = ?", {batch});
        return found.empty() ? "none" : found.front();
    }
    // Recounts the item first and then both batches, all in one StockRecount on the test's
    // session.
    void recountAll() {
        StockRecount recount(session());
        recount.RecountItem("A");
        for (const char* batch : {"B1", "B2"})
            recount.RecountBatch("A", batch);
    }
};

// Each case: the item's pieces per pack and its opening stock (the batch B1 opens with the same),
// the lines written, then the item's Qty | Units | Bonus and the two batches' Qty | Units.
TEST_P(StockRecountTest, CountsPiecesFromOpeningAndEveryMovementLine) {
    // pack is the pieces per pack; opQty and opUnits are the opening packs and loose pieces. item,
    // b1 and b2 are the expected rows in the same " | " form the helpers return.
    struct Case {
        const char* name;
        int pack, opQty, opUnits;
        std::vector<Line> lines;
        std::string item, b1, b2;
    };
    // Worked example, "the item is the sum of its batches" with 10 pieces a pack: B1 holds 10
    // opening + 40 bought − 4 sold = 46 pieces, shown as "4 | 6". B2 holds 60 + 10 bonus − 23 =
    // 47, shown as "4 | 7". The item holds 93, shown as "9 | 3". A shortfall of 12 pieces shows as
    // "-1 | -2", both parts negative.
    const Case cases[] = {
        {"a day at the counter",
         10,
         2,
         0,
         {{Line::Bought, "B1", 5, 0},
          {Line::Sold, "B1", 1, 5},
          {Line::ReturnedByPatient, "B1", 0, 5},
          {Line::ReturnedToSupplier, "B1", 1, 0}},
         "5 | 0 | 0",
         "5 | 0",
         "0 | 0"},
        {"bonus packs are stock", 10, 0, 0, {{Line::Bought, "B1", 10, 2}}, "12 | 0 | 0", "12 | 0", "0 | 0"},
        {"bonus returned with its packs",
         10,
         0,
         0,
         {{Line::Bought, "B1", 10, 2}, {Line::ReturnedToSupplier, "B1", 3, 1}},
         "8 | 0 | 0",
         "8 | 0",
         "0 | 0"},
        {"loose pieces make whole packs",
         12,
         1,
         7,
         {{Line::ReturnedByPatient, "B1", 0, 9}, {Line::Sold, "B1", 0, 1}},
         "2 | 3 | 0",
         "2 | 3",
         "0 | 0"},
        {"the item is the sum of its batches",
         10,
         1,
         0,
         {{Line::Bought, "B1", 4, 0},
          {Line::Bought, "B2", 6, 1},
          {Line::Sold, "B2", 2, 3},
          {Line::Sold, "B1", 0, 4}},
         "9 | 3 | 0",
         "4 | 6",
         "4 | 7"},
        {"sold beyond stock shows the shortfall in both",
         10,
         0,
         3,
         {{Line::Sold, "B1", 1, 5}},
         "-1 | -2 | 0",
         "-1 | -2",
         "0 | 0"},
        {"a pack of no pieces counts as one",
         0,
         2,
         0,
         {{Line::Sold, "B1", 1, 0}},
         "1 | 0 | 0",
         "1 | 0",
         "0 | 0"},
    };
    // Cases share one database, so each iteration resets stock and batches here and clears the
    // movement tables at its end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session().Execute("DELETE FROM BatchExpiry");
        session().Execute("DELETE FROM Stock");
        addItem("A", c.pack, c.opQty, c.opUnits);
        // Seeds counts that no case can produce, so a recount that added to the stored values
        // would fail; the expected Bonus of 0 shows that the recount also resets Bonus.
        session().Execute("UPDATE Stock SET Qty = 99, Units = 9, Bonus = 4");
        // Only B1 gets the opening stock; B2 starts empty and gains stock only from its own lines.
        addBatch("A", "B1", c.opQty, c.opUnits);
        addBatch("A", "B2");
        for (const Line& line : c.lines)
            write(line);

        recountAll();
        EXPECT_EQ(itemCount(), c.item);
        EXPECT_EQ(batchCount("B1"), c.b1);
        EXPECT_EQ(batchCount("B2"), c.b2);

        // Running the recount again on unchanged lines must give the same rows.
        recountAll();
        EXPECT_EQ(itemCount(), c.item) << "a second run changes nothing";
        EXPECT_EQ(batchCount("B1"), c.b1);
        EXPECT_EQ(batchCount("B2"), c.b2);

        // Empties these tables so the lines written for one case cannot count in the next.
        for (const char* table :
             {"Purchase", "PurchM", "PReturn", "PRetM", "Invoice", "InvM", "InvoiceR", "InvR"})
            session().Execute(QString("DELETE FROM %1").arg(table));
    }
}

// Lines of other items count for nothing; an unknown item or batch changes nothing and leaves the
// caller's transaction able to commit the rest of its save.
TEST_P(StockRecountTest, OtherItemsAndUnknownCodesChangeNothing) {
    // Item Z writes its lines into a batch also called B1, so a recount that ignored the item code
    // would change A's counts.
    addItem("A", 10, 1);
    addItem("Z", 10, 0);
    addBatch("A", "B1", 1);
    addPurchase("Z", "B1", 7, 0);
    addSale("Z", "B1", 0, 3);
    recountAll();
    // Snapshot of every batch row after a normal recount, to compare with after the recounts of
    // unknown codes.
    const Rows before = rows("SELECT Code, Batch, Qty, Units FROM BatchExpiry ORDER BY Code, Batch");
    EXPECT_EQ(itemCount(), "1 | 0 | 0");

    {
        // The recounts run inside a caller's open transaction together with an unrelated change;
        // the MinQty of 3 in the result proves the commit still went through.
        Transaction save(session());
        session().Execute("UPDATE Stock SET MinQty = 3 WHERE Code = 'A'");
        StockRecount recount(session());
        // Unknown item, unknown batch of a known item, and known batch under an unknown item.
        recount.RecountItem("NOPE");
        recount.RecountBatch("A", "NOPE");
        recount.RecountBatch("NOPE", "B1");
        save.commit();
    }
    EXPECT_EQ(rows("SELECT Code, Qty, Units, MinQty FROM Stock ORDER BY Code"),
              Rows({"A | 1 | 0 | 3", "Z | 0 | 0 | 0"}));
    EXPECT_EQ(rows("SELECT Code, Batch, Qty, Units FROM BatchExpiry ORDER BY Code, Batch"), before);
}

// Runs every test of this fixture on both database backends.
MEDVALE_ON_BOTH_BACKENDS(StockRecountTest);

} // namespace
} // namespace medvale::test
