#include "laboratory/TestReports.h"
#include "ResultEntryTest.h"
#include "core/Settings.h"
#include "laboratory/TestReportDocument.h"
#include "support/PdfText.h"
#include "ui/report/DocumentOutput.h"
#include "ui/report/ReportDocument.h"

#include <QTemporaryDir>

namespace medvale::test {
namespace {

using laboratory::ReportedTest;
using laboratory::TestReport;
using laboratory::TestReportKind;
using laboratory::TestReports;
using Rows = std::vector<std::string>;

// An invoice with tests of every report type: CBC and ESR (A, haematology), LFT, RFT and LIPID (B,
// chemistry), SUGAR (C, chemistry) and WIDAL (D, serology); a second invoice holds CBC alone. Every
// line starts without a result.
class TestReportsTest : public ResultEntryTest {
protected:
    void SetUp() override {
        ResultEntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto& [hid, name] :
             std::vector<std::pair<int, QString>>{{1, "HAEMATOLOGY"}, {2, "CHEMISTRY"}, {3, "SEROLOGY"}})
            session().Execute("INSERT INTO TestRepHeading (HID, HeadName) VALUES (?, ?)", {hid, name});
        addTyped(3, "LFT", "LIVER FUNCTION", "B", 2, {"BILIRUBIN", "ALT", "ALP"});
        addTyped(4, "RFT", "RENAL FUNCTION", "B", 2, {"UREA", "CREATININE"});
        addTyped(5, "LIPID", "LIPID PROFILE", "B", 2, {"CHOLESTEROL"});
        addTyped(6, "SUGAR", "BLOOD SUGAR", "C", 2, {"RANDOM SUGAR"});
        addTyped(7, "WIDAL", "WIDAL", "D", 3, {"WIDAL TEST"});
        labNo_ = book({"CBC", "ESR", "LFT", "RFT", "LIPID", "SUGAR", "WIDAL"});
        otherLabNo_ = book({"CBC"});
        session().Execute("UPDATE LabTest SET Result = NULL");
    }

    void addTyped(qint64 sno, const QString& code, const QString& name, const QString& pop, int hid,
                  const QStringList& lines) {
        addTest(sno, code, name, 100, lines);
        session().Execute("UPDATE TMain SET POP = ?, HID = ? WHERE Code = ?", {pop, hid, code});
    }

    void result(const QString& code, int dsno, const QVariant& result, const QString& prt = "Y") {
        session().Execute("UPDATE LabTest SET Result = ?, PRT = ? WHERE InvNo = ? AND Code = ? AND DSNO = ?",
                          {result, prt, labNo_, code, dsno});
    }

    // The lines of the example: some printable, some marked not to print, some blank or empty.
    void enterResults() {
        result("CBC", 1, "13.5");
        result("CBC", 2, "8000", "N");
        result("CBC", 3, " ");
        result("ESR", 1, "12");
        result("LFT", 1, "0.8");
        result("LFT", 2, " ");
        result("LFT", 3, "120", "N");
        result("RFT", 1, "30");
        result("SUGAR", 1, "140");
        result("WIDAL", 1, "Typhi O 1:80, Typhi H 1:160");
    }

    TestReports opened() {
        TestReports reports(session());
        reports.open();
        reports.load(labNo_);
        return reports;
    }

    static std::optional<ReportedTest> testOf(TestReports& reports, const QString& code) {
        for (const ReportedTest& test : reports.tests())
            if (test.code == code)
                return test;
        ADD_FAILURE() << code.toStdString() << " is not listed";
        return std::nullopt;
    }

    static Rows groups(const TestReport& report) {
        Rows shown;
        for (const auto& group : report.groups)
            for (const auto& line : group.lines)
                shown.push_back(
                    (group.caption + " | " + line.description + " | " + line.result).toStdString());
        return shown;
    }

    Rows prints() {
        return rows(
            "SELECT Code, DSNO, Prints FROM LabTest WHERE InvNo = ? AND Prints > 0 ORDER BY Code, DSNO",
            {labNo_});
    }
    Rows reportTimes() { return rows("SELECT InvNo, DTime FROM Lab ORDER BY InvNo"); }

    QStringList pdfText(const TestReport& report) {
        const QString path = folder_.filePath(laboratory::TestReportLayout(report.kind) + ".pdf");
        ui::report::WritePdf(*laboratory::FillTestReport(session(), report), path);
        return PdfTextLines(path);
    }

