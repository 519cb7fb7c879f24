#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace medvale::laboratory {

// The reports of the test reports screen: one per report type of the catalogue (A to D) and the
// combined report of all the invoice's tests.
enum class TestReportKind { Single, Multi, MixedShort, MixedLong, Combined };

// The layout name of a report kind (rptSingle, rptMulti, rptTestM, rptTestMLR, rptJointRep2).
QString TestReportLayout(TestReportKind kind);

// A test of the invoice as the tests grid lists it: its serial on the invoice, the catalogue's print
// order (OrdSNO) and its print count, the lowest count of its lines.
struct ReportedTest {
    qint64 serial = 0;
    qint64 labNo = 0;
    QString code;
    QString name;
    QString reportType;
    qint64 hid = 0;
    QString headName;
    QString pop;
    qint64 printOrder = 0;
    qint64 prints = 0;
};

// The invoice's header as the screen shows it.
struct TestReportInvoice {
    qint64 labNo = 0;
    qint64 pid = 0;
    QString mrNumber;
    QString patient;
    QString contact;
    QString doctor;
    QString savingDate;
    QString reportDate;
};

// The patient block of a printed report: dates as "dd-MMM-yyyy", two blanks, the time.
struct TestReportHeader {
    QString patientName;
    QString labNo;
    QString doctor;
    QString testNames;
    QString savingDate;
    QString reportDate;
    QString age;
    QString gender;
    QString mrNumber;
};

// One printed result line; a range may hold several lines of text.
struct TestReportLine {
    QString description;
    QString result;
    QString unit;
    QString range;
};

// A group of a type report: a test heading (A, B) or a report heading (C, D) with its lines.
struct TestReportGroup {
    QString caption;
    std::vector<TestReportLine> lines;
};

// A row of the combined report: an A/B test's heading with its lines below, or a C/D test with its
// result (a D test's in `resultLong`).
struct CombinedTestRow {
    QString testName;
    QString heading;
    QString result;
    QString resultLong;
    QString unit;
    QString range;
    std::vector<TestReportLine> lines;
};

// A report heading of the combined report with its test rows.
struct CombinedHeading {
    QString caption;
    std::vector<CombinedTestRow> tests;
};

// Everything a printed test report shows, built in memory for one print.
struct TestReport {
    TestReportKind kind = TestReportKind::Combined;
    TestReportHeader header;
    // The clinic's heading and logo are printed (DefOptions row 7).
    bool clinicHeading = false;
    // The report heading of a single test (A).
    QString headName;
    // The test's remarks (A, B, C); the invoice's note (combined).
    QString remarks;
    QString note;
    std::vector<TestReportGroup> groups;
    std::vector<CombinedHeading> headings;
};

} // namespace medvale::laboratory
