/*
 * Exercises the laboratory test catalogue against the database: saving single-page (A/B) and
 * single-line (C/D) tests, refusing bad input and missing rights, deleting, swapping print order,
 * and the search and price-list queries. The fixture flattens results into " | "-joined strings.
 * catalogueRows lists TMain by SNO, structureRows joins each heading of a code to its lines, and
 * listed turns a Price column into a Money amount. Case loops clear TMain, or more tables, before
 * each case, so no case sees another's rows. ScriptedAsk supplies the answers to confirmation
 * questions and records each question asked.
 */
#include "LaboratoryTest.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace medvale::test {
namespace {

using laboratory::TestCatalogue;
using laboratory::TestEntry;
using laboratory::TestSearch;

// An entry of the A/B tab, or of the C/D tab without unit, result and range.
TestEntry Entry(const QString& code, const QString& name, const QString& price, const QString& type,
                qint64 heading) {
    // Unit, result and range stay empty.
    return {code, name, price, type, heading, {}, {}, {}};
}

class TestCatalogueTest : public LaboratoryTest {
protected:
    Rows catalogueRows() {
        // Seven TMain columns in SNO order. Price comes out as an amount such as "100.00".
        return listed({"SELECT Code, SNO, Name, POP, HID, Price, AccTID FROM TMain ORDER BY SNO", {}}, 7);
    }
    Rows structureRows(const QString& code) {
        // The LEFT OUTER JOIN keeps a heading that has no lines, giving empty line columns. Rows
        // are ordered by heading print number, then line print number.
        return rows("SELECT THeading.HSNO, THeading.Heading, THeading.HPNO, TDes.DSNO, TDes.DES, TDes.UNIT,"
                    " TDes.RESULT, TDes.Range, TDes.DPNO FROM THeading"
                    " LEFT OUTER JOIN TDes ON TDes.CODE = THeading.Code AND TDes.HSNO = THeading.HSNO"
                    " WHERE THeading.Code = ? ORDER BY THeading.HPNO, TDes.DPNO",
                    {code});
    }
    // The first columns of the rows, a price as an amount.
    Rows listed(const laboratory::ListQuery& query, int columns) {
        Rows result;
        QSqlQuery found = session().Execute(query.sql, query.values);
        // indexOf gives -1 when the query has no Price column. No column index matches -1, so
        // every cell is then plain text.
        const int price = found.record().indexOf("Price");
        while (found.next()) {
            QStringList cells;
            // Only the first `columns` fields are read, so callers can compare a prefix of a wider
            // query.
            for (int column = 0; column < columns; ++column)
                cells << (column == price ? Money::fromSql(found.value(column)).toString()
                                          : found.value(column).toString());
            result.push_back(cells.join(" | ").toStdString());
        }
        return result;
    }
};

// A C or D test keeps one heading and one line carrying its name; an empty range is stored as ".",
// a range of several lines exactly as typed, and a second save overwrites without a question.
TEST_P(TestCatalogueTest, SingleLineTestKeepsOneHeadingAndOneLine) {
    // A multi-line range of 24 + 17×200 = 3424 characters, checked to be stored unchanged.
    const QString longRange = "Men: 13-17\nWomen: 12-15\n" + QString("Children: 11-14. ").repeated(200);
    struct Case {
        const char* type;
        QString range;
        QString stored;
    };
    // An empty range and a blank one both become ".", and the long range is kept as typed.
    const Case cases[] = {{"C", "", "."}, {"D", "   ", "."}, {"C", longRange, longRange}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + c.range.left(10).toStdString());
        session().Execute("DELETE FROM TMain");
        ScriptedAsk none;
        // The blanks around code, unit and result are dropped when saving ("SUGAR", "mg/dl",
        // "90"). The empty price is stored as 0.00.
        TestEntry entry{" SUGAR ", "Blood sugar (fasting)", "", c.type, 2, " mg/dl ", " 90 ", c.range};
        const auto saved = catalogue().saveSingleLine(entry, none.ask());
        ASSERT_TRUE(saved.done()) << saved.notice.text.toStdString();
        // The saved value matches the SNO of 1 in catalogueRows, since TMain was emptied first.
        EXPECT_EQ(saved.value, 1);
        EXPECT_EQ(catalogueRows(), Rows{QString("SUGAR | 1 | Blood sugar (fasting) | %1 | 2 | 0.00 | 120")
                                            .arg(c.type)
                                            .toStdString()});
        QSqlQuery range = session().Execute("SELECT Range FROM TDes WHERE CODE = 'SUGAR'");
        ASSERT_TRUE(range.next());
        EXPECT_EQ(range.value(0).toString(), c.stored);
        EXPECT_EQ(rows("SELECT count(*) FROM QTestMain WHERE CODE = 'SUGAR'"), Rows{"1"});

        // The second save, whose name holds an apostrophe, has no answers scripted. It overwrites
        // without a question, and both the heading and the line take the new name.
        entry.name = "Sugar O'Brien";
        entry.price = "250.50";
        ASSERT_TRUE(catalogue().saveSingleLine(entry, none.ask()).done());
        EXPECT_EQ(structureRows("SUGAR"),
                  Rows{QString("1 | Sugar O'Brien | 1 | 1 | Sugar O'Brien | mg/dl | 90 | %1 | 1")
                           .arg(c.stored)
                           .toStdString()});
        // The lookup by "sugar" finds "SUGAR", so find ignores case.
        const std::optional<laboratory::CatalogueTest> found = catalogue().find("sugar");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->price.toString(), "250.50");
        EXPECT_EQ(found->headingName, "CHEMISTRY");
        EXPECT_EQ(found->range, c.stored);
        EXPECT_EQ(found->unit, "mg/dl");
    }
}

