/*
 * Tests the patient accounts lookup, the account totals, the printed statement and the
 * "frmPAccounts" screen on both database backends. SetUp seeds three visits with CNICs that
 * overlap and with account rows of fractional amounts. Each test then drives PatientAccounts
 * directly or opens the registered screen. The fractional amounts show whether rounding happens
 * per row or once per total. Printing is checked against the current rights: after the rights are
 * reset, only the report right turns the print control back on.
 */
#include "reception/PatientAccounts.h"
#include "ReceptionScreenTest.h"
#include "support/PdfText.h"
#include "ui/FlexGrid.h"
#include "ui/report/ReportPreview.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

namespace medvale::test {
namespace {

using reception::PatientAccounts;
using Rows = std::vector<std::string>;

// Three visits: an older one of Zara with two rows, her newer one, and Omar's newest visit. Zara's
// and Omar's CNICs share their first digits.
class PatientAccountsTest : public ReceptionScreenTest {
protected:
    void SetUp() override {
        ReceptionScreenTest::SetUp();
        // When the base fixture skipped or failed there is no session to seed, so the data steps
        // are left out.
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "GENERAL");
        addConsultant(1, "DR ONE", 1);
        // ZaraOld's date of 2 Nov 2026 is what the printed statement's LbDate shows later, at the
        // visit's 09:00:00 time.
        const qint64 zara = addVisit(ZaraOld, {2026, 11, 2}, 1, 1, 1, "ZARA O'BRIEN");
        session().Execute("UPDATE Patients SET CNIC = ?, PContactNo = ?, Address = ? WHERE PID = ?",
                          {"35202-1234567-1", "0300-1234567", "12 Mall Road", zara});
        // A second visit of the same patient, so a search by her CNIC has two visits to choose
        // from and must take the newer one, ZaraNew.
        addVisitOf(zara, ZaraNew, {2026, 12, 1}, 1);
        const qint64 omar = addVisit(Omar, {2026, 12, 3}, 2, 1, 1, "OMAR KHAN");
        // "35202" starts both CNICs, so that text matches all three visits and the newest, Omar's,
        // wins.
        session().Execute("UPDATE Patients SET CNIC = ? WHERE PID = ?", {"35202-7654321-3", omar});
        session().Execute("UPDATE PHistory SET Age = '34' WHERE PID = ?", {zara});
        addRow(Omar, "Doctor Fee", "500", "0", "500");
        // Both ZaraOld rows are 100.4, so rounding each row would give 100 + 100 = 200, while
        // summing first gives 200.8, which rounds to 201.
        addRow(ZaraOld, "Doctor Fee", "100.4", "0.3", "100.1");
        addRow(ZaraOld, "CBC", "100.4", "0.3", "100.1");
    }
    void registerScreens(ui::ScreenRegistry& registry) override {
        reception::RegisterReceptionScreens(registry);
    }

    void addRow(const QString& mr, const QString& details, const char* amount, const char* disc,
                const char* net) {
        session().Execute(
            "INSERT INTO PAccount (LOC, PRNo, ActNo, Details, Dat, Amount, Disc, Amountin, AmtRec,"
            " CompN, UID) VALUES (4, ?, 113, ?, ?, ?, ?, ?, ?, 'WS-1', 0)",
            {mr, details, QDate(2026, 12, 3), amount, disc, net, net});
    }

