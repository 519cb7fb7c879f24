/*
 * Turns a TestReport built in memory into a printable document. It loads the compiled layout for
 * the report's kind, writes the patient block and the clinic heading into the layout's labels, and
 * builds related result tables that the layout's bands print. Type reports have two levels, groups
 * and their lines, joined by GroupKey. The combined report has three levels, report headings,
 * tests and lines, joined by HeadingKey and TestKey. Long texts are broken into pieces one column
 * wide, counted in characters, and each piece becomes its own printed row, so the rows of one line
 * stay aligned across columns.
 */
#include "laboratory/TestReportDocument.h"

#include "core/LocalFiles.h"
#include "core/Session.h"
#include "laboratory/TestReportData.h"
#include "ui/report/CompiledLayout.h"
#include "ui/report/ReportDocument.h"
#include "ui/report/ShowReport.h"

#include <QRegularExpression>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the resource load sits in this free
// function outside medvale and is passed to CompiledLayout as its loader.
static void LoadTestReportLayouts() {
    Q_INIT_RESOURCE(LaboratoryReports);
}

namespace medvale::laboratory {

namespace {

using ui::report::ReportLayout;
using ui::report::ReportLevel;
using ui::report::ResultTable;

// The pieces of a text as a column of `width` characters prints them: its own lines, each broken
// at blanks (or inside a word longer than the column).
QStringList Pieces(const QString& text, int width) {
    QStringList pieces;
    // Splits on any line-ending style, so every line of the text starts a new piece.
    for (const QString& paragraph : text.split(QRegularExpression("\r\n|\r|\n"))) {
        QString rest = paragraph.trimmed();
        // Example with width 10 and "blood sugar fasting": the last blank at or before 10 is at 5,
        // giving "blood"; the rest, "sugar fasting", is 13 long, so it cuts at 5 again, giving
        // "sugar" and then "fasting".
        while (rest.size() > width) {
            int cut = rest.lastIndexOf(' ', width);
            // With no blank in reach, the word is cut at the column width.
            if (cut <= 0)
                cut = width;
            pieces << rest.left(cut).trimmed();
            rest = rest.mid(cut).trimmed();
        }
        pieces << rest;
    }
    // Trailing empty pieces are dropped but one piece is always kept, so an empty text still gives
    // one empty piece; the combined report relies on this when it calls first().
    while (pieces.size() > 1 && pieces.back().isEmpty())
        pieces.removeLast();
    return pieces;
}

// A row of texts in columns of the given widths (characters), as one printed row per piece; `key`
// relates the rows to their parent.
void AddRows(ResultTable& table, const QStringList& texts, const std::vector<int>& widths,
             const QVariant& key) {
    std::vector<QStringList> columns;
    // Starting at 1 means a line whose texts are all empty still prints one row.
    qsizetype rows = 1;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        columns.push_back(Pieces(texts.value(static_cast<qsizetype>(i)), widths[i]));
        rows = std::max(rows, columns.back().size());
    }
    for (qsizetype row = 0; row < rows; ++row) {
        QVariantList values;
        for (const QStringList& column : columns)
            values << column.value(row);
        // The key goes last, matching the key column the callers add after the text columns.
        values << key;
        table.rows.push_back(values);
    }
}

// Characters that fit in a column of `millimetres` at the reports' 9 points.
int Fit(double millimetres) {
    // Allows 1.9 mm per character; for example, Fit(90) gives 47 and Fit(94) gives 49.
    return static_cast<int>(millimetres / 1.9);
}

void SetPatient(ReportLayout& layout, const TestReportHeader& header, const QString& tests,
                const QString& reportDate) {
    layout.setLabel("Section2", "Label11", header.patientName);
    layout.setLabel("Section2", "Label10", header.labNo);
    layout.setLabel("Section2", "Label12", header.doctor);
    // The labels for the test names and the report date differ between layouts, so the caller
    // passes their names.
    layout.setLabel("Section2", tests, header.testNames);
    layout.setLabel("Section2", "Label14", header.savingDate);
    layout.setLabel("Section2", reportDate, header.reportDate);
    layout.setLabel("Section2", "Label15", header.age);
    layout.setLabel("Section2", "Label16", header.gender);
    layout.setLabel("Section2", "Label17", "*" + header.mrNumber + "*");
    layout.setLabel("Section2", "Label28", header.mrNumber);
}

void SetClinicHeading(Session& session, ReportLayout& layout, const QString& section, const QString& label,
                      bool shown) {
    if (shown) {
        const SessionValues& values = session.values();
        layout.setLabel(section, "Lbsc", values.clinicName);
        layout.setLabel(section, "Lbadr", values.clinicAddress);
        layout.setLabel(section, "Lbph", values.clinicPhone);
        // The logo comes from this workstation's local files; a missing or unreadable image leaves
        // the layout's picture untouched.
        const QImage logo(LocalFiles(session.baseFolder(), session.workstation()).logoPath());
        if (!logo.isNull())
            layout.setPicture(section, "image1", logo);
        return;
    }
    // Without the heading, the kind's own heading label is hidden along with the four clinic
    // controls.
    for (const char* control : {"Lbsc", "Lbadr", "Lbph", "image1"})
        layout.hide(section, control);
    layout.hide(section, label);
}

QString HeadingLabel(TestReportKind kind) {
    switch (kind) {
    case TestReportKind::Single:
        return "Label23";
    case TestReportKind::Multi:
        return "Label25";
    default:
        return "Label22";
    }
}

// The line columns of each type report, in the order its detail band lists them, in characters.
std::vector<int> LineWidths(TestReportKind kind) {
    // Each width list must match LineTexts for the same kind, column by column; the default serves
    // Multi and MixedShort.
    switch (kind) {
    case TestReportKind::Single:
        return {Fit(90), Fit(94)};
    case TestReportKind::MixedLong:
        return {Fit(50), Fit(86), Fit(46)};
    default:
        return {Fit(58), Fit(40), Fit(26), Fit(56)};
    }
}

QStringList LineTexts(TestReportKind kind, const TestReportLine& line) {
    switch (kind) {
    case TestReportKind::Single:
        return {line.description, line.result};
    case TestReportKind::MixedLong:
        return {line.description, line.result, line.range};
    default:
        return {line.description, line.result, line.unit, line.range};
    }
}

std::shared_ptr<ui::report::ReportDocument> FillTypeReport(Session& session, const TestReport& report) {
    ReportLayout layout = ui::report::CompiledLayout(LoadTestReportLayouts, TestReportLayout(report.kind));
    // The Multi layout holds the report date in Label9, the others in Label13.
    SetPatient(layout, report.header, "Label24", report.kind == TestReportKind::Multi ? "Label9" : "Label13");
    SetClinicHeading(session, layout, "Section4", HeadingLabel(report.kind), report.clinicHeading);
    if (report.kind == TestReportKind::Single) {
        layout.setLabel("Section2", "Label18", report.headName);
        layout.setLabel("Section5", "Label21", report.remarks);
    } else if (report.kind != TestReportKind::MixedLong) {
        layout.setLabel("Section5", "Label26", report.remarks);
    }

    // Each group's key is its index, so the lines of group 0 carry key 0.
    ResultTable groups{{"Caption", "GroupKey"}, {}};
    ResultTable lines;
    const std::vector<int> widths = LineWidths(report.kind);
    for (std::size_t i = 0; i < widths.size(); ++i)
        lines.columns << QString("Column%1").arg(i);
    lines.columns << "GroupKey";
    for (std::size_t group = 0; group < report.groups.size(); ++group) {
        const QVariant key = static_cast<qint64>(group);
        groups.rows.push_back({report.groups[group].caption, key});
        for (const TestReportLine& line : report.groups[group].lines)
            AddRows(lines, LineTexts(report.kind, line), widths, key);
    }
    // The second level names GroupKey for both tables, the column that each line row shares with
    // its group row.
    const std::vector<ReportLevel> levels{{{}, {}, {}, {}}, {{}, {}, {"GroupKey"}, {"GroupKey"}}};
    return std::make_shared<ui::report::ReportDocument>(
        std::move(layout), ui::report::ReportData::relate({std::move(groups), std::move(lines)}, levels));
}

std::shared_ptr<ui::report::ReportDocument> FillCombinedReport(Session& session, const TestReport& report) {
    ReportLayout layout = ui::report::CompiledLayout(LoadTestReportLayouts, "rptJointRep2");
    SetPatient(layout, report.header, "Label5", "Label13");
    SetClinicHeading(session, layout, "Section2", "Label18", report.clinicHeading);
    layout.setLabel("Section3", "Label25", report.note);

    // The widths of TDes, Result, Units and NRange: 36, 15, 13 and 28 characters.
    const std::vector<int> widths{Fit(70), Fit(30), Fit(25), Fit(54)};
    ResultTable headings{{"THeading", "HeadingKey"}, {}};
    ResultTable tests{
        {"TName", "Heading", "Result", "ResultLong", "Units", "NRange", "HeadingKey", "TestKey"}, {}};
    ResultTable lines{{"TDes", "Result", "Units", "NRange", "TestKey"}, {}};
    qint64 testKey = 0;
    for (std::size_t heading = 0; heading < report.headings.size(); ++heading) {
        const QVariant headingKey = static_cast<qint64>(heading);
        headings.rows.push_back({report.headings[heading].caption, headingKey});
        for (const CombinedTestRow& test : report.headings[heading].tests) {
            // Test keys count from 1 across all headings, so they stay unique even though heading
            // keys are per-heading indexes.
            const QVariant key = ++testKey;
            // A C or D test's result, unit and range continue on rows below its own when they are long.
            const QStringList result = Pieces(test.result, widths[1]);
            const QStringList resultLong = Pieces(test.resultLong, widths[1]);
            const QStringList unit = Pieces(test.unit, widths[2]);
            const QStringList range = Pieces(test.range, widths[3]);
            // first() always has a piece, because Pieces never returns an empty list.
            tests.rows.push_back({test.testName, test.heading, result.first(), resultLong.first(),
                                  unit.first(), range.first(), headingKey, key});
            // Example: a result of one piece and a range of three pieces give more = 2, so two
            // continuation rows with an empty description follow.
            const qsizetype more =
                std::max({result.size(), resultLong.size(), unit.size(), range.size()}) - 1;
            for (qsizetype row = 1; row <= more; ++row)
                lines.rows.push_back({QString(), result.value(row) + resultLong.value(row), unit.value(row),
                                      range.value(row), key});
            // An A/B test's own lines come after any continuation rows, under the same TestKey.
            for (const TestReportLine& line : test.lines)
                AddRows(lines, {line.description, line.result, line.unit, line.range}, widths, key);
        }
    }
    const std::vector<ReportLevel> levels{
        {{}, {}, {}, {}}, {{}, {}, {"HeadingKey"}, {"HeadingKey"}}, {{}, {}, {"TestKey"}, {"TestKey"}}};
    return std::make_shared<ui::report::ReportDocument>(
        std::move(layout),
        ui::report::ReportData::relate({std::move(headings), std::move(tests), std::move(lines)}, levels));
}

} // namespace

std::shared_ptr<ui::report::ReportDocument> FillTestReport(Session& session, const TestReport& report) {
    // Every kind other than Combined prints through the type-report layout chosen by
    // TestReportLayout.
    return report.kind == TestReportKind::Combined ? FillCombinedReport(session, report)
                                                   : FillTypeReport(session, report);
}

} // namespace medvale::laboratory
