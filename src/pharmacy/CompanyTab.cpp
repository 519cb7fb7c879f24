/*
 * Builds the company tab: an entry frame for one company and a searchable list, both working
 * through the CompanyCatalogue. `loaded_` tells save() whether the code on screen belongs to a
 * stored row (picked or just saved) or to a proposed new code. Each catalogue call runs inside
 * RunGuarded, and refusals are shown through ShowRefusal before the screen is changed. Search text
 * and the order options refill the list. A double click loads a row, and the copy button asks for
 * a code before copying companies into the suppliers.
 */
#include "pharmacy/CompanyTab.h"

#include "pharmacy/ParticularsGrid.h"
#include "pharmacy/PharmacyReports.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace medvale::pharmacy {

CompanyTab::CompanyTab(Session& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , catalogue_(session) {
    setObjectName("CompanyTab");
    build();
}

void CompanyTab::build() {
    using namespace ui::widgets;
    auto* layout = new QHBoxLayout(this);

    auto* frame = new QGroupBox("Add Company");
    auto* fields = new QGridLayout(frame);
    code_ = Field("txtCompanyCode");
    // The code is set only by ">>", by picking a row or by a save.
    code_->setReadOnly(true);
    auto* next = Button(">>", "cmdNextCompanyCode");
    next->setAccessibleName("Next Company Code");
    name_ = Field("txtCompanyName");
    shortName_ = Field("txtShortName");
    // This matches the 3 characters the catalogue keeps.
    shortName_->setMaxLength(3);
    address_ = Field("txtCompanyAddress");
    contact_ = Field("txtCompanyContact");
    for (QLineEdit* field : {name_, shortName_, address_, contact_})
        ui::InstallKeyFilter(field, ui::SafeTextKey);
    fields->addWidget(Caption("Company Code", code_), 0, 0);
    fields->addWidget(code_, 0, 1);
    fields->addWidget(next, 0, 2);
    fields->addWidget(Caption("Company Name", name_), 1, 0);
    fields->addWidget(name_, 1, 1, 1, 2);
    fields->addWidget(Caption("Short Name", shortName_), 2, 0);
    fields->addWidget(shortName_, 2, 1, 1, 2);
    fields->addWidget(Caption("Address", address_), 3, 0);
    fields->addWidget(address_, 3, 1, 1, 2);
    fields->addWidget(Caption("Contact Number", contact_), 4, 0);
    fields->addWidget(contact_, 4, 1, 1, 2);
    auto* copy = Button(">>", "cmdCopyToSuppliers");
    copy->setAccessibleName("Copy Companies into Suppliers");
    copy->setToolTip("Copy the companies into the suppliers");
    fields->addWidget(copy, 5, 2);
    fields->setRowStretch(6, 1);
    layout->addWidget(frame);

    auto* searchFrame = new QGroupBox("Serach List");
    auto* searchLayout = new QVBoxLayout(searchFrame);
    auto* searchRow = new QHBoxLayout;
    search_ = Field("txtSearch");
    searchRow->addWidget(Caption("Search  Text", search_));
    searchRow->addWidget(search_, 1);
    auto* order = new QGroupBox("Order By");
    auto* orderLayout = new QHBoxLayout(order);
    byName_ = new QRadioButton("Name");
    byName_->setObjectName("optName");
    // The list opens in name order.
    byName_->setChecked(true);
    auto* bySerial = new QRadioButton("Serial");
    bySerial->setObjectName("optSerial");
    orderLayout->addWidget(byName_);
    orderLayout->addWidget(bySerial);
    searchRow->addWidget(order);
    searchLayout->addLayout(searchRow);
    list_ = new ui::FlexGrid;
    list_->setObjectName("CompanyList");
    list_->setAccessibleName("Company List");
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Wide enough for every column at its width.
    list_->setMinimumWidth(690);
    searchLayout->addWidget(list_, 1);
    layout->addWidget(searchFrame, 1);

    connect(next, &QPushButton::clicked, this,
            [this] { ui::RunGuarded(session_, [this] { proposeCode(); }); });
    // No guard here, because copyIntoSuppliers guards its own work after the code dialog.
    connect(copy, &QPushButton::clicked, this, &CompanyTab::copyIntoSuppliers);
    connect(search_, &QLineEdit::textChanged, this,
            [this] { ui::RunGuarded(session_, [this] { refreshList(); }); });
    for (QRadioButton* option : {byName_, bySerial})
        connect(option, &QRadioButton::clicked, this,
                [this] { ui::RunGuarded(session_, [this] { refreshList(); }); });
    // pickRow checks rights and guards the load itself.
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row) { pickRow(row); });
}

