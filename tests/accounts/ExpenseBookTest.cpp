/*
 * Tests ExpenseBook, which saves, edits, deletes, lists and reports expenses and keeps the expense
 * heads, against the database on each backend the test macro supplies. SetUp resets the heads to 7
 * "Doctor's Tea" and 12 "Rent" and adds the user Clerk, so every test starts from those two heads;
 * names with apostrophes pass through saving and reading unchanged. Helpers read the Exp and
 * ExpHead tables back as text rows, and tests that need a second workstation open another session
 * signed in as Clerk. Most tests run a table of cases in a loop, each traced by its description.
 */
#include "accounts/ExpenseBook.h"
#include "AccountsTest.h"

#include <functional>
#include <tuple>

namespace medvale::test {
namespace {

using accounts::ExpenseBook;
using accounts::ExpenseCriteria;
using accounts::ExpenseEntry;
using accounts::ExpenseList;
using Rows = std::vector<std::string>;

// User number of the second user SetUp inserts; expenses saved by that user show 5 in the UID
// column.
constexpr qint64 Clerk = 5;

class ExpenseBookTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // Stops when the base setup skipped or failed, leaving nothing to fill.
        if (IsSkipped() || HasFatalFailure())
            return;
        addHeads();
        session().Execute("INSERT INTO Users (UID, Name, Act) VALUES (?, ?, 1)", {Clerk, "Clerk O'Brien"});
    }

    void addHeads() {
        // Replaces every head with the two known ones, so a case can restore them after changing
        // heads.
        session().Execute("DELETE FROM ExpHead");
        session().Execute("INSERT INTO ExpHead (EHd, HName) VALUES (?, ?), (?, ?)",
                          {12, "Rent", 7, "Doctor's Tea"});
    }
    static ExpenseEntry entry(std::optional<qint64> head, const QString& details, const QString& amount,
                              const QDate& date = QDate(2026, 12, 13)) {
        // Entries default to 13 December 2026, the date the expected rows show.
        return {date, head, details, amount};
    }
    Rows expenses() {
        return rows(
            "SELECT SNO, Dat, EHd, HName, Details, CAST(Amount AS INTEGER), UID FROM Exp ORDER BY SNO");
    }
    Rows heads() { return rows("SELECT EHd, HName FROM ExpHead ORDER BY EHd"); }
    // Saves one new expense on `book` and returns its number.
    qint64 saveNew(ExpenseBook& book, const ExpenseEntry& entry) {
        // Clearing first makes the save add a new expense rather than change the one the book
        // holds; 0 comes back when no number became current.
        book.clear();
        EXPECT_TRUE(book.save(entry).done());
        return book.current().value_or(0);
    }
    static std::vector<qint64> numbers(const ExpenseList& list) {
        std::vector<qint64> numbers;
        for (const auto& row : list.rows)
            numbers.push_back(row.sno);
        return numbers;
    }
};

// What the expense screen may enable follows the accounts section's flags one by one.
TEST_P(ExpenseBookTest, ControlsFollowTheAccountsRights) {
    using enum Flag;
    struct Case {
        QList<Flag> granted;
        accounts::ExpenseControls expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{RSav}, {.save = true}},
        {{REDT}, {.edit = true}},
        {{Rdlt}, {.remove = true}},
        {{RRPt}, {.list = true}},
        {{RSav, REDT, Rdlt, RRPt}, {true, true, true, true}},
    };
    ExpenseBook book(session());
    for (const Case& c : cases) {
        RightsMatrix rights;
        for (Flag flag : c.granted)
            rights.set(S(1, flag), true);
        // The same flags of another section grant nothing here.
        for (Flag flag : c.granted)
            rights.set(S(2, flag), true);
        // Each case replaces the session's rights whole, so flags from an earlier case never carry
        // over.
        session().values().currentRights = rights;
        const accounts::ExpenseControls controls = book.controls();
        // Comparing the four flags as tuples reports all of them in one failure, tagged with how
        // many flags the case granted.
        EXPECT_EQ(std::tuple(controls.save, controls.edit, controls.remove, controls.list),
                  std::tuple(c.expected.save, c.expected.edit, c.expected.remove, c.expected.list))
            << c.granted.size();
    }
}

