/*
 * Builds frmExp around one ExpenseBook shared by its three tabs and links the tabs: a head refusal
 * on the entry tab opens the head tab, and "&Print" opens the search tab. load() shows today's
 * date and opens each tab. Every tab change refills the entry and search head and user lists,
 * since heads may have been added or renumbered on the head tab.
 */
#include "accounts/ExpenseScreen.h"

#include "accounts/ExpenseEntryTab.h"
#include "accounts/ExpenseHeadTab.h"
#include "accounts/ExpenseSearchTab.h"
#include "core/Session.h"
#include "ui/FormWidgets.h"
#include "ui/ScreenRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::accounts {

namespace {

enum Tab { Entry, Search, Heads };
// Wide enough for the expense grid beside the entry frame.
constexpr int FrameWidth = 1100;

} // namespace

ExpenseScreen::ExpenseScreen(const ui::ScreenContext& context)
    : ui::Screen("frmExp", context)
    , book_(context.session) {
    setWindowTitle("Expenses Details");
    auto* frame = new QWidget;
    frame->setMinimumWidth(FrameWidth);
    auto* layout = new QVBoxLayout(frame);

    auto* band = new QHBoxLayout;
    QLabel* heading = ui::widgets::Heading("Expense Section", "lblHeading");
    today_ = new QLabel;
    today_->setObjectName("lblToday");
    band->addWidget(heading);
    band->addStretch();
    band->addWidget(today_);
    layout->addLayout(band);

    tabs_ = new QTabWidget;
    tabs_->setObjectName("SSTab1");
    entry_ = new ExpenseEntryTab(book_, session());
    search_ = new ExpenseSearchTab(book_, session(), screens().workArea());
    heads_ = new ExpenseHeadTab(book_, session());
    tabs_->addTab(entry_, "Add Expenses");
    tabs_->addTab(search_, "Search and Report");
    tabs_->addTab(heads_, "Expense Head");
    layout->addWidget(tabs_, 1);

    auto* close = ui::widgets::Button("Close", "cmdClose");
    layout->addWidget(close, 0, Qt::AlignRight);

    connect(tabs_, &QTabWidget::currentChanged, this, &ExpenseScreen::tabChosen);
    connect(entry_, &ExpenseEntryTab::headNeeded, this, [this] { tabs_->setCurrentIndex(Heads); });
    connect(entry_, &ExpenseEntryTab::printRequested, this, [this] { tabs_->setCurrentIndex(Search); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    setMainFrame(frame);
}

void ExpenseScreen::load() {
    // The English locale keeps the month abbreviation the same whatever the system language.
    today_->setText(QLocale(QLocale::English).toString(session().clock().today(), "MMM dd,yyyy"));
    entry_->open();
    search_->open();
    heads_->fill();
}

void ExpenseScreen::tabChosen(int index) {
    // A head row still being typed is written before the other tabs list the heads.
    if (shownTab_ == Heads && index != Heads && !heads_->commitPending()) {
        // Going back to Heads runs tabChosen(Heads) with shownTab_ still Heads: headsOpened is
        // false, so the grid is not refilled and the refused row keeps its typed text.
        tabs_->setCurrentIndex(Heads);
        return;
    }
    // The head grid is refilled only when it is reached from another tab, so staying on it never
    // wipes a row being typed.
    const bool headsOpened = index == Heads && shownTab_ != Heads;
    shownTab_ = index;
    runGuarded([this, headsOpened] {
        entry_->fillHeads();
        search_->fillLists();
        if (headsOpened)
            heads_->fill();
    });
}

} // namespace medvale::accounts
