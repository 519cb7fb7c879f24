/*
 * Exercises SubAccountCatalogue directly, with no screen: items are saved, edited, listed,
 * searched, deleted and reported per title. Each call returns an outcome that is either done with
 * a value or refused with a notice and a field to focus. The fixture keeps one catalogue for the
 * whole test, built on first use, and prepares entries the way a cleared form would: clear(title)
 * proposes the number, and save writes the item. A second workstation is opened as its own session
 * to show that numbers are drawn at save time and that work rows from another desk also block a
 * delete.
 */
#include "accounts/SubAccountCatalogue.h"
#include "AccountsTest.h"

#include <tuple>

namespace medvale::test {
namespace {

using accounts::SubAccountCatalogue;
using accounts::SubAccountEntry;
using Rows = std::vector<std::string>;

class SubAccountCatalogueTest : public AccountsTest {
protected:
    // The id is the number that clear(title) proposes, as text, so the entry matches a freshly
    // cleared form.
    SubAccountEntry entry(int title, const QString& name, const QString& charges, bool byDefault = false) {
        return {title, QString::number(catalogue().clear(title)), name, charges, byDefault};
    }
    // A new item saved from a cleared form; its number.
    qint64 add(int title, const QString& name, const QString& charges, bool byDefault = false) {
        // saved.value is the item's number; if the save fails, the failure is reported with the
        // item's name.
        const auto saved = catalogue().save(entry(title, name, charges, byDefault));
        EXPECT_TRUE(saved.done()) << name.toStdString();
        return saved.value;
    }
    Rows shown(int title, const QString& search = {}) {
        Rows result;
        // Amounts print with two decimals, so 100 shows as 100.00, and loadByDefault shows as
        // "default" or "-".
        for (const auto& item : catalogue().items(title, search))
            result.push_back(QString("%1 | %2 | %3 | %4")
                                 .arg(item.sno)
                                 .arg(item.name, item.amount.toString(), item.loadByDefault ? "default" : "-")
                                 .toStdString());
        return result;
    }
    // Records a charge in PAccount with ActNo as the title and SNO2 as the item, which is what
    // blocks deleting that item.
    void postCharge(int loc, int head, qint64 item) {
        session().Execute(
            "INSERT INTO PAccount (LOC, ActNo, SNO2, RefNo, PRNo, Amount) VALUES (?, ?, ?, ?, ?, ?)",
            {loc, head, item, "1", "202612-00001", 100});
    }

    // Kept for the whole test, so a second save on the same catalogue can change the item that the
    // first save just added.
    std::optional<SubAccountCatalogue> book;
    SubAccountCatalogue& catalogue() {
        if (!book)
            book.emplace(session());
        return *book;
    }
};

// Items are numbered within their title; a second save of the item just saved changes it; an item
// picked for editing is changed in place and keeps its number.
TEST_P(SubAccountCatalogueTest, NumbersPerTitleAndSavesChangeTheSameItem) {
    // Numbering restarts in each title: titles 1 and 2 each get item 1, and title 3 gets 1 and
    // then 2.
    EXPECT_EQ(add(1, "CHEST X-RAY", "900"), 1);
    EXPECT_EQ(add(2, "ULTRASOUND", "1500"), 1);
    EXPECT_EQ(add(3, "CARD", "100", true), 1);
    EXPECT_EQ(add(3, "FILE", "50", true), 2);

    // The new item takes number 3; saving the same entry again with charges of 80 must change item
    // 3 rather than add item 4.
    SubAccountEntry again = entry(3, "DRESSING", "70");
    ASSERT_TRUE(catalogue().save(again).done());
    again.charges = "80";
    const auto savedAgain = catalogue().save(again);
    ASSERT_TRUE(savedAgain.done());
    EXPECT_EQ(savedAgain.value, 3);

    // Picking item 1 of title 3 fills an entry whose id text is the number followed by padding and
    // "General Expenses".
    const std::optional<SubAccountEntry> picked = catalogue().edit(3, 1);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, "1     General Expenses");
    EXPECT_EQ(picked->charges, "100");
    EXPECT_TRUE(picked->loadByDefault);
    // The changed copy is saved over item 1, so it keeps its number and loses its default flag.
    SubAccountEntry changed = *picked;
    changed.name = "PATIENT CARD";
    changed.loadByDefault = false;
    ASSERT_TRUE(catalogue().save(changed).done());

