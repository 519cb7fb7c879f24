/*
 * Keeps the current lab number and reads the invoice behind it: its patient block, its tests in
 * print order, the report types and test names, and, for printing, the whole report. load,
 * previous, next and loadMrNumber change labNo_, every later read uses that number, and newOnly_
 * narrows the lists to tests not yet printed. moveUp and moveDown swap two tests' print order in
 * one transaction. print checks the rights, the invoice and the selection, then in one transaction
 * stamps the report time, reads the header and fills either a per-type or a combined report.
 * Rights are reread from the session on each action through controls().
 */
#include "laboratory/TestReports.h"

#include "core/Session.h"
#include "core/Settings.h"
#include "core/Transaction.h"
#include "laboratory/CatalogueRights.h"
#include "laboratory/ResultEntry.h"

#include <QLocale>
#include <map>
#include <set>

namespace medvale::laboratory {

namespace {

const QString NoRecordTitle = "No Record.";
const QString NoRecordText = "No record to print.";

// Null dates give an empty text; others use English month names whatever the system locale.
QString DayText(const QVariant& date) {
    return date.isNull() ? QString() : QLocale(QLocale::English).toString(date.toDate(), "dd-MMM-yyyy");
}

// The lines of the invoice that print: marked to print and holding a result.
const QString PrintableLines =
    "SELECT NSNO, CODE, TName, POP, HID, HeadName, HSNO, HEADING, DES, Result, UNIT, Range, Remarks"
    " FROM QLabTest WHERE InvNo = ? AND PRT = 'Y' AND Result IS NOT NULL AND TRIM(Result) <> ''";

// Positions of PrintableLines' columns, Serial being NSNO; rows are read by these indexes, so the
// enum and the SELECT list must keep the same order.
enum LineColumn { Serial, Code, TName, Pop, Hid, HeadName, Hsno, Heading, Des, Result, Unit, Range, Remarks };

// One report line made of description, result, unit and range.
TestReportLine LineOf(const Rows& rows) {
    return {rows.value(Des).toString(), rows.value(Result).toString(), rows.value(Unit).toString(),
            rows.value(Range).toString()};
}

// Any POP other than A, B or C, D included, maps to MixedLong; print lets only A to D reach this.
TestReportKind KindOf(const QString& pop) {
    if (pop == "A")
        return TestReportKind::Single;
    if (pop == "B")
        return TestReportKind::Multi;
    if (pop == "C")
        return TestReportKind::MixedShort;
    return TestReportKind::MixedLong;
}

} // namespace

// Combined, and any value outside the listed kinds, fall through to rptJointRep2.
QString TestReportLayout(TestReportKind kind) {
    switch (kind) {
    case TestReportKind::Single:
        return "rptSingle";
    case TestReportKind::Multi:
        return "rptMulti";
    case TestReportKind::MixedShort:
        return "rptTestM";
    case TestReportKind::MixedLong:
        return "rptTestMLR";
    case TestReportKind::Combined:
        break;
    }
    return "rptJointRep2";
}

TestReports::TestReports(Session& session)
    : session_(session) {}

// reporting follows TestReporting and reordering follows TestEditing, both read from the session's
// current rights on each call.
TestReportControls TestReports::controls() const {
    const RightsMatrix& rights = session_.values().currentRights;
    return {rights.has(TestReporting), rights.has(TestEditing)};
}

// The combined flag gets 0 only if it has no value yet, so combined() reads a stored value; the
// screen then starts on the highest invoice.
void TestReports::open() {
    Settings(session_).writeWhenNull(cells::PrintTestResultOnCombinedReport, 0);
    readHighest();
    load(highest_);
}

// With no invoices, max() yields a null value, which reads as 0.
void TestReports::readHighest() {
    Rows rows = session_.Run("SELECT max(InvNo) FROM Lab");
    highest_ = rows.next() ? rows.value(0).toLongLong() : 0;
}

// labNo_ changes even when no invoice exists, so stepping continues from the number asked for.
bool TestReports::load(qint64 labNo) {
    labNo_ = labNo;
    invoice_ = readInvoice(labNo);
    return invoice_.has_value();
}

// Stops at 1; a number in a gap loads with no invoice but still counts as Done.
Outcome<> TestReports::previous() {
    if (!controls().reporting)
        return Outcome<>::NotPermitted();
    if (labNo_ <= 1)
        return Outcome<>::Declined();
    load(labNo_ - 1);
    return Outcome<>::Done();
}

// highest_ bounds the step and is only as fresh as the last readHighest.
Outcome<> TestReports::next() {
    if (!controls().reporting)
        return Outcome<>::NotPermitted();
    if (labNo_ >= highest_)
        return Outcome<>::Declined();
    load(labNo_ + 1);
    return Outcome<>::Done();
}

// Picks the earliest invoice for the trimmed MR number; with none, the null reads as 0, the
// current number stays and false is returned. The lookup is finished before load runs its own
// query.
bool TestReports::loadMrNumber(const QString& mrNumber) {
    Rows rows = session_.Run("SELECT min(InvNo) FROM QLabMain WHERE PRNo = ?", {mrNumber.trimmed()});
    const qint64 labNo = rows.next() ? rows.value(0).toLongLong() : 0;
    rows.finish();
    return labNo > 0 && load(labNo);
}

// patient shows the PID and the name as "PID : name"; the report date pairs DelDat with the
// current clock time, unlike readHeader, which uses the stored DTime.
std::optional<TestReportInvoice> TestReports::readInvoice(qint64 labNo) {
    Rows rows = session_.Run("SELECT PID, PName, PContactNo, DName, Dat, STime, DelDat, PRNo FROM QLabMain"
                             " WHERE InvNo = ?",
                             {labNo});
    if (!rows.next())
        return std::nullopt;
    TestReportInvoice invoice;
    invoice.labNo = labNo;
    invoice.pid = rows.value(0).toLongLong();
    invoice.patient = rows.value(0).toString() + " : " + rows.value(1).toString();
    invoice.contact = rows.value(2).toString();
    invoice.doctor = rows.value(3).toString();
    invoice.savingDate = DayText(rows.value(4)) + " (" + rows.value(5).toString() + " )";
    invoice.reportDate =
        DayText(rows.value(6)) + " (" + session_.clock().now().time().toString("HH:mm:ss") + " )";
    invoice.mrNumber = rows.value(7).toString();
    return invoice;
}

bool TestReports::combined() const {
    return Settings(session_).flag(cells::PrintTestResultOnCombinedReport);
}

void TestReports::setCombined(bool combined) {
    Settings(session_).writeFlag(cells::PrintTestResultOnCombinedReport, combined);
}

// Sorted by OrdSNO, then HID, then Code and SNO, with nulls as 0; moveUp and moveDown take row
// indexes into this order. Show New Only keeps only tests whose PRNTS is 0.
std::vector<ReportedTest> TestReports::tests() {
    std::vector<ReportedTest> tests;
    Rows rows = session_.Run(QString("SELECT SNO, LabNo, Code, Name, RTYpe, HID, HeadName, POP, OrdSNO, PRNTS"
                                     " FROM QLabTestDone WHERE LabNo = ?%1"
                                     " ORDER BY COALESCE(OrdSNO, 0), COALESCE(HID, 0), Code, SNO")
                                 .arg(newOnly_ ? " AND PRNTS = 0" : ""),
                             {labNo_});
    while (rows.next())
        tests.push_back({rows.value(0).toLongLong(), rows.value(1).toLongLong(), rows.value(2).toString(),
                         rows.value(3).toString(), rows.value(4).toString(), rows.value(5).toLongLong(),
                         rows.value(6).toString(), rows.value(7).toString(), rows.value(8).toLongLong(),
                         rows.value(9).toLongLong()});
    return tests;
}

// Each distinct report type, numbered in order of its first SNO: two types X and Y give "Reports :
// 1--X,  2--Y", and none gives "Reports : ".
QString TestReports::reportTypes() {
    Rows rows = session_.Run(QString("SELECT RType FROM QTestInvGroup WHERE InvNo = ?%1"
                                     " GROUP BY RType ORDER BY min(SNO)")
                                 .arg(newOnly_ ? " AND Prints = 0" : ""),
                             {labNo_});
    QStringList types;
    while (rows.next())
        types << QString::number(types.size() + 1) + "--" + rows.value(0).toString();
    return "Reports : " + types.join(",  ");
}

// Distinct test names in order of their first SNO, joined by a comma and two spaces.
QString TestReports::testsRequired() {
    Rows rows = session_.Run(QString("SELECT NAME FROM QTestInvGroup WHERE InvNo = ?%1"
                                     " GROUP BY NAME ORDER BY min(SNO)")
                                 .arg(newOnly_ ? " AND Prints = 0" : ""),
                             {labNo_});
    QStringList names;
    while (rows.next())
        names << rows.value(0).toString();
    return names.join(",  ");
}

// row indexes rows; the first row cannot move up, and any out-of-range row, -1 included, is
// declined.
Outcome<> TestReports::moveUp(const std::vector<ReportedTest>& rows, int row) {
    if (!controls().reordering)
        return Outcome<>::NotPermitted();
    if (row <= 0 || row >= static_cast<int>(rows.size()))
        return Outcome<>::Declined();
    return swapOrder(rows[row], rows[row - 1]);
}

// The last row cannot move down, and a row past the end or below 0 is declined.
Outcome<> TestReports::moveDown(const std::vector<ReportedTest>& rows, int row) {
    if (!controls().reordering)
        return Outcome<>::NotPermitted();
    if (row < 0 || row + 1 >= static_cast<int>(rows.size()))
        return Outcome<>::Declined();
    return swapOrder(rows[row], rows[row + 1]);
}

// Swaps the two print-order values on every TMain row with each code, so print orders 3 and 5
// become 5 and 3; equal values change nothing. One transaction keeps the swap whole, and load then
// rereads the invoice.
Outcome<> TestReports::swapOrder(const ReportedTest& one, const ReportedTest& other) {
    Transaction change(session_);
    session_.Execute("UPDATE TMain SET SNO = ? WHERE Code = ?", {other.printOrder, one.code});
    session_.Execute("UPDATE TMain SET SNO = ? WHERE Code = ?", {one.printOrder, other.code});
    change.commit();
    load(labNo_);
    return Outcome<>::Done();
}

// Checks run in order: reporting right, invoice present (a Stop with a message), then, for a
// per-type report, a selection whose POP is A to D (Declined). Nothing is written before all of
// these pass.
Outcome<NoField, TestReport> TestReports::print(const std::optional<ReportedTest>& selected) {
    using Printed = Outcome<NoField, TestReport>;
    if (!controls().reporting)
        return Printed::NotPermitted();
    if (!readInvoice(labNo_))
        return Printed::Stop(NoRecordTitle, NoRecordText);
    const bool combinedReport = combined();
    if (!combinedReport && (!selected || !QStringList({"A", "B", "C", "D"}).contains(selected->pop)))
        return Printed::Declined();

    TestReport report;
    report.clinicHeading = Settings(session_).flag(cells::PrintLabReportHeading);
    // Stamping, reading the header and counting prints share one transaction; the header is read
    // after the stamp so its report time is filled.
    Transaction stamp(session_);
    stampReportTime();
    report.header = readHeader();
    if (combinedReport)
        readCombinedReport(report);
    else
        readTypeReport(report, *selected);
    stamp.commit();
    return Printed::Done(std::move(report));
}

// An invoice without a report time (none, blank, or the time a new invoice starts with) gets now.
void TestReports::stampReportTime() {
    // The time written is HH:mm:ss, the same form as the blank time it replaces.
    session_.Execute("UPDATE Lab SET DTime = ? WHERE InvNo = ?"
                     " AND (DTime IS NULL OR TRIM(DTime) = '' OR DTime = '00:00:00')",
                     {session_.clock().now().time().toString("HH:mm:ss"), labNo_});
}

// An invoice with no row gives an empty header; dates and times are joined by two spaces.
TestReportHeader TestReports::readHeader() {
    Rows rows = session_.Run("SELECT PName, DName, Dat, STime, DelDat, DTime, Age, Gender, PRNo FROM QLabMain"
                             " WHERE InvNo = ?",
                             {labNo_});
    TestReportHeader header;
    if (!rows.next())
        return header;
    header.patientName = rows.value(0).toString();
    header.labNo = QString::number(labNo_);
    header.doctor = rows.value(1).toString();
    header.savingDate = DayText(rows.value(2)) + "  " + rows.value(3).toString();
    header.reportDate = DayText(rows.value(4)) + "  " + rows.value(5).toString();
    header.age = rows.value(6).toString();
    header.gender = rows.value(7).toString();
    header.mrNumber = rows.value(8).toString();
    return header;
}

// A: the selected test alone, grouped by its headings. B: every B test, one group per test heading.
// C, D: every test of the type, one group per report heading. Tests without a printable line show
// no group and keep their print count.
void TestReports::readTypeReport(TestReport& report, const ReportedTest& selected) {
    // The selected test's POP picks both layout and filter: Single narrows to its NSNO and code,
    // Multi takes all B lines, and the others take all lines with the same POP.
    report.kind = KindOf(selected.pop);
    QString sql = PrintableLines;
    QVariantList values{labNo_};
    if (report.kind == TestReportKind::Single) {
        sql += " AND NSNO = ? AND CODE = ? ORDER BY COALESCE(HPNO, 0), HSNO, COALESCE(DPNO, 0), DSNO, RnSNO";
        values << selected.serial << selected.code;
    } else if (report.kind == TestReportKind::Multi) {
        sql += " AND POP = 'B' ORDER BY COALESCE(TSNO, 0), NSNO, COALESCE(HPNO, 0), HSNO, TName,"
               " COALESCE(DPNO, 0), DSNO, RnSNO";
    } else {
        sql += " AND POP = ? ORDER BY COALESCE(HID, 0), HeadName, COALESCE(TSNO, 0), NSNO, COALESCE(DPNO, 0),"
               " DSNO, RnSNO";
        values << selected.pop;
    }
    // C and D group by report heading; A and B group by test serial and heading number.
    const bool byReportHeading =
        report.kind == TestReportKind::MixedShort || report.kind == TestReportKind::MixedLong;

    // Distinct (serial, code) pairs in first-seen order; these tests get a print counted, and
    // their upper-cased names fill the header.
    std::vector<std::pair<qint64, QString>> printed;
    QStringList names;
    QString groupKey;
    Rows rows = session_.Run(sql, values);
    while (rows.next()) {
        const std::pair<qint64, QString> test{rows.value(Serial).toLongLong(), rows.value(Code).toString()};
        if (std::find(printed.begin(), printed.end(), test) == printed.end()) {
            printed.push_back(test);
            names << rows.value(TName).toString().toUpper();
        }
        // A new group starts whenever the key differs from the previous row's, so grouping relies
        // on the ORDER BY keeping equal keys together: keys 7|1, 7|1, 7|2 make one group of two
        // lines and one of one.
        const QString key = byReportHeading
                                ? rows.value(Hid).toString() + "|" + rows.value(HeadName).toString()
                                : QString::number(test.first) + "|" + rows.value(Hsno).toString();
        if (report.groups.empty() || key != groupKey) {
            groupKey = key;
            report.groups.push_back(
                {byReportHeading ? rows.value(HeadName).toString() : rows.value(Heading).toString(), {}});
        }
        report.groups.back().lines.push_back(LineOf(rows));
    }
    rows.finish();
    // Single uses the selected name even when no line printed; the others list the printed tests.
    report.header.testNames =
        report.kind == TestReportKind::Single ? selected.name.toUpper() : names.join(", ");

    // The remark comes from the selected test's first line by RnSNO, even for B and C reports that
    // hold other tests; Single also takes its report heading from that line.
    if (report.kind != TestReportKind::MixedLong) {
        Rows remark = session_.Run("SELECT Remarks, HeadName FROM QLabTest WHERE InvNo = ? AND NSNO = ?"
                                   " AND CODE = ? ORDER BY RnSNO",
                                   {labNo_, selected.serial, selected.code});
        if (remark.next()) {
            report.remarks = remark.value(0).toString();
            if (report.kind == TestReportKind::Single)
                report.headName = remark.value(1).toString();
        }
    }
    // Counting runs inside print's transaction, after every line has been read.
    countPrints(printed);
}

// Every line of each test that appeared on the report counts one print, and no other line.
void TestReports::countPrints(const std::vector<std::pair<qint64, QString>>& printedTests) {
    // Each printed test is matched in LabTest by invoice, serial and code.
    for (const auto& [serial, code] : printedTests)
        session_.Execute("UPDATE LabTest SET Prints = Prints + 1 WHERE InvNo = ? AND SNO = ? AND Code = ?",
                         {labNo_, serial, code});
}

// The combined report: per report heading, each A/B test heading with its lines, each C test with
// its result, each D test with its long result. It leaves the print counts as they are.
void TestReports::readCombinedReport(TestReport& report) {
    // With no Lab row, the note is just "NOTE : ".
    report.kind = TestReportKind::Combined;
    Rows note = session_.Run("SELECT Note FROM Lab WHERE InvNo = ?", {labNo_});
    report.note = note.next() ? "NOTE : " + note.value(0).toString() : "NOTE : ";
    note.finish();

    QStringList names;
    // Header names come from tests(), so they follow its order and the Show New Only filter.
    for (const ReportedTest& test : tests())
        names << test.name;
    report.header.testNames = names.join(", ");

    // The sort keeps each report heading's rows together, then each test's, which the key checks
    // below rely on.
    Rows rows = session_.Run(
        PrintableLines + " AND POP IN ('A', 'B', 'C', 'D') ORDER BY COALESCE(HID, 0), HeadName,"
                         " COALESCE(TSNO, 0), NSNO, COALESCE(HPNO, 0), HSNO, COALESCE(DPNO, 0), DSNO, RnSNO",
        {labNo_});
    QString headingKey;
    QString testKey;
    while (rows.next()) {
        const QString hKey = rows.value(Hid).toString() + "|" + rows.value(HeadName).toString();
        // A new report heading clears testKey, so an A/B test spanning two headings starts a new
        // entry under each.
        if (report.headings.empty() || hKey != headingKey) {
            headingKey = hKey;
            testKey.clear();
            report.headings.push_back({rows.value(HeadName).toString(), {}});
        }
        auto& tests = report.headings.back().tests;
        const QString pop = rows.value(Pop).toString();
        const TestReportLine line = LineOf(rows);
        // Consecutive A and B rows with the same serial and heading number gather under one entry.
        if (pop == "A" || pop == "B") {
            const QString tKey = rows.value(Serial).toString() + "|" + rows.value(Hsno).toString();
            if (tests.empty() || tKey != testKey) {
                testKey = tKey;
                tests.push_back(
                    {rows.value(TName).toString(), rows.value(Heading).toString(), {}, {}, {}, {}, {}});
            }
            tests.back().lines.push_back(line);
            continue;
        }
        // C and D rows each make their own entry and clear testKey, so an A/B row after them
        // starts a new entry even with a key seen before.
        testKey.clear();
        CombinedTestRow row{
            rows.value(TName).toString(), rows.value(Heading).toString(), {}, {}, line.unit, line.range, {}};
        (pop == "D" ? row.resultLong : row.result) = line.result;
        tests.push_back(std::move(row));
    }
}

} // namespace medvale::laboratory
