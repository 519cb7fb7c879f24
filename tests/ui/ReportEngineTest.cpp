/*
 * Checks how FillReport turns a layout and one or more query levels into a ReportDocument of
 * bands. It covers how text boxes map to query columns, the heading and logo flags, empty results,
 * nesting child rows under parents by key columns, page breaks, and how errors and label edits
 * behave. Tests read results either per control through document texts or, through Outline, as an
 * ordered list of bands. The fixture methods addSupplier, addCompany, addItem and addBatch fill
 * the tables each query reads, and Layout and Section build the layout text.
 */
#include "ReportTest.h"
#include "ui/GuardedRun.h"
#include "ui/report/ReportError.h"
#include "ui/report/ShowReport.h"

#include <QMdiArea>

namespace medvale::test {
namespace {

using namespace ui::report;

class ReportEngineTest : public ReportTest {
protected:
    // Wraps FillReport for a single query with no parameters and no key columns, so the report has
    // no grouping.
    std::shared_ptr<ReportDocument> fill(ReportLayout layout, const QString& sql, bool heading = false,
                                         bool logo = false) {
        return FillReport(session(), std::move(layout), {ReportLevel{sql, {}, {}, {}}}, heading, logo);
    }
};

// Each band of the report in order: its section and what its text boxes (or, without any, its
// labels) show, so a test sees which rows stand under which group header.
QStringList Outline(const ReportDocument& document) {
    // Per band, text boxes are preferred, and labels are used only when a section has no text
    // boxes, so headers with literal captions still show what they say.
    QStringList outline;
    for (const auto& band : document.bands()) {
        QStringList texts;
        for (ControlType type : {ControlType::TextBox, ControlType::Label}) {
            for (const ReportControl& control : band.section->controls)
                if (control.type == type)
                    texts << document.text(band, control);
            // Stops at the first control type that produced text, so labels never mix with text
            // boxes on one line.
            if (!texts.isEmpty())
                break;
        }
        outline << band.section->name + ": " + texts.join(" | ");
    }
    return outline;
}

TEST_P(ReportEngineTest, TextBoxesTakeTheColumnsInBandOrderSkippingOtherControls) {
    addSupplier(1, "Alpha Traders", "111", "10.5");
    addSupplier(2, "Beta Pharma", "222", "-3");
    const QString line = R"({"type": "line", "x1": 0, "y1": 5, "x2": 190, "y2": 5})";
    const QString shape = R"({"type": "shape", "name": "Shape1", "x": 0, "y": 0, "width": 5, "height": 5})";
    // The label, line and shape between the text boxes take no column: A, B and C take the first,
    // second and third columns.
    const auto document =
        fill(Layout({Section("Section1", "detail",
                             {TextBox("A", 0), Label("Label3", "between", 40), line, shape, TextBox("B", 80),
                              TextBox("C", 120, "#,##0.00")})}),
             "SELECT Name, Contact, Balance * 1000 FROM Supplier WHERE SID > 0 ORDER BY SID");

    EXPECT_EQ(LinesOf(document->texts("Section1", "A")), Lines({"Alpha Traders", "Beta Pharma"}));
    EXPECT_EQ(LinesOf(document->texts("Section1", "Label3")), Lines({"between", "between"}));
    EXPECT_EQ(LinesOf(document->texts("Section1", "B")), Lines({"111", "222"}));
    // Balance is scaled by 1000 in SQL, then formatted: 10.5 becomes 10500, shown as "10,500.00",
    // and -3 becomes "-3,000.00".
    EXPECT_EQ(LinesOf(document->texts("Section1", "C")), Lines({"10,500.00", "-3,000.00"}));
}

struct HeadingCase {
    const char* name;
    bool heading;
    bool logo;
    // NoFile leaves no logo, Picture saves a readable one, and Unreadable saves a file that cannot
    // be decoded.
    enum { NoFile, Picture, Unreadable } file;
    bool headingShown;
    bool pictureShown;
};

// The heading labels follow only the heading flag; a picture needs both the logo flag and a
// readable file.
const HeadingCase HeadingCases[] = {
    {"BothOn", true, true, HeadingCase::Picture, true, true},
    {"HeadingOff", false, true, HeadingCase::Picture, false, true},
    {"LogoOff", true, false, HeadingCase::Picture, true, false},
    {"BothOff", false, false, HeadingCase::Picture, false, false},
    {"LogoFileMissing", true, true, HeadingCase::NoFile, true, false},
    {"LogoFileUnreadable", true, true, HeadingCase::Unreadable, true, false},
};

TEST_P(ReportEngineTest, HeadingAndLogoFollowTheirFlags) {
    addSupplier(1, "Alpha Traders", "111", "0");
    for (const HeadingCase& c : HeadingCases) {
        SCOPED_TRACE(c.name);
        // The logo file is removed before each case, so no case sees the file an earlier case
        // wrote.
        QFile::remove(baseFolder().file("Kestra/Vantora.jpg"));
        if (c.file != HeadingCase::NoFile)
            saveLogo(c.file == HeadingCase::Picture);
        const auto document = fill(Layout({ReportHeader, Section("Section1", "detail", {TextBox("A", 0)})}),
                                   "SELECT Name FROM Supplier", c.heading, c.logo);

        // The three heading labels of the report header, in the order the expected lines list
        // them.
        const QStringList heading = document->texts("Section4", "Lbsc") +
                                    document->texts("Section4", "Lbadr") +
                                    document->texts("Section4", "Lbph");
        EXPECT_EQ(LinesOf(heading), c.headingShown ? Lines({"Riverside Clinic", "12 Mill Road", "555-0100"})
                                                   : Lines({"", "", ""}));
        const ReportSection& header = document->layout().section("Section4");
        const auto picture =
            std::find_if(header.controls.begin(), header.controls.end(),
                         [](const ReportControl& control) { return control.name == "image1"; });
        // Looks the picture up in the filled layout's header section, because the logo appears
        // there rather than among the band texts.
        EXPECT_EQ(!picture->picture.isNull(), c.pictureShown);
    }
}

TEST_P(ReportEngineTest, EmptyResultShowsTheHeadersOnOnePage) {
    const auto document =
        fill(Layout({ReportHeader, Section("Section2", "pageHeader", {Label("Label1", "Name", 0)}),
                     Section("Section1", "detail", {TextBox("A", 0)}),
                     Section("Section5", "reportFooter", {Label("Label9", "End of report", 0)})}),
             "SELECT Name FROM Supplier WHERE SID > 0", true);

    // With no rows there is still exactly one page, holding the report header, the page header and
    // the report footer, but no detail band.
    EXPECT_EQ(document->pageCount(), 1);
    EXPECT_EQ(LinesOf(Outline(*document)), Lines({"Section4: Riverside Clinic | 12 Mill Road | 555-0100",
                                                  "Section2: Name", "Section5: End of report"}));
}

TEST_P(ReportEngineTest, EachParentShowsExactlyItsChildren) {
    addCompany(1, "Acme");
    addCompany(2, "Borealis");
    addCompany(3, "Cobalt");
    // Inserted out of order and across companies; company 3 has none, item X9 has no company.
    addItem("B2", "Bandage", 2);
    addItem("A1", "Aspirin", 1);
    addItem("X9", "Orphan", 9);
    addItem("A2", "Antacid", 1);
    addBatch("A1", "L1", QDate(2027, 1, 31), 5);
    addBatch("A2", "L7", QDate(2027, 2, 28), 1);
    addBatch("A1", "L2", QDate(2027, 3, 31), 2);
    addBatch("B2", "M1", QDate(2027, 4, 30), 9);

    const QString companies = "SELECT ID, Name FROM Company ORDER BY ID";
    const QString items = "SELECT Code, Name, CMP FROM Stock ORDER BY Code";
    const QString batches = "SELECT Batch, ExpDate, Code FROM BatchExpiry ORDER BY Code, Batch";
    const QString companyHeader =
        Section("Section6", "groupHeader", {TextBox("ID", 0), TextBox("CmpName", 40)}, 1);
    const QString itemHeader =
        Section("Section8", "groupHeader", {TextBox("Code", 10), TextBox("Name", 50)}, 2);
    const QString groupFooter = Section("Section7", "groupFooter", {Label("Label5", "end", 0)}, 1);

    // The child level's key lists match ID in the parent row to CMP in the child row. Each item is
    // placed under its company, Cobalt gets a header and footer with nothing between them, and X9,
    // whose company 9 does not exist, is left out.
    const auto twoLevels = FillReport(
        session(),
        Layout({companyHeader, Section("Section1", "detail", {TextBox("Code", 10), TextBox("Name", 50)}),
                groupFooter}),
        {{companies, {}, {}, {}}, {items, {}, {"ID"}, {"CMP"}}}, false, false);
    EXPECT_EQ(LinesOf(Outline(*twoLevels)),
              Lines({"Section6: 1 | Acme", "Section1: A1 | Aspirin", "Section1: A2 | Antacid",
                     "Section7: end", "Section6: 2 | Borealis", "Section1: B2 | Bandage", "Section7: end",
                     "Section6: 3 | Cobalt", "Section7: end"}));

    // A third level, keyed Code to Code, nests batches under items: A1 gets L1 and L2 in query
    // order, while the insertion order is ignored.
    const auto threeLevels = FillReport(
        session(),
        Layout({companyHeader, itemHeader,
                Section("Section1", "detail", {TextBox("Batch", 20), TextBox("ExpDate", 60, "MMM-yyyy")})}),
        {{companies, {}, {}, {}}, {items, {}, {"ID"}, {"CMP"}}, {batches, {}, {"Code"}, {"Code"}}}, false,
        false);
    EXPECT_EQ(LinesOf(Outline(*threeLevels)),
              Lines({"Section6: 1 | Acme", "Section8: A1 | Aspirin", "Section1: L1 | Jan-2027",
                     "Section1: L2 | Mar-2027", "Section8: A2 | Antacid", "Section1: L7 | Feb-2027",
                     "Section6: 2 | Borealis", "Section8: B2 | Bandage", "Section1: M1 | Apr-2027",
                     "Section6: 3 | Cobalt"}));

    // Two key columns: a row belongs to the parent whose keys both match.
    const auto twoKeys =
        FillReport(session(), Layout({companyHeader, Section("Section1", "detail", {TextBox("Code", 10)})}),
                   {{companies, {}, {}, {}},
                    {"SELECT Stock.Code, Stock.CMP, Company.Name AS CmpName FROM Stock LEFT JOIN Company ON "
                     "Company.ID = "
                     "Stock.CMP ORDER BY Stock.Code",
                     {},
                     {"ID", "Name"},
                     {"CMP", "CmpName"}}},
                   false, false);
    // X9's left join gives no company name, so neither key pair matches and the row is dropped, as
    // are rows whose ID matches but whose name does not.
    EXPECT_EQ(LinesOf(Outline(*twoKeys)),
              Lines({"Section6: 1 | Acme", "Section1: A1", "Section1: A2", "Section6: 2 | Borealis",
                     "Section1: B2", "Section6: 3 | Cobalt"}));
}

TEST_P(ReportEngineTest, PagesBreakBeforeTheFooterAndRepeatThePageHeader) {
    // With 120 rows the report needs three pages: 40 rows on the first page plus 44 on the second
    // covers 84, and the remaining 36 go on the third.
    for (int sid = 1; sid <= 120; ++sid)
        addSupplier(sid, "Supplier " + QString::number(sid), "", "0");
    const QString pageNumber =
        R"({"type": "pageNumber", "name": "Page", "x": 0, "y": 0, "width": 60, "height": 5})";
    const auto document =
        fill(Layout({ReportHeader, Section("Section2", "pageHeader", {Label("Label1", "Name", 0)}),
                     Section("Section1", "detail", {TextBox("A", 0)}),
                     Section("Section3", "pageFooter", {pageNumber})}),
             "SELECT Name FROM Supplier WHERE SID > 0 ORDER BY SID");

    // A4 keeps 271 mm between the top margin and the page footer: 40 rows of 6 mm under the headers
    // of the first page, 44 under the page header of the others.
    EXPECT_EQ(document->pageCount(), 3);
    // The page header repeats once per page.
    EXPECT_EQ(document->texts("Section2", "Label1").size(), document->pageCount());
    // The first page footer counts the total pages, so paging must finish before any footer text
    // is written.
    EXPECT_EQ(document->texts("Section3", "Page").first(),
              QString("Page 1 of %1").arg(document->pageCount()));
    for (const auto& band : document->bands()) {
        if (band.section->name == "Section1") {
            // Every detail band ends at or before 281 mm (297 − 10 − 6), so no row runs into the
            // page footer area.
            EXPECT_LE(band.top + band.section->height, 297 - 10 - 6) << band.row;
        }
    }
}

struct FailureCase {
    const char* name;
    QStringList sections;
    const char* sql;
    bool heading;
    const char* message;
};

// An empty expected message matches any text, because only the title and the count of messages are
// checked for a query that fails in the database.
const FailureCase FailureCases[] = {
    {"MoreTextBoxesThanColumns",
     {Section("Section1", "detail", {TextBox("A", 0), TextBox("B", 40), TextBox("C", 80)})},
     "SELECT Name, Contact FROM Supplier",
     false,
     "Section1 has 3 text boxes but its query has 2 columns"},
    {"FailingQuery",
     {Section("Section1", "detail", {TextBox("A", 0)})},
     "SELECT Name FROM NoSuchTable",
     false,
     ""},
    {"HeadingWithoutItsLabels",
     {Section("Section4", "reportHeader", {Label("Lbsc", "", 0)}),
      Section("Section1", "detail", {TextBox("A", 0)})},
     "SELECT Name FROM Supplier",
     true,
     "has no label Lbadr in Section4"},
};

TEST_P(ReportEngineTest, FailuresReachTheCallersErrorHandlingAndOpenNothing) {
    for (const FailureCase& c : FailureCases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so each case must show exactly one message of its own.
        messages().clear();
        // ShowReport's exception must reach RunGuarded, which reports the error and returns false.
        const bool ran = ui::RunGuarded(session(), [&] {
            ShowReport(screens().workArea(), session(), Layout(c.sections), c.sql, {}, c.heading, false);
        });
        EXPECT_FALSE(ran);
        ASSERT_EQ(messages().shown().size(), 1u);
        EXPECT_EQ(messages().shown()[0].title, "Error");
        EXPECT_TRUE(messages().shown()[0].text.contains(c.message))
            << messages().shown()[0].text.toStdString();
        // No preview window is left open after a failed report.
        EXPECT_TRUE(screens().workArea().subWindowList().isEmpty());
    }
}

TEST_P(ReportEngineTest, LabelsAreSetByNameAndAMissingOneIsAnError) {
    ReportLayout layout = Layout({Section("Section1", "detail", {Label("Label14", "", 0)})});
    // setLabel changes the layout before filling, and the label shows the new text on its band.
    layout.setLabel("Section1", "Label14", "Company : All");
    EXPECT_EQ(LinesOf(fill(layout, "SELECT 1")->texts("Section1", "Label14")), Lines({"Company : All"}));
    // Both an unknown label and an unknown section throw ReportError.
    EXPECT_THROW(layout.setLabel("Section1", "Label15", "x"), ReportError);
    EXPECT_THROW(layout.setLabel("Section9", "Label14", "x"), ReportError);
}

// A hidden control is neither shown nor read; hiding one the section lacks is an error.
TEST_P(ReportEngineTest, HiddenControlsAreLeftOut) {
    ReportLayout layout = Layout(
        {Section("Section1", "detail", {Label("Label14", "Shown", 0), Label("Label15", "Hidden", 0)})});
    // The hidden label produces no texts at all, not empty strings, while its neighbour is
    // unaffected.
    layout.hide("Section1", "Label15");
    const auto document = fill(layout, "SELECT 1");
    EXPECT_EQ(LinesOf(document->texts("Section1", "Label14")), Lines({"Shown"}));
    EXPECT_TRUE(document->texts("Section1", "Label15").isEmpty());
    EXPECT_THROW(layout.hide("Section1", "Shape9"), ReportError);
}

MEDVALE_ON_BOTH_BACKENDS(ReportEngineTest);

} // namespace
} // namespace medvale::test