// The head's number and name are copied into the row; saving again changes the row the entry holds,
// whether it was just saved or loaded for editing.
TEST_P(ExpenseBookTest, SaveCopiesTheHeadAndASecondSaveChangesTheSameRow) {
    ExpenseBook book(session());
    // On an empty table the proposed number is 1.
    EXPECT_EQ(book.clear(), 1);
    ASSERT_TRUE(book.save(entry(12, "Dr. O'Neil's room", "15000")).done());
    EXPECT_EQ(book.current(), 1);
    // The head name is copied from the head list, and the saving session's user appears as 0.
    EXPECT_EQ(expenses(), Rows({"1 | 2026-12-13 | 12 | Rent | Dr. O'Neil's room | 15000 | 0"}));

    // The book still holds expense 1, so this save rewrites it with head 7 and its name instead of
    // adding a row.
    ASSERT_TRUE(book.save(entry(7, "Dr. O'Neil's room", "16000")).done());
    EXPECT_EQ(expenses(), Rows({"1 | 2026-12-13 | 7 | Doctor's Tea | Dr. O'Neil's room | 16000 | 0"}));

    EXPECT_EQ(saveNew(book, entry(12, "December", "500")), 2);
    // Loading expense 1 makes it current again after expense 2 was saved.
    const auto edited = book.edit(1);
    ASSERT_TRUE(edited.done());
    const accounts::Expense& loaded = edited.value;
    EXPECT_EQ(loaded.head, 7);
    EXPECT_EQ(loaded.headName, "Doctor's Tea");
    EXPECT_EQ(loaded.amount, Money::fromWhole(16000));
    // Saving the loaded details and date with head 12 and a new amount changes row 1 and leaves
    // row 2 untouched.
    ASSERT_TRUE(book.save(entry(12, loaded.details, "17000", loaded.date)).done());
    EXPECT_EQ(book.current(), 1);
    EXPECT_EQ(expenses(), Rows({"1 | 2026-12-13 | 12 | Rent | Dr. O'Neil's room | 17000 | 0",
                                "2 | 2026-12-13 | 12 | Rent | December | 500 | 0"}));
}

TEST_P(ExpenseBookTest, SaveRefusesAnIncompleteEntryAndWritesNothing) {
    struct Case {
        const char* what;
        ExpenseEntry entry;
        QString text;
        ExpenseBook::EntryField focus;
    };
    // Amounts must be whole numbers up to 9999999999; the "letters" case writes a capital O where
    // a zero would be.
    const std::vector<Case> cases{
        {"no head", entry(std::nullopt, "Tea", "50"), "Enter expense head Please",
         ExpenseBook::EntryField::Head},
        {"a head not in the list", entry(55, "Tea", "50"), "Enter expense head Please",
         ExpenseBook::EntryField::Head},
        {"blank details", entry(12, " \n ", "50"), "Enter Details Please", ExpenseBook::EntryField::Details},
        {"blank amount", entry(12, "Tea", " "), "Enter Amount Please", ExpenseBook::EntryField::Amount},
        {"letters", entry(12, "Tea", "5O"), "Enter the amount as a whole number up to 9999999999 Please",
         ExpenseBook::EntryField::Amount},
        {"decimals", entry(12, "Tea", "50.5"), "Enter the amount as a whole number up to 9999999999 Please",
         ExpenseBook::EntryField::Amount},
        {"too large", entry(12, "Tea", "10000000000"),
         "Enter the amount as a whole number up to 9999999999 Please", ExpenseBook::EntryField::Amount},
        {"no date", entry(12, "Tea", "50", QDate()), "Enter a valid date Please",
         ExpenseBook::EntryField::Date},
    };
    ExpenseBook book(session());
    // Each case starts from a cleared book, so a refusal must leave it without a current number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        book.clear();
        const auto outcome = book.save(c.entry);
        EXPECT_TRUE(outcome.refused());
        EXPECT_EQ(outcome.notice.title, "Exp");
        EXPECT_EQ(outcome.notice.text, c.text);
        EXPECT_EQ(outcome.focus, c.focus);
        EXPECT_FALSE(book.current().has_value());
    }
    // After every refusal the table is still empty.
    EXPECT_TRUE(expenses().empty());
}