void CompanyTab::refreshList() {
    std::vector<std::pair<QVariant, QStringList>> rows;
    const auto order = byName_->isChecked() ? CompanyCatalogue::Order::Name : CompanyCatalogue::Order::Serial;
    // Each row carries the company id beside its texts, and pickRow reads it back with
    // ParticularsRowId.
    for (const CompanyRecord& company : catalogue_.list(search_->text(), order))
        rows.push_back({company.id,
                        {QString::number(company.id), company.name, company.shortName, company.address,
                         company.contact}});
    // The headers follow the order of each row's texts.
    FillParticularsGrid(list_, {"ID", "Name", "SHTName", "Address", "Contact"}, {800, 3500, 800, 2500, 2500},
                        rows);
}

void CompanyTab::proposeCode() {
    // A proposed code means a new record, so the next save inserts instead of asking to replace.
    loaded_ = false;
    code_->setText(QString::number(catalogue_.nextCode()));
}

void CompanyTab::clear() {
    for (QLineEdit* field : {name_, shortName_, address_, contact_})
        field->clear();
    // Clearing the search brings back the whole list.
    search_->clear();
    refreshList();
    proposeCode();
    name_->setFocus();
}

void CompanyTab::focusName() {
    name_->setFocus();
}

void CompanyTab::pickRow(int row) {
    const QVariant id = ParticularsRowId(list_, row);
    // A row without an id, or a user without the Edit right, leaves the screen unchanged.
    if (!id.isValid() || !catalogue_.controls().edit)
        return;
    ui::RunGuarded(session_, [&] {
        const auto loaded = catalogue_.load(id.toLongLong());
        // A refused load, such as a company deleted meanwhile, leaves the fields as they were.
        if (!ui::widgets::ShowRefusal(loaded))
            return;
        loaded_ = true;
        code_->setText(QString::number(loaded.value.id));
        name_->setText(loaded.value.name);
        shortName_->setText(loaded.value.shortName);
        address_->setText(loaded.value.address);
        contact_->setText(loaded.value.contact);
        code_->setFocus();
    });
}

bool CompanyTab::save() {
    bool number = false;
    // Code text that is not a number, such as "", is sent as -1, and the catalogue stops it as an
    // invalid code.
    const qint64 code = code_->text().trimmed().toLongLong(&number);
    const CompanyRecord company{number ? code : -1, name_->text(), shortName_->text(), address_->text(),
                                contact_->text()};
    bool done = false;
    ui::RunGuarded(session_, [&] {
        const auto saved = catalogue_.save(company, loaded_, ui::widgets::AskNoFirst);
        if (!ui::widgets::ShowRefusal(saved)) {
            // Only the name can take focus, because the code field is read-only.
            if (saved.focus == CompanyCatalogue::Field::Name)
                name_->setFocus();
            return;
        }
        // From now on this record is treated as loaded, so saving it again asks before replacing
        // it. The code shown is the one actually used, which may differ from the proposed one.
        loaded_ = true;
        code_->setText(QString::number(saved.value));
        refreshList();
        ui::CurrentMessages().inform("Saved", "Record Saved ");
        done = true;
    });
    return done;
}

void CompanyTab::remove() {
    bool number = false;
    const qint64 code = code_->text().trimmed().toLongLong(&number);
    // Without a numeric code there is nothing to delete.
    if (!number)
        return;
    ui::RunGuarded(session_, [&] {
        if (!ui::widgets::ShowRefusal(catalogue_.remove(code, ui::widgets::AskNoFirst)))
            return;
        // clear() empties the fields, refills the list and proposes the next code.
        clear();
        ui::CurrentMessages().inform("Delete", "Record Deleted");
    });
}

void CompanyTab::print(QMdiArea& workArea) {
    // Without the print right nothing opens.
    if (!catalogue_.controls().print)
        return;
    ui::RunGuarded(session_, [&] { ShowCompanyList(session_, workArea); });
}

void CompanyTab::copyIntoSuppliers() {
    bool given = false;
    // The code is typed hidden, with "000" prefilled. Cancelling the dialog does nothing.
    const QString answer =
        QInputDialog::getText(this, "Code", "Enter code please.", QLineEdit::Password, "000", &given);
    if (!given)
        return;
    ui::RunGuarded(session_, [&] {
        const auto copied = catalogue_.copyIntoSuppliers(answer);
        if (!ui::widgets::ShowRefusal(copied))
            return;
        // Emitted after each completed copy, even when no supplier was added.
        emit suppliersChanged();
        ui::CurrentMessages().inform("Shifting", "Record shifted.");
    });
}

} // namespace medvale::pharmacy
