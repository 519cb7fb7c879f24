#include "reception/LabInvoice.h"
#include "ChargeTabsTest.h"

namespace medvale::test {
namespace {

using reception::LabEntry;
using reception::LabInvoice;
using reception::LabLine;
using Rows = std::vector<std::string>;

const QString OtherMrNumber = "202612-00002";

// A saved visit of today and a small test catalogue: CBC (three result lines under one heading),
// ESR WESTERGREN (one line) and CBA COUNT (one line, no catalogue price).
class LabInvoiceTest : public ChargeTabsTest {
protected:
    void SetUp() override {
        ChargeTabsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addTest(1, "CBC", "CBC", 500, {{"HB", "12"}, {"TLC", "."}, {"PLT", "."}});
        addTest(2, "ESR", "ESR WESTERGREN", 300, {{"ESR", "10"}});
        addTest(3, "CBX", "CBA COUNT", {}, {{"COUNT", "."}});
    }

    // A test with its result lines, each a description and an initial result; the lines are listed in
    // the catalogue in the reverse order of their numbers, so the print order shows.
    void addTest(qint64 sno, const QString& code, const QString& name, const QVariant& price,
                 const std::vector<std::pair<QString, QString>>& lines) {
        session().Execute("INSERT INTO TMain (SNO, Code, Name, Price, POP, HID) VALUES (?, ?, ?, ?, 'A', 1)",
                          {sno, code, name, price});
        session().Execute("INSERT INTO THeading (Code, HSNO, Heading, HPNO) VALUES (?, 1, ?, 1)",
                          {code, name});
        int dsno = 0;
        for (const auto& [description, result] : lines) {
            ++dsno;
            session().Execute(
                "INSERT INTO TDes (CODE, HSNO, DSNO, DES, RESULT, DPNO) VALUES (?, 1, ?, ?, ?, ?)",
                {code, dsno, description, result, static_cast<int>(lines.size()) - dsno});
        }
    }

    std::unique_ptr<Session> otherDesk(const QString& name) {
        std::unique_ptr<Session> other = openWorkstation(name);
        other->values().currentUserId = 0;
        other->values().currentRights = RightsMatrix::all();
        return other;
    }

    static reception::ChargeVisit visitOf(const QString& mrNumber) {
        return {mrNumber, 1, true, false, true};
    }

    static Outcome<LabInvoice::Field> add(LabInvoice& desk, const QString& code,
                                          const QString& discount = "0", const QString& specimen = ".",
                                          std::vector<bool> answers = {}) {
        ScriptedAsk ask(answers);
        return desk.add({code, "", discount, specimen}, ask.ask());
    }

    static LabLine line(LabInvoice& desk, const QString& code) {
        for (const LabLine& line : desk.lines())
            if (line.code == code)
                return line;
        ADD_FAILURE() << "No line " << code.toStdString();
        return {};
    }

    static Outcome<> remove(LabInvoice& desk, const QString& code) {
        ScriptedAsk yes({true});
        return desk.remove(line(desk, code), yes.ask());
    }

    static Rows shown(LabInvoice& desk) {
        Rows result;
        for (const LabLine& l : desk.lines())
            result.push_back(QString("%1 | %2 | %3 | %4 | %5 | %6 | %7")
                                 .arg(l.sno)
                                 .arg(l.code, l.title, l.specimen, l.price.toWholeString(),
                                      l.discount.toWholeString(), l.net.toWholeString())
                                 .toStdString());
        return result;
    }

