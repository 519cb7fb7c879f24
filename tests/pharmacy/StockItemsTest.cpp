/*
 * Tests StockItems, the item master logic, directly against a session with no screen: saving new
 * and stored items, refusal notices naming the field to focus, loading, and proposing the next
 * code. The fixture seeds two companies; entry() builds a valid entry that each case alters, and
 * item() reads back the stored Stock row. ScriptedAsk supplies the answers to confirmation prompts
 * and records what was asked.
 */
#include "pharmacy/StockItems.h"
#include "PharmacyTest.h"
#include "core/Settings.h"

namespace medvale::test {
namespace {

using pharmacy::ItemEntry;
using pharmacy::StockItems;
using Rows = std::vector<std::string>;

class StockItemsTest : public PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session().Execute("INSERT INTO Company (ID, Name) VALUES (?, ?), (?, ?)", {1, "Acme", 2, "Birch"});
    }
    // Default prices are consistent with each other: retail 100 less a company discount of 15
    // percent gives trade price 85, and 85 less an extra 10 percent gives cost 76.5.
    static ItemEntry entry(const QString& code, const QString& name, std::optional<qint64> company = 1) {
        ItemEntry item;
        item.company = company;
        item.code = code;
        item.name = name;
        item.retail = "100";
        item.companyDiscount = "15";
        item.tradePrice = "85.000";
        item.extraDiscount = "10";
        item.cost = "76.500";
        return item;
    }
    Rows item(const QString& code) {
        // Prices are multiplied by 100 and cast to integers so the row compares exactly, for
        // example 76.5 becomes 7650.
        return rows("SELECT Name, Packing, Pack, CAST(Retail * 100 AS INTEGER), CAST(TP * 100 AS INTEGER),"
                    " CAST(Cost * 100 AS INTEGER), CMP, CmpSNO, OpQty, OpUnits, Qty, Units, MinQty, Bonus"
                    " FROM Stock WHERE Code = ?",
                    {code});
    }
};

// A new item with Pieces blank stores one piece per pack, "1x1" and no stock, and its recount runs
// within the save.
TEST_P(StockItemsTest, ANewItemStartsWithDefaultsZeroStockAndItsCompanySerial) {
    StockItems items(session());
    ScriptedAsk none;
    items.clear();
    // The code is typed with surrounding blanks and is stored trimmed as P100.
    const auto saved = items.save(entry(" P100 ", "Paracetamol O'Neil"), none.ask());
    ASSERT_TRUE(saved.done());
    EXPECT_EQ(item("P100"),
              Rows({"Paracetamol O'Neil | 1x1 | 1 | 10000 | 8500 | 7650 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0"}));
    // Company 1 now holds one item, so its next serial is 2; company 2 holds none and starts at 1.
    EXPECT_EQ(items.companySerial(1), 2);
    EXPECT_EQ(items.companySerial(2), 1);

    items.clear();
    ItemEntry second = entry("P101", "Second");
    // Pieces of 0 is also stored as one piece per pack, while the typed packing text is kept as
    // given.
    second.pieces = "0";
    second.packing = "10x10";
    ASSERT_TRUE(items.save(second, none.ask()).done());
    EXPECT_EQ(item("P101"),
              Rows({"Second | 10x10 | 1 | 10000 | 8500 | 7650 | 1 | 2 | 0 | 0 | 0 | 0 | 0 | 0"}));
}

TEST_P(StockItemsTest, RefusalsNameTheFieldAndWriteNothing) {
    StockItems items(session());
    ScriptedAsk none;
    const auto with = [](ItemEntry item, auto change) {
        change(item);
        return item;
    };
    const struct {
        ItemEntry item;
        StockItems::Field field;
        const char* text;
    } cases[] = {
        {entry("A", "Name", std::nullopt), StockItems::Field::Company, "Enter company please"},
        {entry(" ", "Name"), StockItems::Field::Code, "Enter Item Code please"},
        {entry("A 1", "Name"), StockItems::Field::Code, "An item code holds no blanks."},
        {entry("A", ""), StockItems::Field::Name, "Enter Item Name please"},
        {with(entry("A", "Name"), [](ItemEntry& e) { e.tradePrice = ""; }), StockItems::Field::TradePrice,
         "Enter Trade Price please"},
        {with(entry("A", "Name"), [](ItemEntry& e) { e.cost = " "; }), StockItems::Field::Cost,
         "Enter Cost Price please"},
        {with(entry("A", "Name"), [](ItemEntry& e) { e.retail = "1e9"; }), StockItems::Field::Retail,
         "Retail is not a number."},
        {with(entry("A", "Name"), [](ItemEntry& e) { e.pieces = "2.5"; }), StockItems::Field::Pieces,
         "Pieces in One Pack must be a whole number of pieces."},
    };
    // The same StockItems object is reused for every case, so no refusal leaves state that changes
    // the next one.
    for (const auto& c : cases) {
        const auto refused = items.save(c.item, none.ask());
        EXPECT_EQ(refused.notice.text, c.text);
        EXPECT_EQ(refused.focus, c.field) << c.text;
    }
    EXPECT_EQ(rows("SELECT count(*) FROM Stock"), Rows({"0"}));
}