    static inline const QString ZaraOld = "202611-00001";
    static inline const QString ZaraNew = "202612-00001";
    static inline const QString Omar = "202612-00002";
};

TEST_P(PatientAccountsTest, TheTypedTextFindsTheExactVisitElseTheNewestThatContainsIt) {
    PatientAccounts accounts(session());
    EXPECT_EQ(accounts.newestMrNumber(), Omar);
    struct Case {
        const char* text;
        QString mr;
    };
    // Outer spaces are trimmed before the exact MR match. "35202-1234567" matches Zara's two
    // visits and picks the newer. "00001" is in both of Zara's MR numbers, so again the newer
    // wins. "%" finds nothing, so it does not match every visit, and a name or empty text finds
    // nothing either.
    for (const Case& c : std::vector<Case>{{" 202611-00001 ", ZaraOld},
                                           {"35202-1234567", ZaraNew},
                                           {"35202", Omar},
                                           {"00001", ZaraNew},
                                           {"2611", ZaraOld},
                                           {"%", ""},
                                           {"O'BRIEN", ""},
                                           {"", ""}}) {
        SCOPED_TRACE(c.text);
        const auto patient = accounts.find(c.text);
        EXPECT_EQ(patient ? patient->mrNumber : QString(), c.mr);
    }
    const auto zara = accounts.find(ZaraOld);
    ASSERT_TRUE(zara);
    // The name carries text before the patient's name, so only its end is compared.
    EXPECT_TRUE(zara->name.endsWith("/ ZARA O'BRIEN"));
    EXPECT_EQ(QStringList({zara->contactNo, zara->age, zara->address, zara->cnic}),
              QStringList({"0300-1234567", "34", "12 Mall Road", "35202-1234567-1"}));
}

// Each total is summed exactly and rounded once: 100.4 + 100.4 shows 201.
TEST_P(PatientAccountsTest, TotalsAreSummedExactlyAndRoundedOnce) {
    // Amount 100.4 + 100.4 = 200.80, discount 0.3 + 0.3 = 0.60 and net 100.1 + 100.1 = 200.20 are
    // kept exact until shown.
    const reception::AccountsTotals totals = PatientAccounts(session()).totals(ZaraOld);
    EXPECT_EQ(QStringList({totals.amount.toString(), totals.discount.toString(), totals.net.toString()}),
              QStringList({"200.80", "0.60", "200.20"}));
    EXPECT_EQ(totals.amount.toWholeString(), "201");
}

TEST_P(PatientAccountsTest, PrintNeedsTheWholeMrNumberAndTheAccountsReportRight) {
    PatientAccounts accounts(session());
    // Printing trims the text like find does, and the statement's query values are just the whole
    // MR number.
    const auto statement = accounts.print(" " + ZaraOld + " ");
    ASSERT_TRUE(statement.done() && statement.value);
    QStringList labels;
    for (const reception::SlipControl& label : statement.value->labels)
        if (QStringList{"LbDate", "LbDep", "Label29", "Label27"}.contains(label.name))
            labels << label.name + "=" + label.text;
    EXPECT_EQ(labels,
              QStringList({"LbDate=02-Nov-2026  09:00:00", "LbDep=GENERAL", "Label29=", "Label27=0.00"}));
    EXPECT_EQ(statement.value->values, QVariantList{ZaraOld});

    // A CNIC, an MR prefix or an MR missing its last digit each finish with no statement, because
    // printing takes only a whole MR number.
    for (const char* part : {"35202-1234567", "202611", "202611-0000"}) {
        SCOPED_TRACE(part);
        const auto nothing = accounts.print(part);
        EXPECT_TRUE(nothing.done());
        EXPECT_FALSE(nothing.value);
    }

    // With the rights cleared, RB on S(2) alone leaves printing off and refuses the print. Setting
    // RRPt on S(1) turns it back on.
    session().values().currentRights = RightsMatrix();
    session().values().currentRights.set(S(2, Flag::RB), true);
    EXPECT_FALSE(accounts.controls().print);
    EXPECT_FALSE(accounts.print(ZaraOld).done());
    session().values().currentRights.set(S(1, Flag::RRPt), true);
    EXPECT_TRUE(accounts.controls().print);
}

TEST_P(PatientAccountsTest, TheScreenOpensOnTheNewestVisitFindsAnotherAndPrintsItsStatement) {
    ui::Screen* screen = screens->open("frmPAccounts");
    auto* text = Child<QLineEdit>(screen, "CnicOrMrNo");
    const auto* grid = Child<ui::FlexGrid>(screen, "AccountsGrid");
    const auto shown = [&] {
        QStringList cells;
        // Row 0 is the header, and column 8 holds each row's details.
        for (int row = 1; row < grid->Rows(); ++row)
            cells << grid->TextMatrix(row, 8);
        return cells.join(", ") + " = " + Child<QLineEdit>(screen, "TotalAmount")->text() + " / " +
               Child<QLineEdit>(screen, "TotalDiscount")->text() + " / " +
               Child<QLineEdit>(screen, "TotalNet")->text();
    };
    EXPECT_EQ(text->text(), Omar);
    EXPECT_EQ(shown(), "Doctor Fee = 500 / 0 / 500");

    text->setText("202611-00001");
    // The totals round once: 200.8 shows 201, 0.6 shows 1 and 200.2 shows 200.
    EXPECT_EQ(shown(), "Doctor Fee, CBC = 201 / 1 / 200");
    EXPECT_TRUE(Child<QLabel>(screen, "PatientName")->text().endsWith("ZARA O'BRIEN"));
    text->setText("NO SUCH");
    EXPECT_EQ(Child<QLabel>(screen, "PatientName")->text(), "");
    // Text that matches no visit clears the name but leaves the last grid and totals in place.
    EXPECT_EQ(shown(), "Doctor Fee, CBC = 201 / 1 / 200") << "the grid keeps what it showed";

    text->setText(ZaraOld);
    click(screen, "Print");
    // Print opens its preview as the active window of the work area.
    auto* preview = qobject_cast<ui::report::ReportPreview*>(workArea.activeSubWindow()->widget());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->objectName(), "rptPAccounts");
    QTemporaryDir folder;
    const QString pdf = folder.path() + "/statement.pdf";
    // The preview is saved as a PDF and its text is read back, so the check covers what is
    // actually printed.
    ASSERT_TRUE(preview->saveAsPdf(pdf));
    const QString printed = PdfTextLines(pdf).join("\n");
    for (const QString& wanted : {QString("ZARA O'BRIEN"), ZaraOld, QString("CBC"), QString("02-Nov-2026")})
        EXPECT_TRUE(printed.contains(wanted)) << wanted.toStdString() << " missing from\n"
                                              << printed.toStdString();
}

MEDVALE_ON_BOTH_BACKENDS(PatientAccountsTest);

} // namespace
} // namespace medvale::test
