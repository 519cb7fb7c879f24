/*
 * Builds the "Test Entry" screen: six tabs that share one TestCatalogue, TestStructure and
 * ReportHeadings. Every tab that names a test code sends it to openTest, which loads the test into
 * the A/B or the C/D tab according to its type letter. load applies the catalogue's rights to the
 * tabs and then clears them all; the single-line tab's clear request runs the same clearAll. A
 * change in the headings tab refills both entry tabs' heading boxes, and choosing a tab refreshes
 * that tab's list. The price list prints every test from the print-order tab, or only the ticked
 * types from the report tab.
 */
#include "laboratory/TestEntryScreen.h"

#include "laboratory/LaboratoryReports.h"
#include "laboratory/PriceListTab.h"
#include "laboratory/PrintOrderTab.h"
#include "laboratory/ReportHeadingsTab.h"
#include "laboratory/SingleLineTab.h"
#include "laboratory/SinglePageTab.h"
#include "laboratory/TestListTab.h"
#include "ui/FormWidgets.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"
#include "ui/report/ReportError.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

// The tab indexes in the order the constructor adds the tabs; openTest and tabChosen compare
// QTabWidget indexes with them, so the addTab calls must keep this order.
enum Tab { SinglePage, SingleLine, List, Headings, PrintOrder, Report };
// Wide enough for the lines grid beside the headings grid.
constexpr int FrameWidth = 1200;

} // namespace

TestEntryScreen::TestEntryScreen(const ui::ScreenContext& context)
    : ui::Screen("frmTestEntry", context)
    , catalogue_(context.session)
    , structure_(context.session)
    , headings_(context.session) {
    setWindowTitle("Test Entry");
    auto* frame = new QWidget;
    frame->setMinimumWidth(FrameWidth);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(ui::widgets::Heading("Test Entry", "lblHeading"));

    tabs_ = new QTabWidget;
    tabs_->setObjectName("SSTab1");
    // The tabs all work on this screen's own catalogue_, so a test saved in one tab is what the
    // other tabs read back.
    singlePage_ = new SinglePageTab(catalogue_, structure_, session());
    singleLine_ = new SingleLineTab(catalogue_, session());
    testList_ = new TestListTab(catalogue_, session());
    headingsTab_ = new ReportHeadingsTab(headings_, session());
    printOrder_ = new PrintOrderTab(catalogue_, session());
    priceList_ = new PriceListTab;
    // Added in the order of the Tab enum above.
    tabs_->addTab(singlePage_, "Single Page Test");
    tabs_->addTab(singleLine_, "Snigle Line Test");
    tabs_->addTab(testList_, "Test List");
    tabs_->addTab(headingsTab_, "Test Headings");
    tabs_->addTab(printOrder_, "Test Print Order");
    tabs_->addTab(priceList_, "Report");
    layout->addWidget(tabs_, 1);
    auto* close = ui::widgets::Button("Close", "cmdClose");
    layout->addWidget(close, 0, Qt::AlignRight);

    // A code typed into either entry tab, or chosen in the list or headings tab, takes the same
    // route through openTest.
    connect(singlePage_, &SinglePageTab::codeEntered, this, &TestEntryScreen::openTest);
    connect(singleLine_, &SingleLineTab::codeEntered, this, &TestEntryScreen::openTest);
    connect(testList_, &TestListTab::testChosen, this, &TestEntryScreen::openTest);
    connect(headingsTab_, &ReportHeadingsTab::testChosen, this, &TestEntryScreen::openTest);
    // clearAll refills lists from the database, so it runs guarded like the other handlers.
    connect(singleLine_, &SingleLineTab::clearRequested, this,
            [this] { runGuarded([this] { clearAll(); }); });
    // New or renamed headings must show in both heading boxes; FillHeadingBox keeps each box's
    // current choice when it still exists.
    connect(headingsTab_, &ReportHeadingsTab::changed, this, [this] {
        singlePage_->fillHeadingBox();
        singleLine_->fillHeadingBox();
    });
    // std::nullopt prints every test, whereas the report tab passes its ticked types, and an empty
    // list prints no test.
    connect(printOrder_, &PrintOrderTab::priceListRequested, this, [this] { printPriceList(std::nullopt); });
    connect(priceList_, &PriceListTab::priceListRequested, this,
            [this] { printPriceList(priceList_->tickedTypes()); });
    connect(tabs_, &QTabWidget::currentChanged, this, &TestEntryScreen::tabChosen);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    setMainFrame(frame);
}

void TestEntryScreen::load() {
    // The rights are read once per load and handed to every tab except the price-list tab.
    const CatalogueControls controls = catalogue_.controls();
    singlePage_->applyControls(controls);
    singleLine_->applyControls(controls);
    testList_->applyControls(controls);
    headingsTab_->applyControls(controls);
    printOrder_->applyControls(controls);
    clearAll();
}

void TestEntryScreen::clearAll() {
    singlePage_->clear();
    singleLine_->clear();
    testList_->refresh();
    headingsTab_->refresh();
    headingsTab_->proposeNew();
    printOrder_->refresh();
}

void TestEntryScreen::openTest(const QString& code) {
    // find gives nothing for a code that is not in the catalogue.
    runGuarded([this, code] {
        const std::optional<CatalogueTest> test = catalogue_.find(code);
        if (!test) {
            // For an unknown code no tab is switched; the name field of the single-line tab gets
            // focus only when that tab is current, otherwise the single-page tab's name field
            // does.
            if (tabs_->currentIndex() == SingleLine)
                singleLine_->focusName();
            else
                singlePage_->focusName();
            return;
        }
        // For example, a test of type "C" or "D" opens in the single-line tab, and "A" or "B"
        // opens in the single-page tab.
        if (TestCatalogue::IsSingleLine(test->type)) {
            singleLine_->show(*test);
            tabs_->setCurrentIndex(SingleLine);
            singleLine_->focusName();
        } else {
            singlePage_->show(*test);
            tabs_->setCurrentIndex(SinglePage);
            singlePage_->focusName();
        }
    });
}

// Each list shows the catalogue as it is when its tab is chosen.
void TestEntryScreen::tabChosen(int index) {
    runGuarded([this, index] {
        // Only the tabs that hold lists are refreshed; the single-page and report tabs have
        // nothing to reload.
        switch (index) {
        case SingleLine:
            singleLine_->refreshList();
            break;
        case List:
            testList_->refresh();
            break;
        case Headings:
            headingsTab_->refresh();
            break;
        case PrintOrder:
            printOrder_->refresh();
            break;
        default:
            break;
        }
    });
}

void TestEntryScreen::printPriceList(const std::optional<QStringList>& types) {
    runGuarded([&] {
        // A ReportError is caught here so that it shows as a "Report" stop message instead of
        // leaving the guarded run.
        try {
            ShowTestPriceList(session(), screens().workArea(), TestCatalogue::PriceList(types));
        } catch (const ui::report::ReportError& error) {
            ui::CurrentMessages().stop("Report", error.what());
        }
    });
}

} // namespace medvale::laboratory
