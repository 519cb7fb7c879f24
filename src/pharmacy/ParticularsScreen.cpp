/*
 * Builds the frmAdd screen: a tab widget holding a CompanyTab and a SupplierTab above a row of
 * shared buttons. Save, Delete, Clear and Print act on whichever tab is in front, and the rights
 * that enable them are all read from the company catalogue's controls. The company tab signals
 * when suppliers change so the supplier tab refreshes its list. load() sets the buttons by rights
 * and clears both tabs.
 */
#include "pharmacy/ParticularsScreen.h"

#include "pharmacy/CompanyTab.h"
#include "pharmacy/SupplierTab.h"
#include "ui/FormWidgets.h"
#include "ui/ScreenRegistry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::pharmacy {

ParticularsScreen::ParticularsScreen(const ui::ScreenContext& context)
    : ui::Screen("frmAdd", context) {
    setWindowTitle("Additin Section");
    build();
}

void ParticularsScreen::build() {
    using namespace ui::widgets;
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    tabs_ = new QTabWidget;
    tabs_->setObjectName("SSTab1");
    companies_ = new CompanyTab(session());
    // The supplier tab gets the edit right as a callback, so it reads the right at the moment it
    // asks rather than a value taken now.
    suppliers_ = new SupplierTab(session(), [this] { return companies_->catalogue().controls().edit; });
    tabs_->addTab(companies_, "Companies");
    tabs_->addTab(suppliers_, "Suppliers");
    layout->addWidget(tabs_, 1);

    save_ = Button("Add / &Save", "cmdSave");
    delete_ = Button("&Delete", "cmdDelete");
    auto* clearButton = Button("&Clear", "cmdClear");
    print_ = Button("&Print", "cmdPrint");
    auto* exit = Button("E&xit", "cmdExit");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {save_, delete_, clearButton, print_, exit})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    // The focus moves to Clear only when the tab reports a successful save.
    connect(save_, &QPushButton::clicked, this, [this, clearButton] {
        if (companiesInFront() ? companies_->save() : suppliers_->save())
            clearButton->setFocus();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (companiesInFront())
            companies_->remove();
        else
            suppliers_->remove();
    });
    connect(clearButton, &QPushButton::clicked, this, &ParticularsScreen::clear);
    connect(print_, &QPushButton::clicked, this, &ParticularsScreen::print);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    // Switching tabs puts the cursor where that tab starts work: Name on companies, the supplier
    // tab's own enter() otherwise.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (companiesInFront())
            companies_->focusName();
        else
            suppliers_->enter();
    });
    // Changes made on the company tab refresh the supplier tab's list, run through the screen's
    // guard.
    connect(companies_, &CompanyTab::suppliersChanged, this,
            [this] { runGuarded([this] { suppliers_->refreshList(); }); });
    setMainFrame(frame);
}

void ParticularsScreen::load() {
    enableByRights();
    suppliers_->clear();
    companies_->clear();
}

void ParticularsScreen::enableByRights() {
    const ParticularsControls controls = companies_->catalogue().controls();
    save_->setEnabled(controls.save);
    delete_->setEnabled(controls.remove);
    print_->setEnabled(controls.print);
}

bool ParticularsScreen::companiesInFront() const {
    return tabs_->currentWidget() == companies_;
}

void ParticularsScreen::clear() {
    runGuarded([this] {
        // The buttons are set again by rights before the front tab clears.
        enableByRights();
        if (companiesInFront())
            companies_->clear();
        else
            suppliers_->clear();
    });
}

void ParticularsScreen::print() {
    // The print right is checked here as well as through the button's enabled state.
    if (!companies_->catalogue().controls().print)
        return;
    if (companiesInFront())
        companies_->print(screens().workArea());
    else
        suppliers_->print(screens().workArea());
}

} // namespace medvale::pharmacy
