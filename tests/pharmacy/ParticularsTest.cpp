/*
 * Tests the company and supplier particulars services against the database: saving with defaults,
 * replacing after a confirmation, refusals and rights, literal name search, guarded deletes, and
 * copying companies into suppliers. Each test builds rows with raw SQL or the fixture helpers. It
 * then calls the service with a ScriptedAsk that answers confirmation questions from a fixed list
 * (none, no or yes) and records each question asked. Finally it reads the tables back as text rows
 * joined by " | ". The fixture runs on both database backends.
 */
#include "PharmacyTest.h"
#include "accounts/SupplierAccounts.h"
#include "core/Settings.h"
#include "pharmacy/CompanyCatalogue.h"

namespace medvale::test {
namespace {

using accounts::SupplierAccounts;
using accounts::SupplierEntry;
using pharmacy::CompanyCatalogue;
using pharmacy::CompanyRecord;
using Rows = std::vector<std::string>;

class ParticularsTest : public PharmacyTest {
protected:
    // Rows come back as code, name, short name, address and contact, in code order; the expected
    // strings show what the service stores for each field.
    Rows companies() { return rows("SELECT ID, Name, SHTName, Address, Contact FROM Company ORDER BY ID"); }
    Rows suppliers() {
        return rows(
            "SELECT SID, Name, Address, Contact, CAST(Balance AS INTEGER) FROM Supplier ORDER BY SID");
    }
    // Writes a company straight into the table with address "Addr <name>" and contact "555"; the
    // copy test later expects these values carried into the supplier rows.
    void addCompany(qint64 id, const QString& name) {
        session().Execute("INSERT INTO Company (ID, Name, Address, Contact) VALUES (?, ?, ?, ?)",
                          {id, name, "Addr " + name, "555"});
    }
};

TEST_P(ParticularsTest, ACompanyIsSavedWithItsDefaultsAndReplacedOnlyWhenLoadedAndConfirmed) {
    CompanyCatalogue catalogue(session());
    ScriptedAsk none;
    // An empty table gives code 1 as the next code.
    EXPECT_EQ(catalogue.nextCode(), 1);
    // The false flag marks a new company. The expected row shows the name trimmed, the short name
    // cut to its first three letters, and the empty address and contact stored as one blank and
    // "00".
    const auto saved = catalogue.save(
        {
            1,
            "  O'Reilly Pharma ",
            "ORPX",
            "",
            "",
        },
        false, none.ask());
    ASSERT_TRUE(saved.done());
    EXPECT_EQ(saved.value, 1);
    EXPECT_EQ(companies(), Rows({"1 | O'Reilly Pharma | ORP |   | 00"}));
    EXPECT_EQ(catalogue.nextCode(), 2);

    // Another desk drew the same code: the second company takes the next free one.
    ASSERT_TRUE(catalogue.save({1, "Birch Labs", "", "2 Elm", "777"}, false, none.ask()).done());
    EXPECT_EQ(companies(), Rows({"1 | O'Reilly Pharma | ORP |   | 00", "2 | Birch Labs |  | 2 Elm | 777"}));

    // Replacing means loading the stored company and saving again with the flag true. The question
    // quotes the stored name in upper case, and a "no" answer ends in Declined with nothing
    // changed.
    ScriptedAsk no({false});
    const CompanyRecord edited = catalogue.load(1).value;
    EXPECT_EQ(edited.name, "O'Reilly Pharma");
    EXPECT_EQ(catalogue.save({1, "Renamed", "", "", ""}, true, no.ask()).result, OutcomeResult::Declined);
    EXPECT_EQ(no.asked, QStringList({"Company Exists: Company exists with the name O'REILLY PHARMA  . Do you "
                                     "want to replace?"}));
    ScriptedAsk yes({true});
    // A "yes" overwrites every field of code 1 and leaves Birch Labs as it was.
    ASSERT_TRUE(catalogue.save({1, "Renamed", "RN", "9 Hill", "1"}, true, yes.ask()).done());
    EXPECT_EQ(companies(), Rows({"1 | Renamed | RN | 9 Hill | 1", "2 | Birch Labs |  | 2 Elm | 777"}));
}

TEST_P(ParticularsTest, RefusalsAndRightsOfTheCompanyTab) {
    CompanyCatalogue catalogue(session());
    ScriptedAsk none;
    // Each case pairs an invalid record with the notice it must produce: a negative code or a name
    // of blanks only, with the title naming the field at fault.
    const struct {
        CompanyRecord company;
        const char* title;
        const char* text;
    } cases[] = {
        {{-1, "Name", "", "", ""}, "Code", "Company Code is invalid"},
        {{3, "  ", "", "", ""}, "Name", "Company name is invalid"},
    };
    for (const auto& c : cases) {
        const auto refused = catalogue.save(c.company, false, none.ask());
        EXPECT_TRUE(refused.refused());
        EXPECT_EQ(refused.notice.title, c.title);
        EXPECT_EQ(refused.notice.text, c.text);
    }
    // No refused save may leave a row behind.
    EXPECT_EQ(companies(), Rows());

    // Starting from an empty matrix and granting only S(7, Flag::RRPt) leaves the tab with print
    // alone; save, load and remove are all refused.
    session().values().currentRights = RightsMatrix();
    session().values().currentRights.set(S(7, Flag::RRPt), true);
    const pharmacy::ParticularsControls controls = catalogue.controls();
    EXPECT_FALSE(controls.save || controls.edit || controls.remove);
    EXPECT_TRUE(controls.print);
    EXPECT_EQ(catalogue.save({1, "Name", "", "", ""}, false, none.ask()).notice.text,
              "Permission not granted.");
    EXPECT_TRUE(catalogue.load(1).refused());
    EXPECT_TRUE(catalogue.remove(1, none.ask()).refused());
    EXPECT_EQ(companies(), Rows());
}

// The list matches its text literally at the start of the name.
TEST_P(ParticularsTest, CompanyListMatchesTheStartOfTheNameLiterally) {
    addCompany(1, "Zeta");
    addCompany(2, "50% Labs");
    addCompany(3, "500 Labs");
    addCompany(4, "Alpha");
    CompanyCatalogue catalogue(session());
    // Collects the ids in the order that list returns them.
    const auto ids = [&](const QString& text, CompanyCatalogue::Order order) {
        std::vector<qint64> found;
        for (const CompanyRecord& company : catalogue.list(text, order))
            found.push_back(company.id);
        return found;
    };
    // By name the order is "50% Labs", "500 Labs", "Alpha", "Zeta", that is 2, 3, 4, 1; by serial
    // it is plain code order.
    EXPECT_EQ(ids("", CompanyCatalogue::Order::Name), std::vector<qint64>({2, 3, 4, 1}));
    EXPECT_EQ(ids("", CompanyCatalogue::Order::Serial), std::vector<qint64>({1, 2, 3, 4}));
    // "50%" matches only "50% Labs", so % is taken as a character. Lower-case "a" finds "Alpha"
    // but not names that hold an a further in, so case is ignored and only the start counts.
    EXPECT_EQ(ids("50%", CompanyCatalogue::Order::Name), std::vector<qint64>({2}));
    EXPECT_EQ(ids("a", CompanyCatalogue::Order::Name), std::vector<qint64>({4}));
}

// A company with items keeps them, even when none was ever bought or sold.
TEST_P(ParticularsTest, ACompanyWithItemsIsNotDeleted) {
    addCompany(1, "Busy");
    addCompany(2, "Idle");
    // Item P1 belongs to company 1, with no purchase or sale written for it.
    addItem("P1", 10, 0, 0, 1);
    CompanyCatalogue catalogue(session());
    ScriptedAsk none;
    const auto refused = catalogue.remove(1, none.ask());
    EXPECT_EQ(refused.notice.text, "There are some records attached to the company. Can not delete");
    ScriptedAsk no({false}), yes({true});
    // Company 2 has nothing attached, so removal asks first: no keeps it, yes deletes it, and only
    // company 1 remains.
    EXPECT_EQ(catalogue.remove(2, no.ask()).result, OutcomeResult::Declined);
    EXPECT_EQ(no.asked, QStringList({"Delete: Are you sure to delete the company?"}));
    EXPECT_TRUE(catalogue.remove(2, yes.ask()).done());
    EXPECT_EQ(rows("SELECT ID FROM Company"), Rows({"1"}));
}

TEST_P(ParticularsTest, SuppliersAreSavedNewOrReplacedAndKeepTheirBalance) {
    SupplierAccounts suppliersService(session());
    ScriptedAsk none;
    // Code 0, "General", is already in the table, as the final rows show, yet the next code is 1.
    EXPECT_EQ(suppliersService.nextCode(), 1);
    // The name is saved trimmed. The balance is then set directly to 250 so the replace below can
    // show it is kept.
    ASSERT_TRUE(suppliersService.save({1, " D'Souza Traders ", "Dock 4", ""}, false, none.ask()).done());
    session().Execute("UPDATE Supplier SET Balance = 250 WHERE SID = 1");
    // Code 1 is taken, so this new supplier becomes 2, as with companies.
    const auto second = suppliersService.save({1, "Late Desk", "Hill", "12"}, false, none.ask());
    EXPECT_EQ(second.value, 2);
    // An address of blanks is refused, and the result names the Address field to focus.
    const auto refused = suppliersService.save({3, "No Address", " ", ""}, false, none.ask());
    EXPECT_EQ(refused.notice.text, "Supplier Address is invalid");
    EXPECT_EQ(refused.focus, SupplierAccounts::Field::Address);

    ScriptedAsk yes({true});
    // Replacing asks with the stored name in upper case; the expected rows keep balance 250 for
    // code 1.
    ASSERT_TRUE(suppliersService.save({1, "D'Souza & Sons", "Dock 5", "99"}, true, yes.ask()).done());
    EXPECT_EQ(yes.asked,
              QStringList({"Supplier Exists: Supplier exists with the name D'SOUZA TRADERS. Do you "
                           "want to replace?"}));
    EXPECT_EQ(suppliers(), Rows({"0 | General | Local | 000 | 0", "1 | D'Souza & Sons | Dock 5 | 99 | 250",
                                 "2 | Late Desk | Hill | 12 | 0"}));
}

// Whatever records a supplier has, ledger payments included, it is not deleted.
TEST_P(ParticularsTest, ASupplierWithLedgerPurchasesOrReturnsIsNotDeleted) {
    // Four suppliers with nothing attached; then sid 1 gets a ledger payment, sid 2 a purchase
    // card and sid 3 a purchase return card through addPurchase.
    for (int sid = 1; sid <= 4; ++sid)
        session().Execute("INSERT INTO Supplier (SID, Name, Balance) VALUES (?, ?, 0)",
                          {sid, QString("S%1").arg(sid)});
    session().Execute("INSERT INTO SuppAcc (SID, SNO, Dat, LOC, Paid) VALUES (?, ?, ?, ?, ?)",
                      {1, 1, QDate(2026, 12, 1), 1, "500"});
    addPurchase("X", "B", 1, 0, false, 2);
    addPurchase("X", "B", 1, 0, true, 3);
    SupplierAccounts suppliersService(session());
    // Each of the three is refused with the same text; only sid 4, with nothing attached, is
    // deleted after a yes.
    for (int sid : {1, 2, 3}) {
        ScriptedAsk none;
        EXPECT_EQ(suppliersService.remove(sid, none.ask()).notice.text,
                  "There are some account records attached to the Supplier. Can not delete")
            << sid;
    }
    ScriptedAsk yes({true});
    EXPECT_TRUE(suppliersService.remove(4, yes.ask()).done());
    EXPECT_EQ(rows("SELECT SID FROM Supplier ORDER BY SID"), Rows({"0", "1", "2", "3"}));
}

TEST_P(ParticularsTest, CopyingCompaniesAddsEachNewNameOnceBehindTheAccessCode) {
    // "Acme" and "ACME" differ only in case, and "birch labs" differs from the existing supplier
    // "Birch Labs" only in case.
    addCompany(1, "Acme");
    addCompany(2, "birch labs");
    addCompany(3, "ACME");
    addCompany(4, "Cedar");
    session().Execute("DELETE FROM Supplier");
    session().Execute("INSERT INTO Supplier (SID, Name, Balance) VALUES (?, ?, 0)", {5, "Birch Labs"});
    CompanyCatalogue catalogue(session());

    // Before any copy code is stored, "000" is declined and nothing is added.
    EXPECT_EQ(catalogue.copyIntoSuppliers("000").result, OutcomeResult::Declined);
    EXPECT_EQ(rows("SELECT count(*) FROM Supplier"), Rows({"1"}));

    // Once the setting holds 4711, a different code is still declined. 4711 copies two companies,
    // Acme and Cedar, with their address and contact, under codes 6 and 7 after the highest
    // existing code, 5. The names that differ only in case are skipped.
    Settings(session()).write(cells::SupplierCopyCode, "4711");
    EXPECT_EQ(catalogue.copyIntoSuppliers("786").result, OutcomeResult::Declined);
    const auto copied = catalogue.copyIntoSuppliers("4711");
    ASSERT_TRUE(copied.done());
    EXPECT_EQ(copied.value, 2);
    EXPECT_EQ(suppliers(), Rows({"0 | General | Local | 000 | 0", "5 | Birch Labs |  |  | 0",
                                 "6 | Acme | Addr Acme | 555 | 0", "7 | Cedar | Addr Cedar | 555 | 0"}));
    // A second run finds every name already present and copies none.
    EXPECT_EQ(catalogue.copyIntoSuppliers("4711").value, 0);
}

MEDVALE_ON_BOTH_BACKENDS(ParticularsTest);

} // namespace
} // namespace medvale::test
