/*
 * Saves one visit through the reception's services with OPD, lab, X-ray and general charges, then
 * asks ReceptionReceipts for each kind of receipt and checks it as printed. Each receipt is shown
 * the way the screen shows it and saved from its preview as a PDF. That PDF is read back as text
 * and rendered at 300 dpi so zbarimg can decode its bar code, which must hold the MR number.
 * Further tests cover the small receipt size, direct printing against the preview, the print
 * counts written per printed line, and the notices for unsaved, empty, unknown or unpermitted
 * requests. pdftoppm and zbarimg must be on the path.
 */
#include "ChargeTabsTest.h"
#include "reception/GeneralCharges.h"
#include "reception/LabInvoice.h"
#include "reception/ReceptionReceipts.h"
#include "reception/ReceptionReports.h"
#include "reception/SpecialDiagnostics.h"
#include "reception/VisitRegistration.h"
#include "support/PdfText.h"
#include "support/RecordingPrinters.h"
#include "support/ScreenTestOf.h"
#include "ui/report/ReportPreview.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

namespace medvale::test {
namespace {

using reception::Receipt;
using reception::ReceptionReceipts;
using Rows = std::vector<std::string>;

// A visit saved through the reception's services with OPD charges, two lab tests, an X-ray and a
// general charge, and its receipts rendered to PDF the way the reception screen shows them.
class ReceiptsTest : public ScreenTestOf<ChargeTabsTest> {
protected:
    // CBC at 500 and ESR at 300 are added before the desk is built and the visit saved, so the lab
    // charges total 800.
    void SetUp() override {
        ScreenTestOf<ChargeTabsTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session().values().clinicName = "Riverside Clinic";
        session().values().clinicAddress = "12 Mall Road";
        session().Execute("UPDATE Info SET CHK = 1 WHERE SNO IN (1, 2)");
        addTest(1, "CBC", "COMPLETE BLOOD COUNT", 500);
        addTest(2, "ESR", "ESR WESTERGREN", 300);
        desk = std::make_unique<Desk>(session());
        saveVisit();
    }
    void registerScreens(ui::ScreenRegistry&) override {}

    // Writes the test's TMain row, with one heading and one description line under its code.
    void addTest(qint64 sno, const QString& code, const QString& name, int price) {
        session().Execute("INSERT INTO TMain (SNO, Code, Name, Price, POP, HID) VALUES (?, ?, ?, ?, 'A', 1)",
                          {sno, code, name, price});
        session().Execute("INSERT INTO THeading (Code, HSNO, Heading, HPNO) VALUES (?, 1, ?, 1)",
                          {code, name});
        session().Execute(
            "INSERT INTO TDes (CODE, HSNO, DSNO, DES, RESULT, DPNO) VALUES (?, 1, 1, ?, '.', 1)",
            {code, name});
    }

    // Registers the visit and records its MR number. It then loads, fills and saves the lab,
    // diagnostics and general tabs against that visit, in that order.
    void saveVisit() {
        reception::VisitRecord record = desk->registration.clear();
        record.name = "ZARA O'BRIEN";
        record.age = "34";
        record.contactNo = "0300-1234567";
        record.departmentId = 1;
        record.consultantId = 1;
        // A doctor fee of 500. The OPD receipt later totals 600, adding its CARD line of 100.
        desk->registration.charges().applyFee(Money::fromWhole(500));
        // Scripts a yes for the save's question.
        ScriptedAsk yes({true});
        ASSERT_TRUE(desk->registration.save(record, yes.ask()).done());
        mr = record.mrNumber;
        const reception::ChargeVisit visit{mr, 1, true, false, true};

        desk->lab.load(visit);
        for (const char* code : {"CBC", "ESR"}) {
            ScriptedAsk none;
            ASSERT_TRUE(desk->lab.add({code, "", "0", "Blood"}, none.ask()).done());
        }
        ASSERT_TRUE(desk->lab.save().done());

        desk->diagnostics.load(visit);
        // Adds every catalogue item found for CHEST X-RAY.
        for (const reception::DiagnosticItem& item : desk->diagnostics.catalogue("CHEST X-RAY")) {
            ScriptedAsk none;
            ASSERT_TRUE(desk->diagnostics.add(item, none.ask()).done());
        }
        ASSERT_TRUE(desk->diagnostics.save().done());

        desk->general.load(visit);
        ScriptedAsk none;
        ASSERT_TRUE(desk->general.add({"5", "DRESSING", "300", "50", "2"}, none.ask()).done());
        ASSERT_TRUE(desk->general.save().done());
    }

