/*
 * Builds the "Search and Report" tab: three check boxes each enable their fields and decide which
 * parts of the ExpenseCriteria that criteria() builds are set. "Show &List" passes the criteria to
 * ExpenseBook::search and fills the grid and total; "Report" passes them to ExpenseBook::report
 * and opens rptExp in the work area. open() sets the dates, enables both buttons from the book's
 * list right and fills the lists; the screen calls fillLists() again on every tab change.
 */
#include "accounts/ExpenseSearchTab.h"

#include "accounts/AccountsReports.h"
#include "accounts/ExpenseWidgets.h"
#include "core/Session.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace medvale::accounts {

namespace {

// Widths in twips for the search grid's columns in order, set after each fill.
const std::array<int, 8> ColumnWidths{0, 600, 1200, 600, 1500, 2000, 800, 1200};

// A list keeps its item where the refilled list still has it.
void Refill(Session& session, const QString& sql, QComboBox* list) {
    // The chosen item is remembered by its id before FillList replaces the items.
    const QVariant chosen = list->currentData();
    ui::FillList(session, sql, list, true, false);
    if (chosen.isValid())
        ui::widgets::SelectById(list, chosen);
}

std::optional<qint64> ChosenId(const QCheckBox* box, const QComboBox* list) {
    // An unticked box gives no value, so that part of the search is not narrowed.
    if (!box->isChecked())
        return std::nullopt;
    // A ticked box over an empty list matches nothing: no expense has the number 0.
    return list->currentData().toLongLong();
}

} // namespace

ExpenseSearchTab::ExpenseSearchTab(ExpenseBook& book, Session& session, QMdiArea& workArea, QWidget* parent)
    : QWidget(parent)
    , book_(book)
    , session_(session)
    , workArea_(workArea) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildCriteria());
    grid_ = new ui::FlexGrid;
    grid_->setObjectName("grdSearch");
    grid_->setAccessibleName("Expenses found");
    layout->addWidget(grid_, 1);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    total_ = new QLabel("0.00");
    total_->setObjectName("lblSearchTotal");
    total_->setAccessibleName("Total");
    totalRow->addWidget(total_);
    layout->addLayout(totalRow);
}

QWidget* ExpenseSearchTab::buildCriteria() {
    auto* frame = new QGroupBox("Criteria");
    frame->setObjectName("fraCriteria");
    auto* grid = new QGridLayout(frame);
    byDate_ = new QCheckBox("Date");
    byDate_->setObjectName("chkDate");
    from_ = DatePicker("dtpFrom", "dd-MMM-yyyy");
    to_ = DatePicker("dtpTo", "dd-MMM-yyyy");
    grid->addWidget(byDate_, 0, 0);
    grid->addWidget(ui::widgets::Caption("From:", from_), 0, 1);
    grid->addWidget(from_, 0, 2);
    grid->addWidget(ui::widgets::Caption("To:", to_), 0, 3);
    grid->addWidget(to_, 0, 4);

    byHead_ = new QCheckBox("Head");
    byHead_->setObjectName("chkHead");
    head_ = ui::widgets::FixedList("cmbHeads");
    head_->setAccessibleName("Head");
    grid->addWidget(byHead_, 1, 0);
    grid->addWidget(head_, 1, 1, 1, 4);

    byUser_ = new QCheckBox("User");
    byUser_->setObjectName("chkUser");
    user_ = ui::widgets::FixedList("cmbUsers");
    user_->setAccessibleName("User");
    grid->addWidget(byUser_, 2, 0);
    grid->addWidget(user_, 2, 1, 1, 4);

    list_ = ui::widgets::Button("Show &List", "cmdShowList");
    report_ = ui::widgets::Button("Report", "cmdReport");
    grid->addWidget(list_, 0, 5);
    grid->addWidget(report_, 1, 5);

    for (const auto& [box, fields] : std::initializer_list<std::pair<QCheckBox*, std::vector<QWidget*>>>{
             {byDate_, {from_, to_}}, {byHead_, {head_}}, {byUser_, {user_}}}) {
        for (QWidget* field : fields) {
            // Each field starts disabled, like its unticked box, and is enabled or disabled from
            // then on as the box is ticked or cleared.
            field->setEnabled(false);
            connect(box, &QCheckBox::toggled, field, &QWidget::setEnabled);
        }
    }
    connect(list_, &QPushButton::clicked, this, &ExpenseSearchTab::showList);
    connect(report_, &QPushButton::clicked, this, &ExpenseSearchTab::showReport);
    return frame;
}

void ExpenseSearchTab::open() {
    const QDate today = session_.clock().today();
    // The dates only take effect once "Date" is ticked; they start at the first of this month
    // through today.
    from_->setDate(QDate(today.year(), today.month(), 1));
    to_->setDate(today);
    // Both buttons follow the one list right, as search and report need the same right.
    const bool listed = book_.controls().list;
    list_->setEnabled(listed);
    report_->setEnabled(listed);
    fillLists();
}

void ExpenseSearchTab::fillLists() {
    Refill(session_, ExpenseBook::HeadListSql, head_);
    Refill(session_, ExpenseBook::UserListSql, user_);
}

ExpenseCriteria ExpenseSearchTab::criteria() const {
    ExpenseCriteria criteria;
    // The from and to dates are passed as they stand; only the book's query narrows by them.
    if (byDate_->isChecked())
        criteria.dates = ExpenseCriteria::Dates{from_->date(), to_->date()};
    criteria.head = ChosenId(byHead_, head_);
    criteria.user = ChosenId(byUser_, user_);
    return criteria;
}

void ExpenseSearchTab::showList() {
    ui::RunGuarded(session_, [this] {
        const auto outcome = book_.search(criteria());
        if (!outcome.done()) {
            ui::widgets::ShowNotice(outcome.notice);
            return;
        }
        const ExpenseList& found = outcome.value;
        ShowExpenses(grid_, found.rows, "dd/MM/yy", true);
        // The widths are set after ShowExpenses has filled the grid.
        for (int column = 0; column < grid_->Cols(); ++column)
            grid_->setColWidth(column, ColumnWidths[column]);
        total_->setText(found.total.toWholeString());
    });
}

void ExpenseSearchTab::showReport() {
    ui::RunGuarded(session_, [this] {
        const auto outcome = book_.report(criteria());
        if (!outcome.done()) {
            ui::widgets::ShowNotice(outcome.notice);
            return;
        }
        // The report opens in the screen's work area.
        ShowExpenseReport(session_, workArea_, outcome.value);
    });
}

} // namespace medvale::accounts
