/*
 * Builds the "Accounts Detail" frame: a read-only six-column grid of account entries, a Print
 * button whose clicks are forwarded as printRequested, and two read-only fields for the net and
 * received totals. show refills the grid from the entries given, one new item per cell, and writes
 * the totals from VisitCharges::totals. When the entries are not visible, the grid is hidden and
 * emptied and both totals are blanked.
 */
#include "reception/PatientAccountsTab.h"

#include "ui/FormWidgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace medvale::reception {

namespace {

// The enum order must match the header labels and the texts list in show. ColumnCount sizes the
// grid and bounds the cell loop, and every column from Amount onward holds money.
enum Column { Date, Details, Amount, Disc, Net, Received, ColumnCount };

// Total fields show computed values only, so they are read-only and right-aligned like the money
// columns.
QLineEdit* TotalField(const QString& objectName) {
    QLineEdit* field = ui::widgets::Field(objectName);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    return field;
}

} // namespace

PatientAccountsTab::PatientAccountsTab(QWidget* parent)
    : QWidget(parent) {
    grid_ = new QTableWidget(0, ColumnCount);
    grid_->setObjectName("AccountsGrid");
    grid_->setAccessibleName("Accounts Detail");
    grid_->setHorizontalHeaderLabels({"Dat", "Details", "Amount", "Disc", "Net", "Received"});
    grid_->horizontalHeader()->setSectionResizeMode(Details, QHeaderView::Stretch);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    total_ = TotalField("AccountsTotal");
    received_ = TotalField("AccountsReceived");
    print_ = ui::widgets::Button("Print", "cmdPrintAccounts");
    print_->setToolTip("Print the account statement");
    connect(print_, &QPushButton::clicked, this, &PatientAccountsTab::printRequested);
    auto* totals = new QHBoxLayout;
    totals->addWidget(print_);
    totals->addStretch();
    totals->addWidget(ui::widgets::Caption("TOTAL:", total_));
    totals->addWidget(total_);
    totals->addWidget(ui::widgets::Caption("Rec:", received_));
    totals->addWidget(received_);

    auto* frame = new QGroupBox("Accounts Detail");
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(grid_, 1);
    inner->addLayout(totals);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
}

void PatientAccountsTab::show(const std::vector<AccountEntry>& entries, bool visible, bool printable) {
    grid_->setVisible(visible);
    print_->setEnabled(visible && printable);
    // A hidden grid gets zero rows, so the loop below never reads entries. A visible one gets one
    // row per entry.
    grid_->setRowCount(visible ? static_cast<int>(entries.size()) : 0);
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const AccountEntry& e = entries[row];
        const QStringList texts{e.date.toString("dd-MMM-yyyy"), e.details,
                                e.amount.toWholeString(),       e.discount.toWholeString(),
                                e.net.toWholeString(),          e.received.toWholeString()};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // This relies on the enum order: Amount, Disc, Net and Received all come after Amount,
            // so those four cells are right-aligned.
            if (column >= Amount)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(row, column, item);
        }
    }
    // The totals are computed even when hidden, but the fields are then set to an empty string, so
    // no figure is left showing.
    const AccountTotals totals = VisitCharges::totals(entries);
    total_->setText(visible ? totals.net.toWholeString() : QString());
    received_->setText(visible ? totals.received.toWholeString() : QString());
}

} // namespace medvale::reception
