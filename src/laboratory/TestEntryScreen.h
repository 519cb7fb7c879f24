#pragma once

#include "laboratory/ReportHeadings.h"
#include "laboratory/TestCatalogue.h"
#include "laboratory/TestStructure.h"
#include "ui/Screen.h"

#include <optional>

class QTabWidget;

namespace medvale::laboratory {

class PriceListTab;
class PrintOrderTab;
class ReportHeadingsTab;
class SingleLineTab;
class SinglePageTab;
class TestListTab;

// frmTestEntry, "Test Entry": the laboratory's test catalogue. Its tabs enter A/B tests with their
// headings and lines and C/D tests, list and delete tests, keep the report headings, set the print
// order and print the price list (rptTestPrice).
class TestEntryScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit TestEntryScreen(const ui::ScreenContext& context);

protected:
    void load() override;

private:
    // Clears every tab and refills the lists.
    void clearAll();
    // Loads the test of the code into its tab and shows that tab; a new code leaves the tab showing
    // on its name.
    void openTest(const QString& code);
    void tabChosen(int index);
    void printPriceList(const std::optional<QStringList>& types);

    TestCatalogue catalogue_;
    TestStructure structure_;
    ReportHeadings headings_;
    QTabWidget* tabs_ = nullptr;
    SinglePageTab* singlePage_ = nullptr;
    SingleLineTab* singleLine_ = nullptr;
    TestListTab* testList_ = nullptr;
    ReportHeadingsTab* headingsTab_ = nullptr;
    PrintOrderTab* printOrder_ = nullptr;
    PriceListTab* priceList_ = nullptr;
};

} // namespace medvale::laboratory
