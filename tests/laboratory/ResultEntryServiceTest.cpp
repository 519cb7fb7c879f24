#include "ResultEntryTest.h"
#include "laboratory/NewTestAlerts.h"
#include "laboratory/ResultEntry.h"

namespace medvale::test {
namespace {

using laboratory::NewTestAlerts;
using laboratory::ResultEntry;
using laboratory::ResultLine;
using Rows = std::vector<std::string>;

class ResultEntryServiceTest : public ResultEntryTest {
protected:
    static ResultLine lineOf(ResultEntry& entry, const QString& code, size_t index) {
        const std::vector<ResultLine> lines = entry.lines(code);
        if (index >= lines.size()) {
            ADD_FAILURE() << "No line " << index << " of " << code.toStdString();
            return {};
        }
        return lines[index];
    }
};

// The invoice shown with its header and tests; saving one line of the three-line CBC marks that line
// and the invoice entered and removes CBC's alert once: a second CBC line leaves ESR's alert alone.
// Results keep apostrophes and line breaks, losing only their outer blanks.
TEST_P(ResultEntryServiceTest, SavingALineRemovesItsTestsAlertOnce) {
    ASSERT_EQ(book({"CBC", "ESR"}), 1);
    ResultEntry entry(session());
    entry.open();
    ASSERT_TRUE(entry.loaded());
    EXPECT_EQ(entry.labNo(), 1);
    const laboratory::LabHeader header = entry.header();
    EXPECT_EQ(header.mrNumber, MrNumber);
    EXPECT_TRUE(header.patient.endsWith("  : ALI")) << header.patient.toStdString();
    EXPECT_EQ(header.doctor, "DR ONE");
    EXPECT_EQ(header.savingDate, "13-Dec-2026(09:30:00)");
    EXPECT_EQ(header.reportDate, "13-Dec-2026(09:30:00)");
    EXPECT_EQ(header.testsRequired, "CBC,   ESR WESTERGREN");
    Rows tests;
    for (const laboratory::BookedTest& test : entry.tests())
        tests.push_back((test.code + " | " + test.name + " | " + test.specimen).toStdString());
    EXPECT_EQ(tests, (Rows{"CBC | CBC | Blood", "ESR | ESR WESTERGREN | Blood"}));
    Rows lines;
    for (const ResultLine& line : entry.lines("CBC"))
        lines.push_back(QString("%1 | %2 | %3 | %4")
                            .arg(line.rnsno)
                            .arg(line.description, line.unit, line.prt)
                            .toStdString());
    EXPECT_EQ(lines, (Rows{"1 | HB | g/dl | Y", "2 | TLC | g/dl | Y", "3 | PLT | g/dl | Y"}));
    EXPECT_EQ(NewTestAlerts(session()).count(), 2);

    ASSERT_TRUE(entry.saveResult(lineOf(entry, "CBC", 1), "  O'Neil\nsecond line \n").done());
    EXPECT_EQ(alerts(), Rows{"1 | ESR | 2"});
    EXPECT_EQ(entered(), Rows{"1 | 1"});
    ASSERT_TRUE(entry.saveResult(lineOf(entry, "CBC", 0), "13.5").done());
    EXPECT_EQ(alerts(), Rows{"1 | ESR | 2"});
    EXPECT_EQ(labTests(1),
              (Rows{"1 | CBC | 13.5 | ... | Y | 1", "2 | CBC | O'Neil\nsecond line | ... | Y | 1",
                    "3 | CBC | . | ... | Y | 0", "4 | ESR | . | ... | Y | 0"}));
    EXPECT_EQ(NewTestAlerts(session()).count(), 1);
}

// A result, its alert and the entered mark go to the invoice that is loaded: a line of another
// invoice is refused, and saving on invoice 1 leaves invoice 2's alert and mark as they were.
TEST_P(ResultEntryServiceTest, ResultsGoToTheLoadedInvoiceOnly) {
    book({"CBC"});
    book({"ESR"});
    ResultEntry entry(session());
    entry.open();
    ASSERT_EQ(entry.labNo(), 2);
    const ResultLine esr = lineOf(entry, "ESR", 0);
    ASSERT_TRUE(entry.load(1));
    EXPECT_TRUE(entry.saveResult(esr, "20").refused());
    EXPECT_TRUE(entry.saveRemarks(esr, "late").refused());
    EXPECT_TRUE(entry.togglePrint(esr).refused());
    EXPECT_EQ(labTests(2), Rows{"1 | ESR | . | ... | Y | 0"});

    ASSERT_TRUE(entry.saveResult(lineOf(entry, "CBC", 2), "150").done());
    EXPECT_EQ(alerts(), Rows{"2 | ESR | 1"});
    EXPECT_EQ(entered(), (Rows{"1 | 1", "2 | 0"}));
}

// Remarks belong to the whole test: an empty remark becomes "..." on every line of it, and a typed
// one is kept verbatim; the other test keeps its own.
TEST_P(ResultEntryServiceTest, RemarksGoToEveryLineOfTheTest) {
    book({"CBC", "ESR"});
    ResultEntry entry(session());
    entry.open();
    const ResultLine hb = lineOf(entry, "CBC", 0);
    ASSERT_TRUE(entry.saveRemarks(hb, "Patient's sample\nhaemolysed").done());
    EXPECT_EQ(rows("SELECT Remarks FROM LabTest WHERE InvNo = 1 ORDER BY RnSNO"),
              (Rows{"Patient's sample\nhaemolysed", "Patient's sample\nhaemolysed",
                    "Patient's sample\nhaemolysed", "..."}));
    ASSERT_TRUE(entry.saveRemarks(hb, "  \n ").done());
    EXPECT_EQ(rows("SELECT Remarks FROM LabTest WHERE InvNo = 1 ORDER BY RnSNO"),
              (Rows{"...", "...", "...", "..."}));
    EXPECT_EQ(alerts().size(), 2u) << "a remark is not a result";
}

// A double-click toggles the line's print mark Y, N, Y; any other mark becomes Y. Only that line
// changes.
TEST_P(ResultEntryServiceTest, ThePrintMarkToggles) {
    book({"CBC"});
    ResultEntry entry(session());
    entry.open();
    for (const char* expected : {"N", "Y", "N"}) {
        const auto toggled = entry.togglePrint(lineOf(entry, "CBC", 1));
        ASSERT_TRUE(toggled.done());
        EXPECT_EQ(toggled.value, expected);
        EXPECT_EQ(rows("SELECT PRT FROM LabTest WHERE InvNo = 1 ORDER BY RnSNO"), (Rows{"Y", expected, "Y"}));
    }
    session().Execute("UPDATE LabTest SET PRT = NULL WHERE RnSNO = 3");
    EXPECT_EQ(entry.togglePrint(lineOf(entry, "CBC", 2)).value, "Y");
}

// Previous and next stop at 1 and at the highest number read at opening or "Refresh"; a number
// without an invoice shows an empty header and no tests rather than the patient shown before.
TEST_P(ResultEntryServiceTest, PreviousAndNextStopAtTheEnds) {
    for (int invoice = 1; invoice <= 3; ++invoice)
        book({"ESR"});
    {
        reception::LabInvoice desk(session());
        desk.load(visit());
        ASSERT_TRUE(desk.open(2).done());
        ScriptedAsk yes({true});
        ASSERT_TRUE(desk.remove(desk.lines().front(), yes.ask()).done());
        ASSERT_TRUE(desk.save().done());
    }
    ResultEntry entry(session());
    entry.open();
    EXPECT_EQ(entry.labNo(), 3);
    EXPECT_EQ(entry.next().result, OutcomeResult::Declined);
    EXPECT_EQ(entry.labNo(), 3);

    ASSERT_TRUE(entry.previous().done());
    EXPECT_EQ(entry.labNo(), 2);
    EXPECT_FALSE(entry.loaded());
    EXPECT_EQ(entry.header().mrNumber, "");
    EXPECT_EQ(entry.header().patient, "");
    EXPECT_TRUE(entry.tests().empty());
    EXPECT_TRUE(entry.lines("ESR").empty());

    ASSERT_TRUE(entry.previous().done());
    EXPECT_EQ(entry.labNo(), 1);
    EXPECT_TRUE(entry.loaded());
    EXPECT_EQ(entry.previous().result, OutcomeResult::Declined);
    EXPECT_EQ(entry.labNo(), 1);

    book({"CBC"});
    ASSERT_TRUE(entry.load(3));
    EXPECT_EQ(entry.next().result, OutcomeResult::Declined) << "invoice 4 came after the opening";
    ASSERT_TRUE(entry.refresh().done());
    EXPECT_EQ(entry.labNo(), 4);
    EXPECT_EQ(entry.header().testsRequired, "CBC");
}

// Without "Test Result Entry" the service refuses every change and the navigation; nothing is written.
TEST_P(ResultEntryServiceTest, AUserWithoutResultEntryIsRefused) {
    book({"CBC"});
    book({"ESR"});
    session().values().currentRights.set(laboratory::TestResultEntry, false);
    ResultEntry entry(session());
    entry.open();
    EXPECT_FALSE(entry.controls().entry);
    EXPECT_TRUE(entry.controls().reporting);
    const ResultLine esr = lineOf(entry, "ESR", 0);
    const std::vector<std::pair<const char*, Outcome<>>> actions{
        {"result", entry.saveResult(esr, "20")},
        {"remarks", entry.saveRemarks(esr, "x")},
        {"print", Outcome<>{entry.togglePrint(esr).result, entry.togglePrint(esr).notice}},
        {"previous", entry.previous()},
        {"next", entry.next()},
        {"refresh", entry.refresh()},
    };
    for (const auto& [action, outcome] : actions) {
        EXPECT_TRUE(outcome.refused()) << action;
        EXPECT_EQ(outcome.notice.text, refusals::PermissionNotGranted.text) << action;
    }
    EXPECT_EQ(entry.labNo(), 2);
    EXPECT_EQ(labTests(2), Rows{"1 | ESR | . | ... | Y | 0"});
    EXPECT_EQ(alerts(), (Rows{"1 | CBC | 1", "2 | ESR | 1"}));
    EXPECT_EQ(entered(), (Rows{"1 | 0", "2 | 0"}));
}

// The alert list, newest invoice first, and the poll interval: every second while alerts wait, every
// ten seconds when none do.
TEST_P(ResultEntryServiceTest, TheAlertListAndItsInterval) {
    NewTestAlerts alertsOf(session());
    EXPECT_EQ(alertsOf.count(), 0);
    EXPECT_EQ(NewTestAlerts::IntervalFor(alertsOf.count()), 10000);
    book({"CBC", "ESR"});
    book({"ESR"});
    Rows listed;
    for (const laboratory::NewTestAlert& alert : alertsOf.list())
        listed.push_back(QString("%1 | %2 | %3 | %4")
                             .arg(alert.labNo)
                             .arg(alert.mrNumber, alert.code, alert.testName)
                             .toStdString());
    const std::string mr = MrNumber.toStdString();
    EXPECT_EQ(listed, (Rows{"2 | " + mr + " | ESR | ESR WESTERGREN", "1 | " + mr + " | CBC | CBC",
                            "1 | " + mr + " | ESR | ESR WESTERGREN"}));
    EXPECT_EQ(NewTestAlerts::IntervalFor(alertsOf.count()), 1000);
}

// Opening drops the alerts of invoices booked more than 30 days ago, by date: a date of last year whose
// day-first text sorts after the limit goes too; the invoices and their lines stay.
TEST_P(ResultEntryServiceTest, OpeningDropsAlertsOlderThanThirtyDays) {
    const QDateTime today = clock().now();
    struct Booking {
        QDate date;
        bool kept;
    };
    const std::vector<Booking> bookings{{QDate(2025, 12, 20), false},
                                        {QDate(2026, 11, 12), false},
                                        {QDate(2026, 11, 13), true},
                                        {QDate(2026, 12, 13), true}};
    Rows expected;
    for (const Booking& booking : bookings) {
        clock().setDate(booking.date);
        const qint64 number = book({"ESR"});
        if (booking.kept)
            expected.push_back(std::to_string(number) + " | ESR | 1");
    }
    clock().set(today);
    ResultEntry(session()).open();
    EXPECT_EQ(alerts(), expected);
    EXPECT_EQ(rows("SELECT count(*) FROM LabTest"), Rows{"4"});
}

// The patient's other invoices are offered only once there are two, newest first.
TEST_P(ResultEntryServiceTest, OtherInvoicesOfThePatient) {
    book({"CBC"});
    ResultEntry entry(session());
    entry.open();
    EXPECT_EQ(entry.patientInvoices().size(), 1u);
    EXPECT_FALSE(ResultEntry::OffersPatientInvoices(entry.patientInvoices()));
    book({"ESR"});
    ASSERT_TRUE(entry.refresh().done());
    Rows listed;
    for (const laboratory::PatientInvoice& invoice : entry.patientInvoices())
        listed.push_back(
            QString("%1 | %2 | %3").arg(invoice.date, invoice.mrNumber).arg(invoice.labNo).toStdString());
    EXPECT_EQ(listed, (Rows{"13 Dec 2026 | " + MrNumber.toStdString() + " | 2",
                            "13 Dec 2026 | " + MrNumber.toStdString() + " | 1"}));
    EXPECT_TRUE(ResultEntry::OffersPatientInvoices(entry.patientInvoices()));
}

// The patient search finds names by their start and MR numbers by any part, taken literally.
TEST_P(ResultEntryServiceTest, PatientSearchTakesItsTextLiterally) {
    book({"CBC"});
    book({"ESR"});
    const std::vector<std::pair<QString, Rows>> cases{
        {"", {"2", "1"}}, {"al", {"2", "1"}}, {"12-000", {"2", "1"}}, {"LI", {}}, {"A'", {}},
        {"%", {}},        {"_", {}}};
    for (const auto& [text, found] : cases) {
        const laboratory::ListQuery search = ResultEntry::PatientSearch(text);
        QSqlQuery query = session().Execute(search.sql, search.values);
        Rows labNos;
        while (query.next())
            labNos.push_back(query.value(7).toString().toStdString());
        EXPECT_EQ(labNos, found) << text.toStdString();
    }
}

MEDVALE_ON_BOTH_BACKENDS(ResultEntryServiceTest);

} // namespace
} // namespace medvale::test