// Saving over a stored item that was not loaded asks first; an edit keeps the serial within the
// company; the pieces per pack stay once the item was sold in loose pieces.
TEST_P(StockItemsTest, StoredItemsAreReplacedOnlyWhenLoadedOrConfirmed) {
    StockItems items(session());
    ScriptedAsk none;
    ASSERT_TRUE(items.save(entry("P1", "First"), none.ask()).done());
    ASSERT_TRUE(items.save(entry("P2", "Second"), none.ask()).done());

    items.clear();
    ScriptedAsk no({false});
    // The code exists but was not loaded, so saving asks first; declining keeps the stored name.
    EXPECT_EQ(items.save(entry("P1", "Overwritten"), no.ask()).result, OutcomeResult::Declined);
    EXPECT_EQ(no.asked,
              QStringList({"Item Exists: Item Code P1 exists with the name FIRST. Do you want to replace?"}));
    EXPECT_EQ(item("P1").front().substr(0, 6), "First ");

    const auto loaded = items.load("P1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->entry.tradePrice, "85.000");
    EXPECT_EQ(loaded->companyText, "1    Acme");
    EXPECT_FALSE(loaded->packLocked);
    ItemEntry edited = loaded->entry;
    edited.name = "First Edited";
    edited.company = 2;
    edited.pieces = "12";
    ASSERT_TRUE(items.save(edited, none.ask()).done());
    // Moving the item to company 2 gives it that company's first serial, 1.
    EXPECT_EQ(rows("SELECT Name, CMP, CmpSNO, Pack FROM Stock WHERE Code = 'P1'"),
              Rows({"First Edited | 2 | 1 | 12"}));

    addSale("P1", "B", 0, 3);
    const auto locked = items.load("P1");
    EXPECT_TRUE(locked->packLocked);
    edited.pieces = "10";
    // After the loose-piece sale the pieces per pack may no longer change, and the refusal points
    // at the Pieces field; saving the unchanged 12 still works.
    EXPECT_EQ(items.save(edited, none.ask()).focus, StockItems::Field::Pieces);
    edited.pieces = "12";
    EXPECT_TRUE(items.save(edited, none.ask()).done());

    session().Execute("UPDATE Stock SET CMP = 9 WHERE Code = 'P2'");
    // A company number with no Company row is shown as 0 and General Items.
    EXPECT_EQ(items.load("P2")->companyText, "0    General Items");
    EXPECT_FALSE(items.load("NOPE"));
}

// The proposed code follows the last item's number unless codes are typed as numeric serials.
TEST_P(StockItemsTest, ClearProposesTheNextCodeUnlessCodesAreNumericSerials) {
    StockItems items(session());
    ScriptedAsk none;
    EXPECT_EQ(items.clear().code, "1");
    ASSERT_TRUE(items.save(entry("41A", "Item"), none.ask()).done());
    const auto proposal = items.clear();
    EXPECT_EQ(proposal.lastCode, "41A");
    // The proposal takes the number at the start of the last code, 41, and adds one.
    EXPECT_EQ(proposal.code, "42");
    EXPECT_EQ(proposal.sno, 2);

    ASSERT_TRUE(items.setNumericSerial(true).done());
    EXPECT_EQ(Settings(session()).read(cells::ItemCodeAsNumericSerial).toInt(), 1);
    // With numeric serials on, no code is proposed.
    EXPECT_EQ(items.clear().code, "");
    // An empty rights matrix removes the rights needed to change the setting or to save items, so
    // both are refused and the setting stays on.
    session().values().currentRights = RightsMatrix();
    EXPECT_TRUE(items.setNumericSerial(false).refused());
    EXPECT_TRUE(items.numericSerial());
    EXPECT_TRUE(items.save(entry("X", "Item"), none.ask()).refused());
}

MEDVALE_ON_BOTH_BACKENDS(StockItemsTest);

} // namespace
} // namespace medvale::test