// An expense kept with cents from before amounts were whole can still be corrected and saved with
// its amount unchanged; a changed amount with cents is refused.
TEST_P(ExpenseBookTest, AnOldAmountWithCentsSavesUnchanged) {
    // The amount with cents is written straight into the table, since the book refuses to save
    // one.
    session().Execute("INSERT INTO Exp (SNO, Dat, EHd, HName, Details, Amount, UID) VALUES (1, ?, 12, 'Rent',"
                      " 'Tea', 12.50, 0)",
                      {clock().today()});
    ExpenseBook book(session());
    ASSERT_TRUE(book.edit(1).done());
    // 12.75 differs from the stored 12.50 and is refused on the amount field; 12.5 equals it and
    // saves with the new details.
    EXPECT_EQ(book.save(entry(12, "Tea", "12.75")).focus, ExpenseBook::EntryField::Amount);
    EXPECT_TRUE(book.save(entry(12, "Tea and milk", "12.5")).done());
    // Amount times 100 is read as an integer, so 12.50 shows as 1250.
    EXPECT_EQ(rows("SELECT Details, CAST(Amount * 100 AS INTEGER) FROM Exp"), Rows{"Tea and milk | 1250"});
}

// The number after Clear is a proposal: each workstation's save draws its own, and a later save of
// one entry never touches the other's expense.
TEST_P(ExpenseBookTest, TwoWorkstationsSavingNewExpensesGetDifferentNumbers) {
    // A second session for workstation WS-2, signed in as Clerk with every right.
    std::unique_ptr<Session> other = openWorkstation("WS-2");
    other->values().currentUserId = Clerk;
    other->values().currentRights = RightsMatrix::all();
    ExpenseBook here(session());
    ExpenseBook there(*other);
    // Both books propose 1 before either saves.
    EXPECT_EQ(here.clear(), 1);
    EXPECT_EQ(there.clear(), 1);

    ASSERT_TRUE(here.save(entry(12, "Rent", "1000")).done());
    ASSERT_TRUE(there.save(entry(7, "Tea", "40")).done());
    EXPECT_EQ(here.current(), 1);
    // The second save draws 2 although its book proposed 1.
    EXPECT_EQ(there.current(), 2);
    // This book still holds expense 1, so only that row changes; row 2 keeps Clerk's user 5.
    ASSERT_TRUE(here.save(entry(12, "Rent", "1100")).done());
    EXPECT_EQ(expenses(), Rows({"1 | 2026-12-13 | 12 | Rent | Rent | 1100 | 0",
                                "2 | 2026-12-13 | 7 | Doctor's Tea | Tea | 40 | 5"}));
}

TEST_P(ExpenseBookTest, DeleteAsksFirstAndRemovesOnlyTheExpenseTheEntryHolds) {
    ExpenseBook book(session());
    saveNew(book, entry(12, "Rent", "1000"));
    saveNew(book, entry(7, "Tea", "40"));
    // With two expenses saved, expense 1 is loaded so the book holds it.
    ASSERT_TRUE(book.edit(1).done());

    ScriptedAsk no({false});
    // A declined confirmation removes nothing and is reported as Declined.
    EXPECT_EQ(book.remove(no.ask()).result, Outcome<>::Result::Declined);
    EXPECT_EQ(no.asked, QStringList{"Exp: Are you sure to delete this record?"});
    EXPECT_EQ(expenses().size(), 2u);

    ScriptedAsk yes({true});
    // Confirming removes only expense 1 and leaves the book without a current expense.
    EXPECT_TRUE(book.remove(yes.ask()).done());
    EXPECT_EQ(expenses(), Rows({"2 | 2026-12-13 | 7 | Doctor's Tea | Tea | 40 | 0"}));
    EXPECT_FALSE(book.current().has_value());

    // A cleared entry shows a proposed number, which may be another workstation's expense by now.
    EXPECT_EQ(book.clear(), 3);
    // Another workstation's expense now takes number 3; remove on the cleared book refuses without
    // asking, as the script holds no answers, and both rows stay.
    session().Execute("INSERT INTO Exp (SNO, Dat, EHd, HName, Details, Amount, UID)"
                      " VALUES (3, ?, 12, 'Rent', 'WS-2', 9, 5)",
                      {QDate(2026, 12, 13)});
    ScriptedAsk unasked;
    const Outcome<> nothing = book.remove(unasked.ask());
    EXPECT_TRUE(nothing.refused());
    EXPECT_EQ(nothing.notice.text, "Double Click the Entry to edit or Delete.");
    EXPECT_EQ(expenses().size(), 2u);
}