// Saving under a code that exists asks first; No changes nothing. A C/D save over an A/B test
// replaces its headings and lines by the one heading and line; one over a C/D test does not ask.
TEST_P(TestCatalogueTest, ExistingCodeIsChangedOnlyAfterYes) {
    struct Case {
        const char* what;
        const char* existingType;
        const char* savedType;
        bool answer;
        bool asked;
        Rows catalogue;
        Rows structure;
    };
    // The two A/B lines under heading "Blood", with empty unit, result and range. Every case that
    // keeps the A/B structure expects them unchanged.
    const Rows untouchedAB{"1 | Blood | 1 | 1 | Haemoglobin |  |  |  | 1",
                           "1 | Blood | 1 | 2 | Platelets |  |  |  | 2"};
    const std::vector<Case> cases{
        {"A over A, No",
         "A",
         "B",
         false,
         true,
         {"CBC | 1 | Blood count | A | 1 | 100.00 | 120"},
         untouchedAB},
        {"A over A, Yes", "A", "B", true, true, {"CBC | 1 | Full count | B | 2 | 300.00 | 120"}, untouchedAB},
        {"C over A, No",
         "A",
         "C",
         false,
         true,
         {"CBC | 1 | Blood count | A | 1 | 100.00 | 120"},
         untouchedAB},
        {"C over A, Yes",
         "A",
         "C",
         true,
         true,
         {"CBC | 1 | Full count | C | 2 | 300.00 | 120"},
         {"1 | Full count | 1 | 1 | Full count | g/dl | 14 | 12-16 | 1"}},
        {"A over C, No",
         "C",
         "A",
         false,
         true,
         {"CBC | 1 | Blood count | C | 1 | 100.00 | 120"},
         {"1 | Blood count | 1 | 1 | Blood count | mg/dl |  | 1-2 | 1"}},
        {"D over C, no question",
         "C",
         "D",
         false,
         false,
         {"CBC | 1 | Full count | D | 2 | 300.00 | 120"},
         {"1 | Full count | 1 | 1 | Full count | g/dl | 14 | 12-16 | 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session().Execute("DELETE FROM TMain");
        addTest(c.existingType, "CBC", "Blood count");
        // Only an A/B test gets this two-line heading. A C/D test's single heading and line carry
        // its name, as the "A over C" expectation shows.
        if (!TestCatalogue::IsSingleLine(c.existingType))
            addHeading("CBC", "Blood", {"Haemoglobin", "Platelets"});

        // One answer is scripted only when a question is expected. An unexpected question then has
        // no answer to take.
        ScriptedAsk ask(c.asked ? std::vector<bool>{c.answer} : std::vector<bool>{});
        const TestEntry entry{"CBC", "Full count", "300", c.savedType, 2, "g/dl", "14", "12-16"};
        const auto saved = TestCatalogue::IsSingleLine(c.savedType)
                               ? catalogue().saveSingleLine(entry, ask.ask())
                               : catalogue().saveSinglePage(entry, ask.ask());
        EXPECT_EQ(ask.asked, c.asked
                                 ? QStringList{"Change?: A test with this code is already exist. Do you want "
                                               "to change?"}
                                 : QStringList{});
        // Declined only when the question was asked and answered No. Every other case completes.
        EXPECT_EQ(saved.result, c.asked && !c.answer ? OutcomeResult::Declined : OutcomeResult::Done);
        EXPECT_EQ(catalogueRows(), c.catalogue);
        EXPECT_EQ(structureRows("CBC"), c.structure);
    }
}

TEST_P(TestCatalogueTest, RefusedSavesWriteNothing) {
    struct Case {
        const char* what;
        TestEntry entry;
        const char* title;
        const char* text;
        TestCatalogue::Field focus;
        // Picks saveSinglePage unless a case sets false for the C/D save.
        bool singlePage = true;
    };
    // "C on the A/B tab" passes type C to saveSinglePage. Heading 9 has no row.
    const Case cases[] = {
        {"no code", Entry("  ", "CBC", "1", "A", 1), "Code", "Enter Test Code please.",
         TestCatalogue::Field::Code},
        {"no name", Entry("CBC", " ", "1", "C", 1), "Name", "Enter Test Name please.",
         TestCatalogue::Field::Name, false},
        {"A without heading", Entry("CBC", "CBC", "1", "A", 0), "Head Name", "Enter Test heading please.",
         TestCatalogue::Field::Heading},
        {"C without heading", Entry("CBC", "CBC", "1", "C", 0), "Head Name", "Enter Test heading please.",
         TestCatalogue::Field::Heading, false},
        {"heading that is gone", Entry("CBC", "CBC", "1", "B", 9), "Head Name", "Enter Test heading please.",
         TestCatalogue::Field::Heading},
        {"C on the A/B tab", Entry("CBC", "CBC", "1", "C", 1), "Type", "Choose the report type please.",
         TestCatalogue::Field::Type},
        {"price not a number", Entry("CBC", "CBC", "12a", "A", 1), "Price", "Enter a valid price please.",
         TestCatalogue::Field::Price},
        {"negative price", Entry("CBC", "CBC", "-5", "D", 1), "Price", "Enter a valid price please.",
         TestCatalogue::Field::Price, false},
        {"huge price", Entry("CBC", "CBC", "99999999999999", "A", 1), "Price", "Enter a valid price please.",
         TestCatalogue::Field::Price},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedAsk none;
        const auto outcome = c.singlePage ? catalogue().saveSinglePage(c.entry, none.ask())
                                          : catalogue().saveSingleLine(c.entry, none.ask());
        EXPECT_TRUE(outcome.refused());
        EXPECT_EQ(outcome.notice.title, c.title);
        EXPECT_EQ(outcome.notice.text, c.text);
        EXPECT_EQ(outcome.focus, c.focus);
    }
    // Every case was refused, so TMain never gained a row.
    EXPECT_EQ(rows("SELECT count(*) FROM TMain"), Rows{"0"});
}

// Each action checks its own right; without it nothing is written.
TEST_P(TestCatalogueTest, EveryActionChecksItsRight) {
    addTest("A", "CBC", "Blood count");
    addTest("C", "ESR", "ESR");
    const qint64 blood = addHeading("CBC", "Blood", {"Haemoglobin"});
    // The rights are replaced by a default-constructed RightsMatrix, and every action below is
    // expected to be refused.
    session().values().currentRights = RightsMatrix();
    EXPECT_FALSE(catalogue().controls().saving);
    ScriptedAsk none;
    const TestEntry entry = Entry("NEW", "New", "1", "A", 1);
    // Each action is a lambda returning whether it was refused, so the loop can name the one that
    // wasn't.
    const std::vector<std::pair<const char*, std::function<bool()>>> actions{
        {"save A/B",
         [&] {
             return catalogue().saveSinglePage(entry, none.ask()).refused();
         }},
        {"save C/D",
         [&] {
             return catalogue().saveSingleLine(Entry("NEW", "New", "1", "C", 1), none.ask()).refused();
         }},
        {"delete",
         [&] {
             return catalogue().remove("ESR", none.ask()).refused();
         }},
        {"test up",
         [&] {
             return catalogue().swapPrintOrder("CBC", "ESR").refused();
         }},
        {"new heading row",
         [&] {
             // A heading id of 0 stands for a new heading row, unlike the existing id of `blood`
             // below.
             return structure().saveHeading("CBC", {0, "Cells", 0}).refused();
         }},
        {"changed heading row",
         [&] {
             return structure().saveHeading("CBC", {blood, "Cells", 1}).refused();
         }},
        {"new line",
         [&] {
             return structure().saveLine("CBC", {blood, 0, "WBC", "", "", "", 0}).refused();
         }},
        {"heading down",
         [&] {
             return structure().moveHeading("CBC", blood, 1).refused();
         }},
        {"report heading",
         [&] {
             return headings().save("3", "SEROLOGY").refused();
         }},
        {"delete report heading",
         [&] {
             return headings().remove("2", none.ask()).refused();
         }},
        {"add test to heading",
         [&] {
             return headings().addTest(2, "CBC").refused();
         }},
    };
    for (const auto& [what, refused] : actions)
        EXPECT_TRUE(refused()) << what;
    // Nothing changed: both tests, CBC's one line and the two report headings are as before.
    EXPECT_EQ(catalogueRows(),
              (Rows{"CBC | 1 | Blood count | A | 1 | 100.00 | 120", "ESR | 2 | ESR | C | 1 | 100.00 | 120"}));
    EXPECT_EQ(structureRows("CBC"), Rows{"1 | Blood | 1 | 1 | Haemoglobin |  |  |  | 1"});
    EXPECT_EQ(rows("SELECT count(*) FROM TestRepHeading"), Rows{"2"});
}

// A test used by a patient's bill, account, specimen or a desk's booking is not deleted; a free one
// goes with its headings and lines, leaving no orphan row.
TEST_P(TestCatalogueTest, DeleteTakesHeadingsAndLinesUnlessTheTestIsUsed) {
    const QString attached = "Some records are attached to this test code. Cannot delete it.";
    // Creates a patient, a history row with a PR number and lab invoice 1 for the cases that need
    // a bill.
    const auto bill = [&] {
        session().Execute("INSERT INTO Patients (PName) VALUES ('ALI')");
        session().Execute("INSERT INTO PHistory (PID, PRNo) SELECT max(PID), '202612-00001' FROM Patients");
        session().Execute("INSERT INTO Lab (InvNo, PRNo) VALUES (1, '202612-00001')");
    };
    struct Case {
        const char* what;
        std::function<void()> use;
    };
    const std::vector<Case> cases{
        {"booked on a bill",
         [&] {
             bill();
             // The booked code is lowercase "cbc", yet it still blocks deleting "CBC".
             session().Execute("INSERT INTO LabTest (RnSNO, SNO, InvNo, Code) VALUES (1, 1, 1, 'cbc')");
         }},
        {"charged to a patient",
         [&] {
             session().Execute("INSERT INTO PAccount (LOC, ActNo, Code, PRNo) VALUES (3, 120, 'CBC', 'X')");
         }},
        {"specimen of a bill",
         [&] {
             bill();
             session().Execute("INSERT INTO TestSpecimen (InvNo, Code, Specimen) VALUES (1, 'CBC', 'Blood')");
         }},
        {"being booked at a desk",
         [&] {
             session().Execute("INSERT INTO TempLabAcc (SNO, Code, CompN) VALUES (1, 'CBC', 'WS-2')");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a TMain holding only the tests it adds, and only its own use rows.
        for (const char* table :
             {"TestSpecimen", "LabTest", "Lab", "PHistory", "Patients", "PAccount", "TempLabAcc", "TMain"})
            session().Execute(QString("DELETE FROM %1").arg(table));
        addTest("A", "CBC", "Blood count");
        addHeading("CBC", "Blood", {"Haemoglobin", "Platelets"});
        addTest("C", "ESR", "ESR");
        c.use();

        ScriptedAsk none;
        const auto refused = catalogue().remove("CBC", none.ask());
        EXPECT_EQ(refused.notice.title, "Delete");
        EXPECT_EQ(refused.notice.text, attached);
        // The refused delete leaves CBC's two lines in place.
        EXPECT_EQ(rows("SELECT count(*) FROM TDes WHERE CODE = 'CBC'"), Rows{"2"});

        ScriptedAsk no({false});
        EXPECT_EQ(catalogue().remove("ESR", no.ask()).result, OutcomeResult::Declined);
        ScriptedAsk yes({true});
        // The blanks around " ESR " are dropped, so the free test goes after Yes.
        EXPECT_TRUE(catalogue().remove(" ESR ", yes.ask()).done());
        EXPECT_EQ(yes.asked, QStringList{"Delete: Do you want to delete this test record?"});
        EXPECT_EQ(rows("SELECT Code FROM TMain"), Rows{"CBC"});
        // No heading or line is left whose code is missing from TMain.
        EXPECT_EQ(rows("SELECT count(*) FROM THeading WHERE Code NOT IN (SELECT Code FROM TMain)"),
                  Rows{"0"});
        EXPECT_EQ(rows("SELECT count(*) FROM TDes WHERE CODE NOT IN (SELECT Code FROM TMain)"), Rows{"0"});
    }
    // The loop's last case left only the desk booking using CBC. Removing it frees CBC for
    // deletion.
    session().Execute("DELETE FROM TempLabAcc");
    ScriptedAsk yes({true});
    ASSERT_TRUE(catalogue().remove("CBC", yes.ask()).done());
    // ESR went in the loop and CBC goes now, so no heading or line remains.
    EXPECT_EQ(rows("SELECT (SELECT count(*) FROM THeading) + (SELECT count(*) FROM TDes)"), Rows{"0"});
}

// "Test Up"/"Test Down" swap the print order of two tests; the bills' views follow the catalogue by
// code, so a booked test keeps its own lines and prints in the new order.
TEST_P(TestCatalogueTest, PrintOrderSwapsAndBillsFollowTheCode) {
    addTest("A", "CBC", "Blood count");
    addHeading("CBC", "Blood", {"Haemoglobin"});
    addTest("C", "ESR", "ESR");
    addTest("D", "LFT", "Liver");
    // The first two columns, SNO and code, initially in the order the tests were added.
    EXPECT_EQ(listed(TestCatalogue::PrintOrder("", ""), 2), (Rows{"1 | CBC", "2 | ESR", "3 | LFT"}));

    session().Execute("INSERT INTO Patients (PName) VALUES ('ALI')");
    session().Execute("INSERT INTO PHistory (PID, PRNo) SELECT max(PID), '202612-00001' FROM Patients");
    session().Execute("INSERT INTO Lab (InvNo, PRNo) VALUES (1, '202612-00001')");
    session().Execute(
        "INSERT INTO LabTest (RnSNO, SNO, InvNo, TSNO, Code, HSNO, DSNO, Result, PRT, TrackR)"
        " VALUES (1, 1, 1, 1, 'CBC', 1, 1, '13', 'Y', 1), (2, 2, 1, 2, 'ESR', 1, 1, '', 'Y', 0)");

    // CBC↔ESR gives ESR 1, CBC 2, LFT 3. Then CBC↔LFT gives ESR 1, LFT 2, CBC 3.
    ASSERT_TRUE(catalogue().swapPrintOrder("CBC", "ESR").done());
    ASSERT_TRUE(catalogue().swapPrintOrder("CBC", "LFT").done());
    EXPECT_EQ(listed(TestCatalogue::PrintOrder("", ""), 2), (Rows{"1 | ESR", "2 | LFT", "3 | CBC"}));
    // The bill's CBC line was stored with TSNO 1, yet the view shows 3. The view takes the order
    // from the catalogue by code.
    EXPECT_EQ(rows("SELECT Code, TSNO, DES, TName, HEADING FROM QLabTest ORDER BY TSNO"),
              (Rows{"ESR | 1 | ESR | ESR | ESR", "CBC | 3 | Haemoglobin | Blood count | Blood"}));
    EXPECT_EQ(rows("SELECT Code, OrdSNO, RTYpe, HeadName, PRNTS FROM QLabTestDone ORDER BY OrdSNO"),
              (Rows{"ESR | 1 | Mixed Short Reults | HAEMATOLOGY | 0",
                    "CBC | 3 | One Test on one page | HAEMATOLOGY | 0"}));
    EXPECT_EQ(rows("SELECT Code, HSNO, DSNO, RESULT FROM QTestMain ORDER BY SNO"),
              (Rows{"ESR | 1 | 1 | ", "LFT | 1 | 1 | ", "CBC | 1 | 1 | "}));
}

// The searches take their text literally: quotes, % and _ match only themselves.
TEST_P(TestCatalogueTest, SearchesMatchTheirTextLiterally) {
    addTest("A", "CBC", "Blood count");
    addTest("B", "T_3", "T3 10% free");
    addTest("C", "TX3", "TX3 O'Neil");
    addTest("D", "LFT", "Liver 10 tests");
    struct Case {
        const char* what;
        laboratory::ListQuery query;
        Rows expected;
    };
    // "T_" matches T_3 but not TX3, and "10%" skips "Liver 10 tests", so _ and % are literal.
    // "o'neil" finds "O'Neil" despite the quote and the case. T_3 is type B, so the C/D list by
    // "T_" finds nothing.
    const std::vector<Case> cases{
        {"code with _", TestCatalogue::TestList(TestSearch::Code, "T_", ""), {"T_3"}},
        {"name with %", TestCatalogue::TestList(TestSearch::Name, "10%", ""), {"T_3"}},
        {"name with a quote", TestCatalogue::TestList(TestSearch::Name, "o'neil", ""), {"TX3"}},
        {"type only", TestCatalogue::TestList(TestSearch::Name, "", "D"), {"LFT"}},
        {"name and type", TestCatalogue::TestList(TestSearch::Name, "t", "B"), {"T_3"}},
        {"print order", TestCatalogue::PrintOrder("%", ""), {"T_3"}},
        {"C/D list by start of name", TestCatalogue::SingleLineList("tx"), {"TX3"}},
        {"C/D list takes _ literally", TestCatalogue::SingleLineList("T_"), {}},
        {"tests in heading by start", laboratory::ReportHeadings::TestsIn(1, "T3 1"), {"T_3"}},
        {"tests elsewhere", laboratory::ReportHeadings::TestsNotIn(2, "L"), {"LFT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows codes;
        QSqlQuery found = session().Execute(c.query.sql, c.query.values);
        // The query shapes differ, so the Code column is found by name.
        const int column = found.record().indexOf("Code");
        while (found.next())
            codes.push_back(found.value(column).toString().toStdString());
        EXPECT_EQ(codes, c.expected);
    }
}

// The price list: every test by heading and name, or the ticked types only; none ticked, no test.
TEST_P(TestCatalogueTest, PriceListByTickedTypes) {
    addTest("A", "CBC", "Blood count", 1, "300");
    addTest("C", "SUGAR", "Sugar", 2, "120.50");
    // An empty price is listed as 0.00.
    addTest("D", "ESR", "ESR", 1, "");
    // Ordered by heading name, then test name: CHEMISTRY comes before HAEMATOLOGY, and "Blood
    // count" before "ESR".
    EXPECT_EQ(listed(TestCatalogue::PriceList(std::nullopt), 5),
              (Rows{"CHEMISTRY | C | SUGAR | Sugar | 120.50", "HAEMATOLOGY | A | CBC | Blood count | 300.00",
                    "HAEMATOLOGY | D | ESR | ESR | 0.00"}));
    EXPECT_EQ(listed(TestCatalogue::PriceList(QStringList{"A", "C"}), 3),
              (Rows{"CHEMISTRY | C | SUGAR", "HAEMATOLOGY | A | CBC"}));
    // An empty tick list gives no rows, unlike nullopt, which gives every test.
    EXPECT_EQ(listed(TestCatalogue::PriceList(QStringList{}), 3), Rows{});
}

MEDVALE_ON_BOTH_BACKENDS(TestCatalogueTest);

} // namespace
} // namespace medvale::test
