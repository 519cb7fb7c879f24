/*
 * Screen for one visit's patient account: a patient box, a grid of account rows and three totals
 * under it. Every change to the CNIC/MR field runs search under runGuarded; a match fills the
 * patient fields and sets shownMr_, and showRows refills the grid and totals for shownMr_. load
 * clears the grid, then puts the newest MR number in the field; since setText signals only a
 * changed text, it calls search directly when the field already holds that number. Print asks
 * PatientAccounts for the statement of the field's text and shows it when one comes back.
 */
#include "reception/PatientAccountsScreen.h"

#include "reception/ReceptionReports.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/ScreenRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::reception {

namespace {

// Serial, SNO, ACTNo, Dat, DID, Loc, RefNo, PRNO, Details, Amount, Disc, AmountIn, UID, CompN, Code.
constexpr int RowWidths[] = {0, 600, 800, 0, 0, 0, 0, 0, 5500, 1500, 1500, 1500, 1000, 1200, 0};
// The search field takes at most this many characters.
constexpr int MrNumberLength = 12;

QLineEdit* TotalField(const QString& objectName, const QString& accessibleName) {
    QLineEdit* field = ui::widgets::Field(objectName);
    field->setAccessibleName(accessibleName);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    // The width is given in twips and converted to pixels; if TwipsPerPixel were 15, 1500 twips
    // would give 100 pixels.
    field->setFixedWidth(1500 / ui::FlexGrid::TwipsPerPixel);
    return field;
}

} // namespace

PatientAccountsScreen::PatientAccountsScreen(const ui::ScreenContext& context)
    : ui::Screen("frmPAccounts", context)
    , accounts_(context.session) {
    setWindowTitle("Patient Accounts");
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(buildPatient());
    grid_ = new ui::FlexGrid;
    grid_->setObjectName("AccountsGrid");
    grid_->setAccessibleName("Patient account rows");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid_, 1);
    layout->addWidget(buildTotals());
    setMainFrame(frame);
}

QWidget* PatientAccountsScreen::buildPatient() {
    auto* box = new QGroupBox;
    auto* form = new QGridLayout(box);
    cnicOrMr_ = ui::widgets::Field("CnicOrMrNo");
    cnicOrMr_->setMaxLength(MrNumberLength);
    name_ = ui::widgets::ShownValue("PatientName", "Patient Name:", 300);
    contact_ = ui::widgets::ShownValue("ContactNo", "Contact #", 160);
    age_ = ui::widgets::ShownValue("Age", "Age:", 80);
    address_ = ui::widgets::ShownValue("Address", "Address:", 300);
    cnic_ = ui::widgets::ShownValue("CNIC", "CNIC:", 160);
    form->addWidget(ui::widgets::Caption("CNIC/MR No:", cnicOrMr_), 0, 0);
    form->addWidget(cnicOrMr_, 0, 1);
    form->addWidget(ui::widgets::Caption("Patient Name:", name_), 0, 2);
    form->addWidget(name_, 0, 3);
    form->addWidget(ui::widgets::Caption("Contact #", contact_), 0, 4);
    form->addWidget(contact_, 0, 5);
    form->addWidget(ui::widgets::Caption("Age:", age_), 1, 0);
    form->addWidget(age_, 1, 1);
    form->addWidget(ui::widgets::Caption("Address:", address_), 1, 2);
    form->addWidget(address_, 1, 3);
    form->addWidget(ui::widgets::Caption("CNIC:", cnic_), 1, 4);
    form->addWidget(cnic_, 1, 5);
    // Each keystroke searches again, under runGuarded.
    connect(cnicOrMr_, &QLineEdit::textChanged, this, [this] { runGuarded([this] { search(); }); });
    return box;
}

QWidget* PatientAccountsScreen::buildTotals() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    print_ = ui::widgets::Button("Print", "Print");
    auto* close = ui::widgets::Button("Close", "Close");
    totalAmount_ = TotalField("TotalAmount", "Total amount");
    totalDiscount_ = TotalField("TotalDiscount", "Total discount");
    totalNet_ = TotalField("TotalNet", "Total net");
    layout->addWidget(print_);
    layout->addWidget(close);
    layout->addStretch();
    layout->addWidget(new QLabel("TOTAL:"));
    layout->addWidget(totalAmount_);
    layout->addWidget(totalDiscount_);
    layout->addWidget(totalNet_);
    connect(print_, &QPushButton::clicked, this, &PatientAccountsScreen::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

void PatientAccountsScreen::load() {
    // Print is enabled from the right once per load, not on each search.
    print_->setEnabled(accounts_.controls().print);
    // With shownMr_ cleared, showRows replaces the previous visit's rows and totals with those of
    // an empty MR number before the newest visit is searched.
    shownMr_.clear();
    showRows();
    const QString newest = accounts_.newestMrNumber();
    // Setting an unchanged text would not fire textChanged, so the search is run by hand.
    if (newest == cnicOrMr_->text())
        search();
    else
        cnicOrMr_->setText(newest);
}

void PatientAccountsScreen::search() {
    const std::optional<AccountsPatient> patient = accounts_.find(cnicOrMr_->text());
    // On a miss the name, contact, age and address are cleared, while the CNIC field, grid and
    // totals keep the last match.
    name_->setText(patient ? patient->name : QString());
    contact_->setText(patient ? patient->contactNo : QString());
    age_->setText(patient ? patient->age : QString());
    address_->setText(patient ? patient->address : QString());
    // A text that matches no visit leaves the grid as it was.
    if (!patient)
        return;
    cnic_->setText(patient->cnic);
    // shownMr_ is the MR number of the match, not the typed text, so a partial CNIC still loads
    // the full visit.
    shownMr_ = patient->mrNumber;
    showRows();
}

void PatientAccountsScreen::showRows() {
    ui::FillGrid(session(), PatientAccounts::RowsSql, grid_, {shownMr_});
    // Widths go only to columns that both the table and the grid have.
    for (int col = 0; col < int(std::size(RowWidths)) && col < grid_->Cols(); ++col)
        grid_->setColWidth(col, RowWidths[col]);
    // Called after the widths are set.
    grid_->WidenToColumns();
    // Totals come from a separate query on the same MR number as the grid.
    const AccountsTotals totals = accounts_.totals(shownMr_);
    totalAmount_->setText(totals.amount.toWholeString());
    totalDiscount_->setText(totals.discount.toWholeString());
    totalNet_->setText(totals.net.toWholeString());
}

void PatientAccountsScreen::print() {
    runGuarded([this] {
        const Outcome<NoField, std::optional<Receipt>> statement = accounts_.print(cnicOrMr_->text());
        // The receipt is shown only when the outcome passes ShowRefusal and holds a statement;
        // text that is not an exact MR number gives none.
        if (ui::widgets::ShowRefusal(statement) && statement.value)
            ShowReceipt(session(), screens().workArea(), *statement.value);
    });
}

} // namespace medvale::reception