    EXPECT_EQ(shown(3), (Rows{"1 | PATIENT CARD | 100.00 | -", "2 | FILE | 50.00 | default",
                              "3 | DRESSING | 80.00 | -"}));
    // Title 1 is untouched by the changes made in title 3.
    EXPECT_EQ(shown(1), (Rows{"1 | CHEST X-RAY | 900.00 | -"}));
}

// Two desks adding an item to the same title at once get different numbers.
TEST_P(SubAccountCatalogueTest, TwoDesksNeverShareANumber) {
    // A second workstation in its own session, with every right.
    auto otherDesk = openWorkstation("WS-2");
    otherDesk->values().currentRights = RightsMatrix::all();
    SubAccountCatalogue other(*otherDesk);
    SubAccountEntry mine = entry(3, "CARD", "100");
    // Both clear calls propose 1 before either save runs, so both ids are "1"; the numbers 1 and 2
    // come from the saves themselves.
    SubAccountEntry theirs{3, QString::number(other.clear(3)), "FILE", "50", false};
    const auto savedMine = catalogue().save(mine);
    const auto savedTheirs = other.save(theirs);
    ASSERT_TRUE(savedMine.done());
    ASSERT_TRUE(savedTheirs.done());
    EXPECT_EQ(savedMine.value, 1);
    EXPECT_EQ(savedTheirs.value, 2);
    EXPECT_EQ(shown(3), (Rows{"1 | CARD | 100.00 | -", "2 | FILE | 50.00 | -"}));
}

TEST_P(SubAccountCatalogueTest, RefusedSavesWriteNothing) {
    // Each case breaks one field and names the title, text and focus field that the refusal must
    // carry.
    struct Case {
        const char* name;
        SubAccountEntry entry;
        const char* title;
        const char* text;
        SubAccountCatalogue::Field focus;
    };
    // A name made only of spaces counts as blank, and charges that are empty, 0, not a number or
    // 17 digits long all get the same Amount notice.
    const Case cases[] = {
        {"no title",
         {0, "1", "CARD", "100", false},
         "Accounts",
         "Account head is not available. Please enter correct account head.",
         SubAccountCatalogue::Field::Title},
        {"blank name",
         {3, "1", "   ", "100", false},
         "Account Name",
         "Enter the name please",
         SubAccountCatalogue::Field::Name},
        {"blank charges",
         {3, "1", "CARD", "", false},
         "Amount",
         "Enter the Box please",
         SubAccountCatalogue::Field::Charges},
        {"charges of 0",
         {3, "1", "CARD", "0", false},
         "Amount",
         "Enter the Box please",
         SubAccountCatalogue::Field::Charges},
        {"charges not a number",
         {3, "1", "CARD", "12a", false},
         "Amount",
         "Enter the Box please",
         SubAccountCatalogue::Field::Charges},
        {"huge charges",
         {3, "1", "CARD", "99999999999999999", false},
         "Amount",
         "Enter the Box please",
         SubAccountCatalogue::Field::Charges},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a cleared form for title 3.
        catalogue().clear(3);
        SubAccountEntry typed = c.entry;
        const auto outcome = catalogue().save(typed);
        EXPECT_TRUE(outcome.refused());
        EXPECT_EQ(outcome.notice.title, c.title);
        EXPECT_EQ(outcome.notice.text, c.text);
        EXPECT_EQ(outcome.focus, c.focus);
    }
    // None of the refused saves wrote a row.
    EXPECT_EQ(rows("SELECT count(*) FROM SubAccounts"), Rows{"0"});

    // With an empty rights matrix, save and report are refused and edit returns no entry.
    session().values().currentRights = RightsMatrix();
    SubAccountEntry typed = entry(3, "CARD", "100");
    EXPECT_TRUE(catalogue().save(typed).refused());
    EXPECT_FALSE(catalogue().edit(3, 1));
    EXPECT_TRUE(catalogue().report(3).refused());
}

// Names with quotes save as typed; the search finds its text literally, % and _ included.
TEST_P(SubAccountCatalogueTest, SearchMatchesTheTextLiterally) {
    // Items 1 to 5 in this order; the two FILE items differ only at the character where an _
    // wildcard would match either one.
    add(3, "DR. O'NEIL'S DRESSING", "70");
    add(3, "DISCOUNT 10% CARD", "90");
    add(3, "DISCOUNT 100 CARD", "95");
    add(3, "FILE_COVER", "20");
    add(3, "FILEXCOVER", "25");
    struct Case {
        const char* search;
        Rows expected;
    };
    // "o'neil" matches with its quote and regardless of case; "10%" skips the 100 item; "E_C"
    // skips FILEXCOVER; the spaces around "card" are trimmed; "!" matches nothing.
    const Case cases[] = {
        {"o'neil", {"1 | DR. O'NEIL'S DRESSING | 70.00 | -"}},
        {"10%", {"2 | DISCOUNT 10% CARD | 90.00 | -"}},
        {"E_C", {"4 | FILE_COVER | 20.00 | -"}},
        {"  card ", {"2 | DISCOUNT 10% CARD | 90.00 | -", "3 | DISCOUNT 100 CARD | 95.00 | -"}},
        {"!", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(3, c.search), c.expected) << c.search;
}

// An item charged on a visit, or on a charge line being prepared at a desk, cannot be deleted; one
// of another title with the same number can.
TEST_P(SubAccountCatalogueTest, DeleteIsRefusedWhileAnyChargeUsesTheItem) {
    // use attaches the new item to one kind of charge; title is the title the item is created in.
    struct Case {
        const char* name;
        int title;
        std::function<void(qint64)> use;
    };
    const Case cases[] = {
        {"an OPD default charge", 3,
         [&](qint64 item) {
             // An OPD charge for a title-3 item, posted with LOC 4 and ActNo 3.
             postCharge(4, 3, item);
         }},
        {"a general charge", 3,
         [&](qint64 item) {
             // A general charge is posted with ActNo 119 and LOC 17, yet it still blocks the
             // title-3 item.
             postCharge(17, 119, item);
         }},
        {"a special diagnostic", 2,
         [&](qint64 item) {
             postCharge(7, 2, item);
         }},
        {"an X-ray", 1,
         [&](qint64 item) {
             postCharge(7, 1, item);
         }},
        {"an OPD line being prepared", 3,
         [&](qint64 item) {
             // The work rows carry another desk's CompN, so a line being prepared at any
             // workstation blocks the delete.
             session().Execute("INSERT INTO TempAcc (ActNO, SNO2, CompN, Price) VALUES (3, ?, 'WS-2', 100)",
                               {item});
         }},
        {"a diagnostic line being prepared", 2,
         [&](qint64 item) {
             session().Execute(
                 "INSERT INTO TempExtraLabAcc (ACTNo, ID, CompN, Price) VALUES (2, ?, 'WS-2', 100)", {item});
         }},
        {"a general charge line being prepared", 3,
         [&](qint64 item) {
             // TempOPDExp keeps the item number as text in Code.
             session().Execute("INSERT INTO TempOPDExp (Code, CompN, Amount) VALUES (?, 'WS-2', 100)",
                               {QString::number(item)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty charge tables and an empty catalogue, so the item and its
        // twin are both numbered 1.
        for (const char* table : {"PAccount", "TempAcc", "TempExtraLabAcc", "TempOPDExp", "SubAccounts"})
            session().Execute(QString("DELETE FROM %1").arg(table));
        const qint64 item = add(c.title, "ITEM", "100");
        // The twin lives in a different title: 1 when the item is in title 3, otherwise 3.
        const int otherTitle = c.title == 3 ? 1 : 3;
        const qint64 twin = add(otherTitle, "TWIN", "100");
        ASSERT_EQ(item, twin);
        c.use(item);

        ScriptedAsk ask;
        // No answers are scripted, and the delete is refused with the Head notice.
        const auto refused = catalogue().remove(c.title, QString::number(item), ask.ask());
        EXPECT_EQ(refused.notice.text,
                  "This Head Can not be deleted. Some records are attached to the Exp Head.");
        EXPECT_EQ(refused.notice.title, "Head");

        ScriptedAsk yes({true});
        // The twin's id has text after its number, as a picked row would; its delete asks once and
        // goes through, leaving only the item in use.
        EXPECT_TRUE(catalogue().remove(otherTitle, QString::number(twin) + "     X", yes.ask()).done());
        EXPECT_EQ(yes.asked, QStringList{"Delete: do you want to delete the selected  Head?"});
        EXPECT_EQ(rows("SELECT ACCTID, SNO FROM SubAccounts"),
                  Rows{QString("%1 | %2").arg(c.title).arg(item).toStdString()});
    }
}

TEST_P(SubAccountCatalogueTest, DeleteChecksRightsTheItemAndTheAnswer) {
    const qint64 item = add(3, "CARD", "100");
    ScriptedAsk no({false});
    // Answering no declines the delete, and the item stays.
    EXPECT_EQ(catalogue().remove(3, QString::number(item), no.ask()).result, OutcomeResult::Declined);

    ScriptedAsk none;
    // Item 7 does not exist in title 3, so the delete is refused with the focus on the name.
    const auto missing = catalogue().remove(3, "7", none.ask());
    EXPECT_EQ(missing.notice.text, "Enter a valid Head  please");
    EXPECT_EQ(missing.focus, SubAccountCatalogue::Field::Name);

    // Without rights the delete is refused; the count of 1 shows that neither the declined nor the
    // refused delete removed the item.
    session().values().currentRights = RightsMatrix();
    const auto noRight = catalogue().remove(3, QString::number(item), none.ask());
    EXPECT_EQ(noRight.notice.title, "User Rights");
    EXPECT_EQ(noRight.notice.text, "You do not have the rights to Delete from this Section.");
    EXPECT_EQ(rows("SELECT count(*) FROM SubAccounts"), Rows{"1"});
}

// Save, Delete and Report follow the accounts section's flags one by one.
TEST_P(SubAccountCatalogueTest, ControlsFollowTheAccountsRights) {
    using enum Flag;
    // granted lists the section flags to set, and saveRemoveReport is the expected state of the
    // save, remove and report controls.
    struct Case {
        QList<Right> granted;
        std::tuple<bool, bool, bool> saveRemoveReport;
    };
    // Only section 1's RSav, Rdlt and RRPt count, each enabling one control: REDT in section 1 and
    // all three flags in section 2 enable nothing.
    const Case cases[] = {
        {{}, {false, false, false}},
        {{S(1, RSav)}, {true, false, false}},
        {{S(1, Rdlt)}, {false, true, false}},
        {{S(1, RRPt)}, {false, false, true}},
        {{S(1, REDT), S(2, RSav), S(2, Rdlt), S(2, RRPt)}, {false, false, false}},
        {{S(1, RSav), S(1, Rdlt), S(1, RRPt)}, {true, true, true}},
    };
    for (const Case& c : cases) {
        // A fresh matrix for each case, so no flag carries over from an earlier case.
        RightsMatrix rights;
        for (const Right& right : c.granted)
            rights.set(right, true);
        session().values().currentRights = rights;
        const accounts::SubAccountControls controls = catalogue().controls();
        // The number of granted flags is printed to tell failing cases apart.
        EXPECT_EQ(std::tuple(controls.save, controls.remove, controls.report), c.saveRemoveReport)
            << c.granted.size();
    }
}

MEDVALE_ON_BOTH_BACKENDS(SubAccountCatalogueTest);

} // namespace
} // namespace medvale::test