TEST_P(ExpenseBookTest, ListsNarrowByEachCriterionAndTotalTheirAmounts) {
    std::unique_ptr<Session> other = openWorkstation("WS-2");
    other->values().currentUserId = Clerk;
    other->values().currentRights = RightsMatrix::all();
    ExpenseBook admin(session());
    ExpenseBook clerk(*other);
    // The admin saves 1 and 3, Clerk saves 2 and 4, dated 30 November, 1, 13 and 20 December.
    saveNew(admin, entry(12, "November rent", "1000", QDate(2026, 11, 30)));
    saveNew(clerk, entry(7, "Tea", "40", QDate(2026, 12, 1)));
    saveNew(admin, entry(12, "December rent", "1200", QDate(2026, 12, 13)));
    saveNew(clerk, entry(12, "Rent advance", "300", QDate(2026, 12, 20)));

    const ExpenseList december = admin.since(QDate(2026, 12, 1));
    EXPECT_EQ(numbers(december), std::vector<qint64>({2, 3, 4}));
    // Since 1 December: 40 + 1200 + 300 = 1540.
    EXPECT_EQ(december.total, Money::fromWhole(1540));

    using Dates = ExpenseCriteria::Dates;
    struct Case {
        const char* what;
        ExpenseCriteria criteria;
        std::vector<qint64> numbers;
        qint64 total;
    };
    // Dates 1 to 13 December keep 2 and 3 for 40 + 1200 = 1240; head 12 keeps 1, 3 and 4 for 2500;
    // Clerk keeps 2 and 4 for 340; head 0 matches nothing and totals 0.
    const std::vector<Case> cases{
        {"no criteria", {}, {1, 2, 3, 4}, 2540},
        {"dates, both ends included", {Dates{{2026, 12, 1}, {2026, 12, 13}}, {}, {}}, {2, 3}, 1240},
        {"head", {{}, 12, {}}, {1, 3, 4}, 2500},
        {"user", {{}, {}, Clerk}, {2, 4}, 340},
        {"all three", {Dates{{2026, 12, 1}, {2026, 12, 31}}, 12, Clerk}, {4}, 300},
        {"a head without expenses", {{}, 0, {}}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = admin.search(c.criteria);
        ASSERT_TRUE(found.done());
        EXPECT_EQ(numbers(found.value), c.numbers);
        EXPECT_EQ(found.value.total, Money::fromWhole(c.total));
        const auto report = admin.report(c.criteria);
        ASSERT_TRUE(report.done());
        // The report's SQL with its bound values must return as many rows as the search found.
        EXPECT_EQ(rows(report.value.sql, report.value.values).size(), c.numbers.size());
    }
}

TEST_P(ExpenseBookTest, ReportHeaderReadsAllOrTheChosenCriteria) {
    struct Case {
        ExpenseCriteria criteria;
        QStringList lines;
    };
    // Without criteria each line reads All; chosen criteria show dates as dd/MM/yyyy and the head
    // and user as number then name.
    const std::vector<Case> cases{
        {{}, {"Date  : All", "Exp. Head  : All", "User Name : All"}},
        {{ExpenseCriteria::Dates{{2026, 12, 1}, {2026, 12, 13}}, 7, Clerk},
         {"Date  : From : 01/12/2026   To : 13/12/2026", "Exp. Head  : 7      Doctor's Tea",
          "User Name : 5      Clerk O'Brien"}},
    };
    ExpenseBook book(session());
    for (const Case& c : cases) {
        const auto outcome = book.report(c.criteria);
        ASSERT_TRUE(outcome.done());
        const accounts::ExpenseReport& report = outcome.value;
        EXPECT_EQ(QStringList({report.dateLine, report.headLine, report.userLine}), c.lines);
    }
}

TEST_P(ExpenseBookTest, EachActionNeedsItsRight) {
    ExpenseBook book(session());
    saveNew(book, entry(12, "Rent", "1000"));
    struct Case {
        Flag flag;
        std::function<Notice()> action;
    };
    ScriptedAsk unasked;
    // Each action runs with one flag withheld; RRPt covers both search and report, and saveHead
    // needs RSav for a new head and REDT for a changed one.
    const std::vector<Case> cases{
        {Flag::RSav,
         [&] {
             return book.save(entry(12, "Rent", "2000")).notice;
         }},
        {Flag::REDT,
         [&] {
             return book.edit(1).notice;
         }},
        {Flag::Rdlt,
         [&] {
             return book.remove(unasked.ask()).notice;
         }},
        {Flag::RRPt,
         [&] {
             return book.search({}).notice;
         }},
        {Flag::RRPt,
         [&] {
             return book.report({}).notice;
         }},
        {Flag::RSav,
         [&] {
             return book.saveHead(std::nullopt, "30", "Fuel").notice;
         }},
        {Flag::REDT,
         [&] {
             return book.saveHead(12, "12", "Rates").notice;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RightName(S(1, c.flag)).toStdString());
        // Every right is granted and then only this case's flag removed, so the refusal comes from
        // that flag alone.
        session().values().currentRights = RightsMatrix::all();
        session().values().currentRights.set(S(1, c.flag), false);
        EXPECT_EQ(c.action().text, "Permission not granted.");
    }
    // No refused action changed an expense or a head.
    EXPECT_EQ(expenses(), Rows({"1 | 2026-12-13 | 12 | Rent | Rent | 1000 | 0"}));
    EXPECT_EQ(heads(), Rows({"7 | Doctor's Tea", "12 | Rent"}));
}

// A new head (no previous number) or a change of head 12; expense 1 is saved under head 7.
TEST_P(ExpenseBookTest, HeadNumbersRunFromOneTo999AndAreUnique) {
    ExpenseBook book(session());
    // Expense 1 is saved under head 7, which the last case's renumbering needs.
    saveNew(book, entry(7, "Tea", "40"));
    const QString range = "Enter a head number from 1 to 999 Please";
    struct Case {
        const char* what;
        std::optional<qint64> previous;
        QString number;
        QString name;
        QString refusal;
        Rows heads;
    };
    const std::vector<Case> cases{
        {"0", {}, "0", "Fuel", range, {}},
        {"1000", {}, "1000", "Fuel", range, {}},
        {"negative", {}, "-5", "Fuel", range, {}},
        {"not a number", {}, "1a", "Fuel", range, {}},
        {"blank number", {}, " ", "Fuel", range, {}},
        {"blank name", {}, "30", "  ", "Enter head name Please", {}},
        {"a duplicate", {}, "12", "Fuel", "Head number 12 is already used by Rent.", {}},
        {"1", {}, "1", "Doctors' Lunch", {}, {"1 | Doctors' Lunch", "7 | Doctor's Tea", "12 | Rent"}},
        {"999", {}, " 999 ", " Fuel ", {}, {"7 | Doctor's Tea", "12 | Rent", "999 | Fuel"}},
        {"renamed", 12, "12", "Rent & Rates", {}, {"7 | Doctor's Tea", "12 | Rent & Rates"}},
        {"renumbered", 12, "13", "Rent", {}, {"7 | Doctor's Tea", "13 | Rent"}},
        {"renumbered onto another", 12, "7", "Rent", "Head number 7 is already used by Doctor's Tea.", {}},
        {"renumbered with expenses",
         7,
         "8",
         "Tea",
         "Expenses are saved under head 7, so its number cannot be changed.",
         {}},
    };
    const Rows unchanged{"7 | Doctor's Tea", "12 | Rent"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Heads are restored before each case, so every case starts from 7 and 12.
        addHeads();
        const auto outcome = book.saveHead(c.previous, c.number, c.name);
        // An empty refusal text means the save succeeded; the spaces around " 999 " and " Fuel "
        // are trimmed away.
        EXPECT_EQ(outcome.notice.text, c.refusal);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(outcome.notice.title, "Expense Head");
        }
        // A refused save must leave the two heads as they were.
        EXPECT_EQ(heads(), c.refusal.isEmpty() ? c.heads : unchanged);
    }
}

// Instantiates these parameterized tests once per backend the macro supplies.
MEDVALE_ON_BOTH_BACKENDS(ExpenseBookTest);

} // namespace
} // namespace medvale::test
