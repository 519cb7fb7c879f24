#pragma once

#include "core/Outcome.h"
#include "laboratory/TestReportData.h"

#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::laboratory {

// What the test reports screen may enable: "Test Reporting" gives "Report", previous and next;
// "Test Editing" gives "Test Up" and "Test Down".
struct TestReportControls {
    bool reporting = false;
    bool reordering = false;
};

// The laboratory's test reports: one lab invoice at a time, the tests it lists ("Show All" or only
// those never printed), and its reports. A print stamps the report time on the printed invoice when
// it has none and, for a type report, raises the print count of every line of each test that
// appeared on it, all in one transaction. Only lines marked to print that hold a result print, on
// every report. The reports are built in memory, so workstations printing at once never mix.
class TestReports {
public:
    explicit TestReports(Session& session);

    TestReportControls controls() const;

    // Opening: the combined-report option gets its default, the highest lab number is read and loaded.
    void open();
    // The timer's re-read of the highest lab number (the limit of "next").
    void readHighest();
    // Loads the invoice; false when there is none (an empty header and no tests).
    bool load(qint64 labNo);
    Outcome<> previous();
    Outcome<> next();
    // Enter in "MR.No:": the patient's first lab invoice; false (nothing loaded) when there is none.
    bool loadMrNumber(const QString& mrNumber);

    qint64 labNo() const { return labNo_; }
    qint64 highest() const { return highest_; }
    bool loaded() const { return invoice_.has_value(); }
    TestReportInvoice invoice() const { return invoice_.value_or(TestReportInvoice{}); }

    // "Show New Only": the lists cover only the tests never printed.
    void setNewOnly(bool newOnly) { newOnly_ = newOnly; }
    bool newOnly() const { return newOnly_; }
    // "Combined Report", kept in Info row 25.
    bool combined() const;
    void setCombined(bool combined);

    // The tests grid, by catalogue print order, report heading and code.
    std::vector<ReportedTest> tests();
    // "Reports : 1--One Test on one page,  2--..." and the "Test Required:" names.
    QString reportTypes();
    QString testsRequired();

    // "Test Up" / "Test Down": the test swaps its catalogue print order with the row above or below.
    // Declined on the first (last) row.
    Outcome<> moveUp(const std::vector<ReportedTest>& rows, int row);
    Outcome<> moveDown(const std::vector<ReportedTest>& rows, int row);

    // "Report": the combined report when the option is ticked, else the report of the selected
    // test's type. Refused without an invoice ("No record to print."); declined when no test is
    // selected or its type is none of A to D.
    Outcome<NoField, TestReport> print(const std::optional<ReportedTest>& selected);

private:
    std::optional<TestReportInvoice> readInvoice(qint64 labNo);
    Outcome<> swapOrder(const ReportedTest& one, const ReportedTest& other);
    void stampReportTime();
    TestReportHeader readHeader();
    void readTypeReport(TestReport& report, const ReportedTest& selected);
    void readCombinedReport(TestReport& report);
    void countPrints(const std::vector<std::pair<qint64, QString>>& printedTests);

    Session& session_;
    qint64 labNo_ = 0;
    qint64 highest_ = 0;
    bool newOnly_ = false;
    std::optional<TestReportInvoice> invoice_;
};

} // namespace medvale::laboratory