    // Shows the receipt as the screen does and saves its preview as a PDF; empty when it went
    // straight to the printer.
    QString pdfOf(const Receipt& receipt) {
        ui::report::ReportPreview* preview = reception::ShowReceipt(session(), workArea, receipt);
        if (preview == nullptr)
            return {};
        // MEDVALE_SLIP_FOLDER keeps the PDFs after the run; otherwise they go to the temporary
        // folder, which is removed with the fixture. Each file is named after its layout, so
        // receipts of one layout overwrite each other.
        const QString kept = qEnvironmentVariable("MEDVALE_SLIP_FOLDER");
        const QString path = (kept.isEmpty() ? folder.path() : kept) + "/" + receipt.layout + ".pdf";
        EXPECT_TRUE(preview->saveAsPdf(path));
        return path;
    }

    // The data of the bar codes a scanner reads from the first page printed at 300 dpi.
    static QString scanned(const QString& pdf) {
        QProcess render;
        // Renders page 1 alone to the PDF's path plus .png; -singlefile stops pdftoppm from adding
        // a page number to the name.
        render.start("pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, pdf});
        EXPECT_TRUE(render.waitForFinished(30000) && render.exitCode() == 0);
        QProcess scan;
        // --raw prints only the decoded data and -q drops the summary, so the output is the bar
        // codes' text.
        scan.start("zbarimg", {"--raw", "-q", pdf + ".png"});
        EXPECT_TRUE(scan.waitForFinished(30000));
        // Trimming drops the trailing newline; several bar codes would come out on separate lines.
        return QString::fromUtf8(scan.readAllStandardOutput()).trimmed();
    }

    static void expectTexts(const QString& pdf, const QStringList& expected) {
        const QStringList lines = PdfTextLines(pdf);
        // Lines are joined with newlines, so each wanted text must sit within one line. On a miss,
        // the whole text is printed.
        const QString text = lines.join("\n");
        for (const QString& wanted : expected)
            EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << " missing from\n"
                                               << text.toStdString();
    }

    // Collects the tokens of the lab lines with this title, so that only those lines are printed.
    std::vector<QString> labTokens(const QString& title) {
        std::vector<QString> tokens;
        for (const reception::LabLine& line : desk->lab.lines())
            if (line.title == title)
                tokens.push_back(line.token);
        return tokens;
    }

    QTemporaryDir folder;
    // The desk's services, made once the database is open.
    struct Desk {
        explicit Desk(Session& session)
            : registration(session)
            , lab(session)
            , diagnostics(session)
            , general(session)
            , receipts(session) {}
        reception::VisitRegistration registration;
        reception::LabInvoice lab;
        reception::SpecialDiagnostics diagnostics;
        reception::GeneralCharges general;
        ReceptionReceipts receipts;
    };
    std::unique_ptr<Desk> desk;
    // MR number of the saved visit, set by saveVisit.
    QString mr;
};

TEST_P(ReceiptsTest, EveryReceiptPrintsTheSavedVisitWithItsLinesTotalsAndScannableMrNumber) {
    session().Execute("UPDATE PHistory SET BP = '120/80' WHERE PRNo = ?", {mr});
    const reception::DiagnosticLine xray = desk->diagnostics.lines().front();
    struct Case {
        const char* name;
        std::function<std::optional<Receipt>()> receipt;
        QStringList texts;
    };
    // Fails the test with the notice text when the outcome is not done, and returns its optional
    // receipt either way.
    const auto some = [](auto outcome) -> std::optional<Receipt> {
        EXPECT_TRUE(outcome.done()) << outcome.notice.text.toStdString();
        return outcome.value;
    };
    // Cases run in order, and the size set in OPD small stays set, so every later receipt is made
    // at the small size. OPD's 600 is the 500 fee plus CARD 100, and the lab's 800 is 500 plus
    // 300. The account statement finds the visit even with spaces around the MR number.
    const std::vector<Case> cases{
        {"prescription",
         [&] { return some(desk->receipts.prescription(mr)); },
         {"ZARA O'BRIEN", mr, "DR ONE", "GENERAL"}},
        {"OPD normal",
         [&] { return some(desk->receipts.opdReceipt(*desk->registration.visitSno())); },
         {"ZARA O'BRIEN", mr, "Doctor Fee", "500", "CARD", "100", "Total: 600", "No : 2"}},
        {"OPD small",
         [&] {
             desk->receipts.setReceiptSize(reception::ReceiptSize::Small);
             return some(desk->receipts.opdReceipt(*desk->registration.visitSno()));
         },
         {"ZARA O'BRIEN", mr, "Doctor Fee", "CARD", "Total: 600", "No : 2", "DR ONE"}},
        {"general charges",
         [&] { return some(desk->receipts.generalReceipt(mr, desk->general.isSaved(), std::nullopt)); },
         {"ZARA O'BRIEN", mr, "DRESSING", "2", "500", "Total: 500", "DR ONE", "GENERAL", "Qty"}},
        {"lab",
         [&] {
             return some(
                 desk->receipts.labReceipt(mr, desk->lab.number(), desk->lab.isSaved(), std::nullopt));
         },
         {"ZARA O'BRIEN", mr, "COMPLETE BLOOD COUNT", "ESR WESTERGREN", "Total: 800",
          "Lab # : " + QString::number(desk->lab.number())}},
        {"special diagnostics",
         [&] { return some(desk->receipts.diagnosticsReceipt(mr, xray.type, xray.token, true)); },
         {"ZARA O'BRIEN", mr, "CHEST X-RAY", "900", "Total: 900", "0300-1234567"}},
        {"account statement",
         [&] { return some(desk->receipts.accountStatement(" " + mr + " ")); },
         {"ZARA O'BRIEN", mr, "Doctor Fee", "COMPLETE BLOOD COUNT", "CHEST X-RAY", "DRESSING",
          "Balance due: 0.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The receipt is made here, so each case's call comes after the cases before it.
        const std::optional<Receipt> receipt = c.receipt();
        ASSERT_TRUE(receipt);
        const QString pdf = pdfOf(*receipt);
        ASSERT_FALSE(pdf.isEmpty());
        expectTexts(pdf, c.texts);
        // The bar code must decode to the MR number alone.
        EXPECT_EQ(scanned(pdf), mr);
    }
}

TEST_P(ReceiptsTest, TheSmallReceiptHidesTheQuantityThatTheGeneralReceiptShows) {
    desk->receipts.setReceiptSize(reception::ReceiptSize::Small);
    // The small size is stored as 2 in DefOptions row 1.
    EXPECT_EQ(rows("SELECT Valu1 FROM DefOptions WHERE SNO = 1"), Rows{"2"});
    const auto opd = desk->receipts.opdReceipt(*desk->registration.visitSno()).value;
    ASSERT_TRUE(opd);
    EXPECT_FALSE(PdfTextLines(pdfOf(*opd)).join("\n").contains("Qty"));
    // A general receipt of the selected line shows the Qty column with quantity 2 and amount 500.
    const auto selected = desk->receipts.generalReceipt(mr, true, desk->general.lines().front().token).value;
    ASSERT_TRUE(selected);
    expectTexts(pdfOf(*selected), {"Qty", "DRESSING 2 500"});
}

TEST_P(ReceiptsTest, DirectPrintingSendsOneJobPerCopyElseThePreviewStays) {
    const auto receipt = desk->receipts.opdReceipt(*desk->registration.visitSno()).value;
    ASSERT_TRUE(receipt);
    struct Case {
        const char* copies;
        const char* direct;
        size_t jobs;
        bool preview;
    };
    // Copies and the direct flag sit in DefOptions row 2 as Valu1 and Valu2. Two copies with
    // direct on give two jobs and no preview; three copies with direct off give no job and leave
    // the preview open.
    for (const Case& c : std::vector<Case>{{"2", "1", 2, false}, {"3", "0", 0, true}}) {
        SCOPED_TRACE(c.copies);
        // Made per case, so each case's jobs are counted on their own.
        RecordingPrinters printers;
        session().Execute("UPDATE DefOptions SET Valu1 = ?, Valu2 = ? WHERE SNO = 2", {c.copies, c.direct});
        // Closes the previous case's preview, so the active-window check sees only this case's
        // window.
        workArea.closeAllSubWindows();
        ui::report::ReportPreview* preview = reception::ShowReceipt(session(), workArea, *receipt);
        // Lets queued events run before the jobs and windows are checked.
        QApplication::processEvents();
        EXPECT_EQ(printers.jobs().size(), c.jobs);
        for (const RecordingPrinters::Job& job : printers.jobs())
            EXPECT_EQ(job.title, "rptParchi2");
        EXPECT_EQ(preview != nullptr, c.preview);
        const QMdiSubWindow* shown = workArea.activeSubWindow();
        EXPECT_EQ(shown != nullptr && shown->widget()->objectName() == "rptParchi2", c.preview);
    }
}

// Printing only ESR raises Prints on ESR's lines alone: its PAccount row at LOC 3 and its
// TempLabAcc row, while CBC stays at 0.
TEST_P(ReceiptsTest, PrintCountsTouchOnlyThePrintedLines) {
    const auto selected =
        desk->receipts.labReceipt(mr, desk->lab.number(), true, labTokens("ESR WESTERGREN"));
    ASSERT_TRUE(selected.done());
    desk->receipts.countPrints(selected.value);
    EXPECT_EQ(rows("SELECT LOC, Details, Prints FROM PAccount WHERE PRNo = ? AND Prints > 0", {mr}),
              Rows{"3 | ESR WESTERGREN | 1"});
    EXPECT_EQ(rows("SELECT AccTitle, Prints FROM TempLabAcc WHERE PRNO = ? ORDER BY SNO", {mr}),
              (Rows{"COMPLETE BLOOD COUNT | 0", "ESR WESTERGREN | 1"}));

    const reception::DiagnosticLine xray = desk->diagnostics.lines().front();
    // The X-ray's group then counts its PAccount row at LOC 7 and its TempExtraLabAcc row, and
    // ESR's count stays at 1.
    const auto group = desk->receipts.diagnosticsReceipt(mr, xray.type, xray.token, true);
    ASSERT_TRUE(group.done());
    desk->receipts.countPrints(group.value);
    EXPECT_EQ(rows("SELECT LOC, Prints FROM PAccount WHERE PRNo = ? AND Prints > 0 ORDER BY LOC", {mr}),
              (Rows{"3 | 1", "7 | 1"}));
    EXPECT_EQ(rows("SELECT Prints FROM TempExtraLabAcc WHERE PRNO = ?", {mr}), Rows{"1"});
}

TEST_P(ReceiptsTest, RefusalsAndRights) {
    const auto unsaved = desk->receipts.generalReceipt(mr, false, std::nullopt);
    EXPECT_EQ(unsaved.notice.title + ": " + unsaved.notice.text,
              "Save??: Save the record and then try to print.");
    const auto labUnsaved = desk->receipts.labReceipt(mr, desk->lab.number(), false, std::nullopt);
    EXPECT_EQ(labUnsaved.notice.title + ": " + labUnsaved.notice.text,
              "Print: Save the test record and then try to print.");
    // An empty token list means nothing was chosen and is refused, whereas nullopt prints every
    // line, as in the first test.
    const auto nothingChosen =
        desk->receipts.labReceipt(mr, desk->lab.number(), true, std::vector<QString>{});
    EXPECT_EQ(nothingChosen.notice.title + ": " + nothingChosen.notice.text,
              "No Record: No test record to print.");
    const auto noLine = desk->receipts.diagnosticsReceipt(mr, 2, "NO-SUCH-LINE", false);
    EXPECT_EQ(noLine.notice.title, "No Record");
    // An unknown MR number is not refused; it just yields no receipt.
    const auto unknown = desk->receipts.prescription("209912-99999");
    EXPECT_TRUE(unknown.done());
    EXPECT_FALSE(unknown.value);

    // With a default RightsMatrix, the print and statement controls turn off and the receipts are
    // refused.
    session().values().currentRights = RightsMatrix();
    EXPECT_FALSE(desk->receipts.controls().print);
    EXPECT_FALSE(desk->receipts.controls().statement);
    EXPECT_FALSE(desk->receipts.opdReceipt(*desk->registration.visitSno()).done());
    EXPECT_FALSE(desk->receipts.accountStatement(mr).done());
    EXPECT_FALSE(desk->receipts.labReceipt(mr, desk->lab.number(), true, std::nullopt).done());
}

// TEST_P tests do not run until the fixture is instantiated.
MEDVALE_ON_BOTH_BACKENDS(ReceiptsTest);

} // namespace
} // namespace medvale::test
