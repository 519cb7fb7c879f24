/*
 * Shows one supplier's code, name, address and contact beside a list of all suppliers with their
 * balances. Saving, deleting and balance printing go to SupplierAccounts and the accounts reports.
 * The loaded_ flag records whether the fields show a stored supplier: picking a row or a
 * successful save sets it, and a proposed code clears it. Save passes loaded_ on to
 * SupplierAccounts. Every database step runs through ui::RunGuarded with the tab's session, and
 * the read-only code box is filled only by proposals, picked rows and saves.
 */
#include "pharmacy/SupplierTab.h"

#include "accounts/AccountsReports.h"
#include "pharmacy/ParticularsGrid.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::pharmacy {

SupplierTab::SupplierTab(Session& session, std::function<bool()> mayEdit, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , suppliers_(session)
    , mayEdit_(std::move(mayEdit)) {
    setObjectName("SupplierTab");
    build();
}

void SupplierTab::build() {
    using namespace ui::widgets;
    auto* layout = new QHBoxLayout(this);
    auto* frame = new QGroupBox("Add Supplier");
    auto* fields = new QGridLayout(frame);
    code_ = Field("txtSupplierCode");
    // Read-only, so the code changes only through the >> button, a picked row or a save.
    code_->setReadOnly(true);
    ui::InstallKeyFilter(code_, ui::DigitsOnlyKey);
    auto* next = Button(">>", "cmdNextSupplierCode");
    next->setAccessibleName("Next Supplier Code");
    name_ = Field("txtSupplierName");
    address_ = Field("txtSupplierAddress");
    contact_ = Field("txtSupplierContact");
    // Name, address and contact share the text key filter.
    for (QLineEdit* field : {name_, address_, contact_})
        ui::InstallKeyFilter(field, ui::SafeTextKey);
    fields->addWidget(Caption("Code", code_), 0, 0);
    fields->addWidget(code_, 0, 1);
    fields->addWidget(next, 0, 2);
    fields->addWidget(Caption("Name", name_), 1, 0);
    fields->addWidget(name_, 1, 1, 1, 2);
    fields->addWidget(Caption("Address", address_), 2, 0);
    fields->addWidget(address_, 2, 1, 1, 2);
    fields->addWidget(Caption("Contact", contact_), 3, 0);
    fields->addWidget(contact_, 3, 1, 1, 2);
    fields->setRowStretch(4, 1);
    layout->addWidget(frame);

    auto* listFrame = new QGroupBox("Search List");
    list_ = new ui::FlexGrid;
    list_->setObjectName("SupplierList");
    list_->setAccessibleName("Search List");
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Wide enough for every column at its width.
    list_->setMinimumWidth(680);
    (new QVBoxLayout(listFrame))->addWidget(list_);
    layout->addWidget(listFrame, 1);

    // The >> button drops any loaded supplier and shows the next free code.
    connect(next, &QPushButton::clicked, this,
            [this] { ui::RunGuarded(session_, [this] { proposeCode(); }); });
    // A double click on a row loads that supplier when editing is permitted.
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row) { pickRow(row); });
}

void SupplierTab::refreshList() {
    std::vector<std::pair<QVariant, QStringList>> rows;
    // Each row keeps the supplier's SID as its id, which pickRow reads back.
    for (const accounts::SupplierRecord& supplier : suppliers_.all())
        rows.push_back({supplier.sid,
                        {QString::number(supplier.sid), supplier.name, supplier.address, supplier.contact,
                         supplier.balance.toString()}});
    FillParticularsGrid(list_, {"SID", "Name", "Address", "Contact", "Balance"},
                        {800, 3000, 2500, 2500, 1200}, rows);
}

void SupplierTab::proposeCode() {
    // Clearing loaded_ makes the next save add a new supplier under the shown code.
    loaded_ = false;
    code_->setText(QString::number(suppliers_.nextCode()));
}

void SupplierTab::clear() {
    for (QLineEdit* field : {name_, address_, contact_})
        field->clear();
    refreshList();
    proposeCode();
    name_->setFocus();
}

void SupplierTab::enter() {
    ui::RunGuarded(session_, [this] {
        // Entering the tab keeps a loaded supplier as it is; otherwise the code is proposed again
        // each time.
        if (!loaded_)
            proposeCode();
    });
    name_->setFocus();
}

void SupplierTab::pickRow(int row) {
    const QVariant sid = ParticularsRowId(list_, row);
    // Rows without an id or a user without edit permission leave the fields as they are, and so
    // does a SID that is no longer stored.
    if (!sid.isValid() || !mayEdit_())
        return;
    ui::RunGuarded(session_, [&] {
        const auto supplier = suppliers_.find(sid.toLongLong());
        if (!supplier)
            return;
        loaded_ = true;
        code_->setText(QString::number(supplier->sid));
        name_->setText(supplier->name);
        address_->setText(supplier->address);
        contact_->setText(supplier->contact);
        name_->setFocus();
    });
}

bool SupplierTab::save() {
    bool number = false;
    const qint64 code = code_->text().trimmed().toLongLong(&number);
    // A code that is not a number is passed as -1 for SupplierAccounts to judge.
    const accounts::SupplierEntry entry{number ? code : -1, name_->text(), address_->text(),
                                        contact_->text()};
    bool done = false;
    ui::RunGuarded(session_, [&] {
        // AskNoFirst is passed for any question the save must ask.
        const auto saved = suppliers_.save(entry, loaded_, ui::widgets::AskNoFirst);
        if (!ui::widgets::ShowRefusal(saved)) {
            // A refusal that names the name or address field moves the focus there.
            if (saved.focus == accounts::SupplierAccounts::Field::Name)
                name_->setFocus();
            else if (saved.focus == accounts::SupplierAccounts::Field::Address)
                address_->setFocus();
            return;
        }
        // On success the tab counts as loaded and shows the code the save returned.
        loaded_ = true;
        code_->setText(QString::number(saved.value));
        refreshList();
        ui::CurrentMessages().inform("Saved", "Record Saved ");
        done = true;
    });
    // True only when the save went through.
    return done;
}

void SupplierTab::remove() {
    bool number = false;
    const qint64 code = code_->text().trimmed().toLongLong(&number);
    // A non-numeric code deletes nothing and asks nothing.
    if (!number)
        return;
    ui::RunGuarded(session_, [&] {
        if (!ui::widgets::ShowRefusal(suppliers_.remove(code, ui::widgets::AskNoFirst)))
            return;
        // After deleting, the tab is cleared, which refreshes the list and proposes a new code.
        clear();
        ui::CurrentMessages().inform("Delete", "Record Deleted");
    });
}

void SupplierTab::print(QMdiArea& workArea) {
    // The supplier balances report opens in the given work area.
    ui::RunGuarded(session_, [&] { accounts::ShowSupplierBalances(session_, workArea); });
}

} // namespace medvale::pharmacy