    qint64 labNo_ = 0;
    qint64 otherLabNo_ = 0;
    QTemporaryDir folder_;
};

// A B print shows the printable B lines that hold a result, one group per test heading; every line
// of the B tests on it counts one print (LIPID printed nothing and keeps its count), "Show New Only"
// then lists the rest, and only this invoice gets its report time.
TEST_P(TestReportsTest, MultiTestPrintCountsOnlyTheTestsOnIt) {
    enterResults();
    TestReports reports = opened();
    clock().advanceSeconds(3600);
    const auto printed = reports.print(testOf(reports, "LFT"));
    ASSERT_TRUE(printed.done());
    EXPECT_EQ(printed.value.kind, TestReportKind::Multi);
    EXPECT_EQ(groups(printed.value),
              (Rows{"LIVER FUNCTION | BILIRUBIN | 0.8", "RENAL FUNCTION | UREA | 30"}));
    EXPECT_EQ(printed.value.header.testNames, "LIVER FUNCTION, RENAL FUNCTION");
    EXPECT_EQ(prints(), (Rows{"LFT | 1 | 1", "LFT | 2 | 1", "LFT | 3 | 1", "RFT | 1 | 1", "RFT | 2 | 1"}));
    EXPECT_EQ(reportTimes(), (Rows{"1 | 10:30:00", "2 | 00:00:00"}));
    EXPECT_TRUE(printed.value.header.reportDate.endsWith("  10:30:00"));

    reports.setNewOnly(true);
    Rows listed;
    for (const ReportedTest& test : reports.tests())
        listed.push_back(test.code.toStdString());
    EXPECT_EQ(listed, (Rows{"CBC", "ESR", "LIPID", "SUGAR", "WIDAL"}));
    EXPECT_FALSE(reports.testsRequired().contains("LIVER"));

    clock().advanceSeconds(60);
    ASSERT_TRUE(reports.print(testOf(reports, "LIPID")).done());
    EXPECT_EQ(reportTimes(), (Rows{"1 | 10:30:00", "2 | 00:00:00"})) << "the first report time stays";
}

// An A print shows the selected test alone, even with other A tests on the invoice; C and D print
// every test of their type grouped by report heading; D shows no remark.
TEST_P(TestReportsTest, EachTypePrintsItsOwnTests) {
    enterResults();
    session().Execute("UPDATE LabTest SET Remarks = ? WHERE InvNo = ? AND Code = 'ESR'",
                      {"Repeat in O'Neil's lab", labNo_});
    TestReports reports = opened();
    const auto single = reports.print(testOf(reports, "ESR"));
    ASSERT_TRUE(single.done());
    EXPECT_EQ(single.value.kind, TestReportKind::Single);
    EXPECT_EQ(groups(single.value), Rows{"ESR WESTERGREN | ESR | 12"});
    EXPECT_EQ(single.value.header.testNames, "ESR WESTERGREN");
    EXPECT_EQ(single.value.headName, "HAEMATOLOGY");
    EXPECT_EQ(single.value.remarks, "Repeat in O'Neil's lab");
    EXPECT_EQ(prints(), (Rows{"ESR | 1 | 1"}));

    const auto mixed = reports.print(testOf(reports, "SUGAR"));
    EXPECT_EQ(mixed.value.kind, TestReportKind::MixedShort);
    EXPECT_EQ(groups(mixed.value), Rows{"CHEMISTRY | RANDOM SUGAR | 140"});
    const auto longResults = reports.print(testOf(reports, "WIDAL"));
    EXPECT_EQ(longResults.value.kind, TestReportKind::MixedLong);
    EXPECT_EQ(groups(longResults.value), Rows{"SEROLOGY | WIDAL TEST | Typhi O 1:80, Typhi H 1:160"});
    EXPECT_EQ(prints(), (Rows{"ESR | 1 | 1", "SUGAR | 1 | 1", "WIDAL | 1 | 1"}));
}

// The combined report leaves out lines marked not to print and lines without a result, shows A/B
// tests with their lines and C/D tests as one row each, and changes no print count.
TEST_P(TestReportsTest, CombinedPrintHonoursThePrintMarks) {
    enterResults();
    TestReports reports = opened();
    reports.setCombined(true);
    EXPECT_TRUE(TestReports(session()).combined());
    const auto printed = reports.print(std::nullopt);
    ASSERT_TRUE(printed.done());
    Rows shown;
    for (const auto& heading : printed.value.headings)
        for (const auto& test : heading.tests) {
            shown.push_back(
                (heading.caption + " | " + test.testName + " | " + test.result + " | " + test.resultLong)
                    .toStdString());
            for (const auto& line : test.lines)
                shown.push_back(("    " + line.description + " | " + line.result).toStdString());
        }
    EXPECT_EQ(shown,
              (Rows{"HAEMATOLOGY | CBC |  | ", "    HB | 13.5", "HAEMATOLOGY | ESR WESTERGREN |  | ",
                    "    ESR | 12", "CHEMISTRY | LIVER FUNCTION |  | ", "    BILIRUBIN | 0.8",
                    "CHEMISTRY | RENAL FUNCTION |  | ", "    UREA | 30", "CHEMISTRY | BLOOD SUGAR | 140 | ",
                    "SEROLOGY | WIDAL |  | Typhi O 1:80, Typhi H 1:160"}));
    EXPECT_EQ(printed.value.note, "NOTE : ");
    EXPECT_EQ(prints(), Rows{});
    EXPECT_EQ(reportTimes(), (Rows{"1 | 09:30:00", "2 | 00:00:00"}));
}

// A lab number without an invoice prints nothing, on either kind of print.
TEST_P(TestReportsTest, NoInvoiceNoRecordToPrint) {
    TestReports reports = opened();
    const std::optional<ReportedTest> cbc = testOf(reports, "CBC");
    for (const bool combined : {false, true}) {
        reports.setCombined(combined);
        EXPECT_FALSE(reports.load(99));
        const auto printed = reports.print(cbc);
        ASSERT_TRUE(printed.refused()) << combined;
        EXPECT_EQ(printed.notice.title, "No Record.");
        EXPECT_EQ(printed.notice.text, "No record to print.");
    }
    EXPECT_EQ(reportTimes(), (Rows{"1 | 00:00:00", "2 | 00:00:00"}));
}

// Each report family through its PDF: the patient block, the groups and lines, long ranges of
// several lines and long results in full, the clinic's heading only when the option is on.
TEST_P(TestReportsTest, ReportsPrintAsPdf) {
    enterResults();
    const QString longRange = "Adults: 13.0 - 17.0\nChildren: 11.0 - 14.5\nNewborn: 14.0 - 24.0";
    session().Execute("UPDATE TDes SET Range = ? WHERE CODE = 'RFT' AND DSNO = 1", {longRange});
    session().Execute("UPDATE TDes SET Range = ? WHERE CODE = 'SUGAR'", {"70 - 140\nfasting 70 - 100"});
    const QString longResult = "Salmonella typhi O agglutinated at 1:80 and H at 1:160, paratyphi A and B "
                               "negative; repeat after one week to see a rising titre";
    result("WIDAL", 1, longResult);
    session().values().clinicName = "MEDVALE CLINIC";
    Settings(session()).write(cells::PrintLabReportHeading, 1);
    TestReports reports = opened();
    const auto joined = [](const QStringList& lines) {
        return lines.join("\n").toStdString();
    };

    const QStringList single = pdfText(reports.print(testOf(reports, "CBC")).value);
    EXPECT_TRUE(single.contains("MEDVALE CLINIC")) << joined(single);
    EXPECT_EQ(single.filter("HB 13.5").size(), 1) << joined(single);
    EXPECT_TRUE(single.filter("ESR").isEmpty()) << joined(single);

    const QStringList multi = pdfText(reports.print(testOf(reports, "RFT")).value);
    EXPECT_EQ(multi.filter("UREA 30 g/dl Adults: 13.0 - 17.0").size(), 1) << joined(multi);
    EXPECT_EQ(multi.filter("Children: 11.0 - 14.5").size(), 1) << joined(multi);
    EXPECT_EQ(multi.filter("Newborn: 14.0 - 24.0").size(), 1) << joined(multi);

    Settings(session()).write(cells::PrintLabReportHeading, 0);
    const QStringList mixed = pdfText(reports.print(testOf(reports, "SUGAR")).value);
    EXPECT_FALSE(mixed.join(" ").contains("MEDVALE CLINIC")) << joined(mixed);
    EXPECT_EQ(mixed.filter("RANDOM SUGAR 140 g/dl 70 - 140").size(), 1) << joined(mixed);
    EXPECT_EQ(mixed.filter("fasting 70 - 100").size(), 1) << joined(mixed);

    const QStringList longResults = pdfText(reports.print(testOf(reports, "WIDAL")).value);
    EXPECT_TRUE(longResults.join(" ").contains("WIDAL TEST Salmonella typhi")) << joined(longResults);
    EXPECT_TRUE(longResults.join(" ").contains("rising titre")) << joined(longResults);

    reports.setCombined(true);
    const QStringList combined = pdfText(reports.print(std::nullopt).value);
    EXPECT_EQ(combined.filter("CHEMISTRY").size(), 1) << joined(combined);
    EXPECT_EQ(combined.filter("BLOOD SUGAR 140 g/dl 70 - 140").size(), 1) << joined(combined);
    EXPECT_EQ(combined.filter("Newborn: 14.0 - 24.0").size(), 1) << joined(combined);
    EXPECT_TRUE(combined.filter("8000").isEmpty()) << joined(combined);
    EXPECT_TRUE(combined.join(" ").contains("rising titre")) << joined(combined);
}

// "Test Up" swaps the catalogue's print order of two neighbours; the first row cannot go up.
TEST_P(TestReportsTest, TestUpChangesTheCataloguePrintOrder) {
    TestReports reports = opened();
    const std::vector<ReportedTest> listed = reports.tests();
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(reports.moveUp(listed, 0).result, OutcomeResult::Declined);
    ASSERT_TRUE(reports.moveUp(listed, 1).done());
    EXPECT_EQ(reports.tests().front().code, listed[1].code);
    EXPECT_EQ(rows("SELECT Code, SNO FROM TMain WHERE Code IN ('CBC', 'ESR') ORDER BY Code"),
              (Rows{"CBC | 2", "ESR | 1"}));
}

MEDVALE_ON_BOTH_BACKENDS(TestReportsTest);

} // namespace
} // namespace medvale::test