    Rows labTests(qint64 invoice) {
        return rows("SELECT RnSNO, SNO, TSNO, Code, HSNO, DSNO, Result, Remarks, PRT, TrackR FROM LabTest"
                    " WHERE InvNo = ? ORDER BY RnSNO",
                    {invoice});
    }
    Rows alerts() {
        return rows("SELECT InvNo, PRNO, Code, SNO, TestName, Sav FROM TestAlert ORDER BY InvNo, Code");
    }
    Rows header(qint64 invoice) {
        return rows(
            "SELECT PRNo, EDT, DID, CAST(BillT AS INTEGER), CAST(Disc AS INTEGER), CAST(Rec AS INTEGER),"
            " CAST(Bal AS INTEGER), DispName, Specimen FROM Lab WHERE InvNo = ?",
            {invoice});
    }
    // The laboratory enters the result of a line, as its result entry does.
    void enterResult(qint64 invoice, qint64 rnsno, const QString& result) {
        session().Execute("UPDATE LabTest SET Result = ?, TrackR = 1 WHERE InvNo = ? AND RnSNO = ?",
                          {result, invoice, rnsno});
        session().Execute("DELETE FROM TestAlert WHERE InvNo = ? AND SNO IN"
                          " (SELECT SNO FROM LabTest WHERE InvNo = ? AND RnSNO = ?)",
                          {invoice, invoice, rnsno});
        session().Execute("UPDATE Lab SET EDT = 1 WHERE InvNo = ?", {invoice});
    }
};

const QStringList Charged{"ActNo",    "Code",   "Details", "Amount", "Disc",
                          "Amountin", "AmtRec", "RefNo",   "LabNo",  "DID"};

// Two tests booked on a new invoice: the save draws the number and writes one LabTest row per result
// line of each test (RnSNO 1..n in the catalogue's print order), a specimen and an alert per test, the
// header with the invoice's totals and the lab charges; loading the visit again shows the lines.
TEST_P(LabInvoiceTest, SavingTwoTestsWritesTheInvoiceForTheLaboratory) {
    LabInvoice desk(session());
    desk.load(visit());
    EXPECT_FALSE(desk.exists());
    EXPECT_EQ(desk.number(), 1);
    ASSERT_TRUE(add(desk, "cbc", "50", "Blood").done());
    ASSERT_TRUE(add(desk, "ESR").done());
    EXPECT_EQ(shown(desk), (Rows{"1 | CBC | CBC | Blood | 500 | 50 | 450",
                                 "2 | ESR | ESR WESTERGREN | . | 300 | 0 | 300"}));
    EXPECT_EQ(desk.total(), Money::fromWhole(750));
    EXPECT_FALSE(desk.isSaved());

    ASSERT_TRUE(desk.save().done());
    EXPECT_TRUE(desk.exists() && desk.isSaved());
    EXPECT_EQ(desk.number(), 1);
    EXPECT_EQ(
        labTests(1),
        (Rows{"1 | 1 | 1 | CBC | 1 | 3 | . | ... | Y | 0", "2 | 1 | 1 | CBC | 1 | 2 | . | ... | Y | 0",
              "3 | 1 | 1 | CBC | 1 | 1 | 12 | ... | Y | 0", "4 | 2 | 2 | ESR | 1 | 1 | 10 | ... | Y | 0"}));
    EXPECT_EQ(rows("SELECT InvNo, Code, Specimen FROM TestSpecimen ORDER BY Code"),
              (Rows{"1 | CBC | Blood", "1 | ESR | ."}));
    EXPECT_EQ(alerts(), (Rows{"1 | " + MrNumber.toStdString() + " | CBC | 1 | CBC | 1",
                              "1 | " + MrNumber.toStdString() + " | ESR | 2 | ESR WESTERGREN | 1"}));
    EXPECT_EQ(header(1), (Rows{MrNumber.toStdString() + " | 0 | 1 | 800 | 50 | 750 | 0 | ALI | .."}));
    EXPECT_EQ(account(3, Charged), (Rows{"120 | CBC | CBC | 500 | 50 | 450 | 450 | 1 | 1 | 1",
                                         "120 | ESR | ESR WESTERGREN | 300 | 0 | 300 | 300 | 2 | 1 | 1"}));
    EXPECT_EQ(rows("SELECT count(DISTINCT RNDT), count(DISTINCT TmpRNDT) FROM PAccount WHERE LOC = 3"),
              (Rows{"1 | 2"}));

    LabInvoice again(session());
    again.load(visit());
    EXPECT_TRUE(again.exists());
    EXPECT_EQ(again.number(), 1);
    EXPECT_EQ(shown(again), shown(desk));
    EXPECT_EQ(again.invoices(), std::vector<qint64>{1});
}

// A result entered by the laboratory survives the reception's next save, with the invoice's entered
// mark; the test keeps its lines and gets no second alert. A deleted test loses its lines, specimen
// and alert, a test added gets its own, and the header's totals follow the lines.
TEST_P(LabInvoiceTest, SavingAgainKeepsEnteredResults) {
    LabInvoice desk(session());
    desk.load(visit());
    ASSERT_TRUE(add(desk, "CBC").done());
    ASSERT_TRUE(add(desk, "ESR").done());
    ASSERT_TRUE(desk.save().done());
    enterResult(1, 3, "13.5");

    LabInvoice later(session());
    later.load(visit());
    const auto refused = remove(later, "CBC");
    EXPECT_EQ(refused.notice.text, "The test result is already entered. Cannot be deleted.");
    EXPECT_EQ(refused.notice.title, "Delete");
    ASSERT_TRUE(remove(later, "ESR").done());
    ASSERT_TRUE(add(later, "CBX").done());
    ASSERT_TRUE(later.save().done());

    EXPECT_EQ(
        labTests(1),
        (Rows{"1 | 1 | 1 | CBC | 1 | 3 | . | ... | Y | 0", "2 | 1 | 1 | CBC | 1 | 2 | . | ... | Y | 0",
              "3 | 1 | 1 | CBC | 1 | 1 | 13.5 | ... | Y | 1", "4 | 2 | 3 | CBX | 1 | 1 | . | ... | Y | 0"}));
    EXPECT_EQ(rows("SELECT Code FROM TestSpecimen ORDER BY Code"), (Rows{"CBC", "CBX"}));
    EXPECT_EQ(alerts(), (Rows{"1 | " + MrNumber.toStdString() + " | CBX | 2 | CBA COUNT | 1"}));
    EXPECT_EQ(header(1), (Rows{MrNumber.toStdString() + " | 1 | 1 | 500 | 0 | 500 | 0 | ALI | .."}));
    EXPECT_EQ(account(3, {"Code", "RefNo"}), (Rows{"CBC | 1", "CBX | 2"}));
}

// Deleting the first test renumbers the others: their result lines and pending alerts move to the new
// serials, so the laboratory's result entry, which removes an alert by its test's serial, still finds
// them.
TEST_P(LabInvoiceTest, AlertsFollowTheirTestsWhenLinesAreRenumbered) {
    LabInvoice desk(session());
    desk.load(visit());
    ASSERT_TRUE(add(desk, "CBC").done());
    ASSERT_TRUE(add(desk, "ESR").done());
    ASSERT_TRUE(desk.save().done());
    ASSERT_TRUE(remove(desk, "CBC").done());
    ASSERT_TRUE(desk.save().done());
    EXPECT_EQ(labTests(1), (Rows{"1 | 1 | 2 | ESR | 1 | 1 | 10 | ... | Y | 0"}));
    EXPECT_EQ(alerts(), (Rows{"1 | " + MrNumber.toStdString() + " | ESR | 1 | ESR WESTERGREN | 1"}));
    enterResult(1, 1, "30");
    EXPECT_TRUE(alerts().empty());
}

// Two desks shown the same proposed number for two visits save two invoices, each under its own visit
// with its own lines; neither desk can take over the other's invoice, and a pending alert of another
// invoice stays.
TEST_P(LabInvoiceTest, TwoDesksWithTheSameProposedNumberSaveTwoInvoices) {
    addVisit(OtherMrNumber, session().clock().today(), 2, 1, 1, "BILAL");
    LabInvoice first(session());
    first.load(visit());
    std::unique_ptr<Session> other = otherDesk("WS-2");
    LabInvoice second(*other);
    second.load(visitOf(OtherMrNumber));
    EXPECT_EQ(first.number(), second.number());
    ASSERT_TRUE(add(first, "CBC").done());
    ASSERT_TRUE(add(second, "ESR").done());

    ASSERT_TRUE(first.save().done());
    session().Execute("INSERT INTO TestAlert (InvNo, PRNO, Code, SNO, TestName, Sav) VALUES (1, ?, 'ESR', 9,"
                      " 'ESR WESTERGREN', 0)",
                      {MrNumber});
    ASSERT_TRUE(second.save().done());
    EXPECT_EQ(first.number(), 1);
    EXPECT_EQ(second.number(), 2);
    EXPECT_EQ(
        rows("SELECT Lab.InvNo, Lab.PRNo, LabTest.Code, count(*) FROM Lab INNER JOIN LabTest"
             " ON LabTest.InvNo = Lab.InvNo GROUP BY Lab.InvNo, Lab.PRNo, LabTest.Code ORDER BY Lab.InvNo"),
        (Rows{"1 | " + MrNumber.toStdString() + " | CBC | 3",
              "2 | " + OtherMrNumber.toStdString() + " | ESR | 1"}));
    EXPECT_EQ(rows("SELECT PRNo, LabNo, Code FROM PAccount WHERE LOC = 3 ORDER BY LabNo"),
              (Rows{MrNumber.toStdString() + " | 1 | CBC", OtherMrNumber.toStdString() + " | 2 | ESR"}));
    EXPECT_EQ(rows("SELECT InvNo, Code, Sav FROM TestAlert ORDER BY InvNo, Code"),
              (Rows{"1 | CBC | 1", "1 | ESR | 0", "2 | ESR | 1"}));

    const auto takeOver = second.open(1);
    EXPECT_EQ(takeOver.notice.text, "This lab invoice is not one of the visit's invoices.");
    EXPECT_EQ(second.number(), 2);
    EXPECT_EQ(second.invoices(), std::vector<qint64>{2});
}

// A desk that saves an invoice another desk changed since it was read is refused and shown the
// invoice as saved there; nothing of the other desk's save is lost.
TEST_P(LabInvoiceTest, AnInvoiceChangedAtAnotherDeskIsNotOverwritten) {
    LabInvoice first(session());
    first.load(visit());
    ASSERT_TRUE(add(first, "CBC").done());
    ASSERT_TRUE(first.save().done());

    std::unique_ptr<Session> other = otherDesk("WS-2");
    LabInvoice second(*other);
    second.load(visit());
    ASSERT_TRUE(add(second, "ESR").done());
    ASSERT_TRUE(second.save().done());

    ASSERT_TRUE(remove(first, "CBC").done());
    const auto refused = first.save();
    EXPECT_EQ(refused.notice.title, "Lab Invoice");
    EXPECT_EQ(shown(first),
              (Rows{"1 | CBC | CBC | . | 500 | 0 | 500", "2 | ESR | ESR WESTERGREN | . | 300 | 0 | 300"}));
    EXPECT_EQ(account(3, {"Code"}), (Rows{"CBC", "ESR"}));
    EXPECT_EQ(labTests(1).size(), 4u);
}

// An invoice emptied of its tests is removed whole when no result of it was entered, and the next
// save draws a number again; when the laboratory entered a result meanwhile, the save is refused and
// the invoice stays as it was.
TEST_P(LabInvoiceTest, AnEmptiedInvoiceIsRemovedUnlessItHasResults) {
    LabInvoice desk(session());
    desk.load(visit());
    ASSERT_TRUE(add(desk, "CBC").done());
    ASSERT_TRUE(desk.save().done());
    ASSERT_TRUE(remove(desk, "CBC").done());
    EXPECT_TRUE(desk.controls().save) << "the emptied invoice is still saved";
    ASSERT_TRUE(desk.save().done());
    EXPECT_FALSE(desk.exists());
    for (const char* table : {"Lab", "LabTest", "TestSpecimen", "TestAlert"})
        EXPECT_EQ(rows(QString("SELECT count(*) FROM %1").arg(table)), Rows{"0"}) << table;
    EXPECT_TRUE(account(3, {"Code"}).empty());
    EXPECT_FALSE(desk.controls().save);

    ASSERT_TRUE(add(desk, "ESR").done());
    ASSERT_TRUE(desk.save().done());
    EXPECT_EQ(desk.number(), 1);
    ASSERT_TRUE(remove(desk, "ESR").done());
    enterResult(1, 1, "25");
    const auto refused = desk.save();
    EXPECT_EQ(refused.notice.text, "The test result is already entered. Cannot be deleted.");
    EXPECT_EQ(shown(desk), (Rows{"1 | ESR | ESR WESTERGREN | . | 300 | 0 | 300"})) << "shown again as saved";
    EXPECT_EQ(labTests(1), (Rows{"1 | 1 | 2 | ESR | 1 | 1 | 25 | ... | Y | 1"}));
    EXPECT_EQ(account(3, {"Code"}), (Rows{"ESR"}));
}

// The catalogue reordered between booking and saving: each line still gets its own test's result
// lines, and TSNO is the test's serial at the save.
TEST_P(LabInvoiceTest, ACatalogueReorderBeforeTheSaveBooksTheRightTests) {
    LabInvoice desk(session());
    desk.load(visit());
    ASSERT_TRUE(add(desk, "CBC").done());
    ASSERT_TRUE(add(desk, "ESR").done());
    session().Execute(
        "UPDATE TMain SET SNO = CASE Code WHEN 'CBC' THEN 2 ELSE 1 END WHERE Code IN ('CBC', 'ESR')");
    ASSERT_TRUE(desk.save().done());
    EXPECT_EQ(rows("SELECT SNO, TSNO, Code, count(*) FROM LabTest GROUP BY SNO, TSNO, Code ORDER BY SNO"),
              (Rows{"1 | 2 | CBC | 3", "2 | 1 | ESR | 1"}));
}

// The search takes its text literally: a code, or the start of a name, by name.
TEST_P(LabInvoiceTest, SearchFindsCodesAndNameStartsLiterally) {
    struct Case {
        QString text;
        QStringList codes;
    };
    const std::vector<Case> cases{{"CB", {"CBX", "CBC"}},
                                  {"esr", {"ESR"}},
                                  {" esr w", {"ESR"}},
                                  {"C_", {}},
                                  {"%", {}},
                                  {"O'", {}},
                                  {"", {}}};
    LabInvoice desk(session());
    desk.load(visit());
    for (const Case& c : cases) {
        QStringList found;
        for (const reception::LabTestChoice& test : desk.find(c.text))
            found << test.code;
        EXPECT_EQ(found, c.codes) << c.text.toStdString();
    }
    const auto unpriced = desk.find("CBX");
    ASSERT_EQ(unpriced.size(), 1u);
    EXPECT_FALSE(LabInvoice::PriceLocked(unpriced.front()));
}

// What adding refuses or asks, and what each leaves on the invoice.
TEST_P(LabInvoiceTest, AddingRefusesAndAsks) {
    struct Case {
        LabEntry entry;
        std::vector<bool> answers;
        OutcomeResult result;
        QString message;
        Rows lines;
    };
    const Rows one{"1 | CBC | CBC | . | 500 | 0 | 500"};
    const std::vector<Case> cases{
        {{"", "", "0", ""}, {}, OutcomeResult::Declined, "", one},
        {{"XYZ", "", "0", ""},
         {},
         OutcomeResult::Refused,
         "Invalid test: The Test with Code : XYZ' does not exit. Please enter correct code.",
         one},
        {{"ESR", "", "600", ""},
         {},
         OutcomeResult::Refused,
         "Discount??: Discount should not be greater that total price.",
         one},
        {{"CBC", "", "0", ""}, {false}, OutcomeResult::Declined, "", one},
        {{"CBC", "", "100", "Urine"},
         {true},
         OutcomeResult::Done,
         "",
         {"1 | CBC | CBC | . | 500 | 0 | 500", "2 | CBC | CBC | Urine | 500 | 100 | 400"}},
        {{"CBX", "250", "50", ""},
         {},
         OutcomeResult::Done,
         "",
         {"1 | CBC | CBC | . | 500 | 0 | 500", "2 | CBX | CBA COUNT | . | 250 | 50 | 200"}},
        {{"ESR", "9999", "0", ""},
         {},
         OutcomeResult::Done,
         "",
         {"1 | CBC | CBC | . | 500 | 0 | 500", "2 | ESR | ESR WESTERGREN | . | 300 | 0 | 300"}},
    };
    for (const Case& c : cases) {
        LabInvoice desk(session());
        desk.load(visit());
        ASSERT_TRUE(add(desk, "CBC").done());
        ScriptedAsk ask(c.answers);
        const auto outcome = desk.add(c.entry, ask.ask());
        EXPECT_EQ(outcome.result, c.result) << c.entry.code.toStdString();
        EXPECT_EQ(outcome.refused() ? outcome.notice.title + ": " + outcome.notice.text : QString(),
                  c.message);
        EXPECT_EQ(shown(desk), c.lines) << c.entry.code.toStdString();
        if (!c.answers.empty()) {
            EXPECT_EQ(
                ask.asked,
                QStringList{"Duplicate: This test is already entered. Do you want to add another test?"});
        }
    }
}

// Discounts typed into the lines, lines of an earlier accounts session, a visit not saved or read-only,
// and a user without the rights.
TEST_P(LabInvoiceTest, LineEditsAndLockedVisits) {
    LabInvoice desk(session());
    desk.load(visit());
    ASSERT_TRUE(add(desk, "CBC").done());
    const auto tooLarge = desk.setDiscount(line(desk, "CBC"), Money::fromWhole(501));
    EXPECT_EQ(tooLarge.notice.title + ": " + tooLarge.notice.text, "Extra L Disc: Extra Large Discount.");
    ASSERT_TRUE(desk.setDiscount(line(desk, "CBC"), Money::fromWhole(100)).done());
    EXPECT_EQ(shown(desk), (Rows{"1 | CBC | CBC | . | 500 | 100 | 400"}));
    ASSERT_TRUE(desk.save().done());

    LabInvoice later(session());
    later.load(visit(2));
    const LabLine earlier = line(later, "CBC");
    EXPECT_FALSE(later.editable(earlier));
    EXPECT_EQ(later.setDiscount(earlier, Money::fromWhole(10)).result, OutcomeResult::Declined);
    ScriptedAsk none;
    const auto previous = later.remove(earlier, none.ask());
    EXPECT_EQ(previous.notice.text, "Cannot delete record of previous session.");

    for (const reception::ChargeVisit& locked : {reception::ChargeVisit{MrNumber, 1, false, false, false},
                                                 reception::ChargeVisit{MrNumber, 1, true, true, true}}) {
        LabInvoice lockedDesk(session());
        lockedDesk.load(locked);
        EXPECT_TRUE(add(lockedDesk, "ESR").refused());
        EXPECT_TRUE(lockedDesk.save().refused());
        const auto controls = lockedDesk.controls();
        EXPECT_FALSE(controls.add || controls.save || controls.remove || controls.discount);
    }

    session().values().currentRights = RightsMatrix();
    LabInvoice withoutRights(session());
    withoutRights.load(visit());
    EXPECT_TRUE(add(withoutRights, "ESR").refused());
    EXPECT_TRUE(withoutRights.save().refused());
    EXPECT_EQ(account(3, {"Code", "CAST(Disc AS INTEGER)"}), (Rows{"CBC | 100"}));
}

// A visit's invoices: a new invoice gets the next number, loading the visit shows the latest, and
// the invoice list opens an earlier one with its lines.
TEST_P(LabInvoiceTest, AVisitKeepsSeveralInvoices) {
    LabInvoice desk(session());
    desk.load(visit());
    ASSERT_TRUE(add(desk, "CBC").done());
    ASSERT_TRUE(desk.save().done());
    desk.newInvoice();
    EXPECT_EQ(desk.number(), 2);
    EXPECT_TRUE(desk.lines().empty());
    ASSERT_TRUE(add(desk, "ESR").done());
    ASSERT_TRUE(desk.save().done());

    LabInvoice shownAgain(session());
    shownAgain.load(visit());
    EXPECT_EQ(shownAgain.invoices(), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(shownAgain.number(), 2);
    EXPECT_EQ(shown(shownAgain), (Rows{"1 | ESR | ESR WESTERGREN | . | 300 | 0 | 300"}));
    ASSERT_TRUE(shownAgain.open(1).done());
    EXPECT_EQ(shown(shownAgain), (Rows{"1 | CBC | CBC | . | 500 | 0 | 500"}));
    EXPECT_EQ(account(3, {"Code", "LabNo"}), (Rows{"CBC | 1", "ESR | 2"}));
}

MEDVALE_ON_BOTH_BACKENDS(LabInvoiceTest);

} // namespace
} // namespace medvale::test
