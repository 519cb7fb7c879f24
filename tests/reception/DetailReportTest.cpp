/*
 * Checks DetailReport, the text that describes one charged item of a visit, and the slip printed
 * from it. SetUp adds one ECHO account row whose TmpRNDT token ties the description to that
 * charge, together with the visit's blood pressure. load reads the header and any saved text for a
 * visit and token. save keeps one row per charge and its first date, and refuses empty text or a
 * charge no longer on the account. printout returns the slip's labels, its hidden controls and the
 * barcode, or nothing for an unknown visit.
 */
#include "reception/DetailReport.h"
#include "ChargeTabsTest.h"

#include <map>

namespace medvale::test {
namespace {

using reception::DetailReport;
using Rows = std::vector<std::string>;

// A visit with one described charge: an ECHO account row with the token TOKEN-ECHO.
class DetailReportTest : public ChargeTabsTest {
protected:
    void SetUp() override {
        ChargeTabsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The account row's Details, "Echo", is what the report shows as the process name.
        session().Execute(
            "INSERT INTO PAccount (LOC, PRNo, ActNo, Details, TmpRNDT, Amount) VALUES (7, ?, 2, ?, ?, ?)",
            {MrNumber, "Echo", "TOKEN-ECHO", 2500});
        session().Execute("UPDATE PHistory SET BP = '120/80', History = 'Chest pain' WHERE PRNo = ?",
                          {MrNumber});
    }

    // Keys each label by "section.name" so checks can look labels up directly; a key that is
    // missing reads as an empty string.
    static std::map<std::string, std::string> labels(const reception::Receipt& slip) {
        std::map<std::string, std::string> result;
        for (const auto& label : slip.labels)
            result[(label.section + "." + label.name).toStdString()] = label.text.toStdString();
        return result;
    }
    // Lists hidden controls as "section.name" in the slip's own order, which the cases compare
    // exactly.
    static Rows hidden(const reception::Receipt& slip) {
        Rows result;
        for (const auto& control : slip.hidden)
            result.push_back((control.section + "." + control.name).toStdString());
        return result;
    }
};

// Saving twice keeps the first date and replaces the text in the one row of the charge; an empty
// text, or a charge taken off the account, is refused.
TEST_P(DetailReportTest, OneDescriptionPerChargeKeepsItsFirstDate) {
    DetailReport report(session());
    // Even with no name passed, the header is filled from the account row and the visit.
    report.load(MrNumber, "TOKEN-ECHO", "");
    EXPECT_EQ(report.header().processName, "Echo");
    EXPECT_EQ(report.header().name, "ALI");
    EXPECT_EQ(report.header().consultant, "DR ONE");
    EXPECT_TRUE(report.text().isEmpty());
    const QDate first = session().clock().today();
    // With no text saved yet, the report is dated today.
    EXPECT_EQ(report.dated(), first);

    const auto empty = report.save("  ");
    EXPECT_EQ(empty.notice.text, "No Text to save");
    EXPECT_EQ(empty.notice.title, "No Text");
    ASSERT_TRUE(report.save("Normal study, it's fine").done());
    // Two days later the second save still keeps the first date and replaces the text.
    clock().advanceSeconds(2 * 24 * 3600);
    const auto second = report.save("Mild effusion");
    ASSERT_TRUE(second.done()) << second.notice.text.toStdString();
    EXPECT_EQ(rows("SELECT PRNO, TmpRNDT, Dat, Details FROM SPlDetails"),
              (Rows{MrNumber.toStdString() + " | TOKEN-ECHO | " + first.toString(Qt::ISODate).toStdString() +
                    " | Mild effusion"}));
    // The database itself refuses a second row for the same visit and token.
    EXPECT_THROW(session().Execute("INSERT INTO SPlDetails (PRNO, TmpRNDT, Details) VALUES (?, ?, 'x')",
                                   {MrNumber, "TOKEN-ECHO"}),
                 DatabaseError);

    DetailReport again(session());
    // A fresh report loads the saved text and its original date.
    again.load(MrNumber, "TOKEN-ECHO", "Echo");
    EXPECT_EQ(again.text(), "Mild effusion");
    EXPECT_EQ(again.dated(), first);

    // Once the charge is off the account, saving is refused and the focus goes to the text.
    session().Execute("DELETE FROM PAccount WHERE TmpRNDT = 'TOKEN-ECHO'");
    const auto gone = again.save("Another text");
    EXPECT_EQ(gone.notice.text, "No Record to save.");
    EXPECT_EQ(gone.notice.title, "No Record");
    EXPECT_EQ(gone.focus, DetailReport::Field::Details);
}

// The slip carries the visit's particulars, a blank blood group prints the blood pressure alone, the
// doctor block follows the heading setting, and the charge and text go into the detail.
TEST_P(DetailReportTest, SlipOfTheDescribedCharge) {
    // Degree and PMDC are set so the doctor block has content to show or hide.
    session().Execute("UPDATE Consultants SET Degree = 'MBBS', PMDC = '123-P' WHERE DID = 1");
    struct Case {
        int doctorInHeading;
        std::string doctorLabel;
        Rows hidden;
    };
    for (const Case& c : std::vector<Case>{
             {1, "DR ONE", {"Section1.Shape4"}},
             {0, "", {"Section4.Shape2", "Section4.line32", "Section4.Shape7", "Section1.Shape4"}}}) {
        // The Info row with SNO 5 sets whether the doctor appears in the heading. With 0, Label4
        // is empty and three more Section4 controls are hidden besides Section1.Shape4.
        session().Execute("UPDATE Info SET CHK = ? WHERE SNO = 5", {c.doctorInHeading});
        DetailReport report(session());
        report.load(MrNumber, "TOKEN-ECHO", "Echo");
        const auto slip = report.printout("Normal study");
        ASSERT_TRUE(slip);
        auto shown = labels(*slip);
        EXPECT_EQ(shown["Section2.LbName"], "ALI");
        // The blood group is blank, so only the blood pressure prints.
        EXPECT_EQ(shown["Section2.LbBlood"], "120/80");
        EXPECT_EQ(slip->barCode.text, MrNumber);
        EXPECT_EQ(shown["Section2.LbDate"],
                  QLocale(QLocale::English).toString(session().clock().today(), "dd-MMM-yyyy").toStdString());
        EXPECT_EQ(shown["Section4.Label4"], c.doctorLabel);
        // The charge name is printed in upper case.
        EXPECT_EQ(shown["Section1.Label6"], "ECHO");
        EXPECT_EQ(shown["Section1.Label7"], "Temp RNDT : TOKEN-ECHO");
        EXPECT_EQ(shown["Section1.Label8"], "Normal study");
        EXPECT_EQ(hidden(*slip), c.hidden);
    }
    // With a group present, the group is trimmed and printed in brackets after the pressure.
    EXPECT_EQ(reception::BloodText("120/80", " B+ive "), "120/80 (B+ive)");

    DetailReport unknown(session());
    // A visit that does not exist gives no slip.
    unknown.load("202612-09999", "TOKEN-ECHO", "Echo");
    EXPECT_FALSE(unknown.printout("x"));
}

// Runs the detail report tests on both database backends.
MEDVALE_ON_BOTH_BACKENDS(DetailReportTest);

} // namespace
} // namespace medvale::test
