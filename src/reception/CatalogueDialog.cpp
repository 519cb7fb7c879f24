/*
 * Lays out the shared catalogue dialog and routes its buttons to the subclass hooks. A subclass
 * constructor creates its form and passes it to build. load then runs clear and refreshGrid. clear
 * empties the form through clearForm and re-reads controls(), so the button states follow the
 * rights each time the dialog is cleared. Delete and Update act on the id in the grid's current
 * row, and do nothing when there is none. Print closes the dialog before the report is shown.
 */
#include "reception/CatalogueDialog.h"

#include "core/Session.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace medvale::reception {

CatalogueDialog::CatalogueDialog(const QString& name, const QString& caption, QSize size,
                                 const ui::ScreenContext& context)
    : ui::Screen(name, context)
    , size_(size) {
    setWindowTitle(caption);
    // The size is fixed by build through size_, so the dialog must not open maximized.
    setOpensMaximized(false);
}

void CatalogueDialog::build(QFormLayout* form, const QString& gridCaption) {
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(form);

    auto* gridRow = new QHBoxLayout;
    grid_ = new ui::FlexGrid;
    grid_->setObjectName("MSFlexGrid1");
    grid_->setAccessibleName(gridCaption);
    gridRow->addWidget(grid_, 1);
    auto* gridButtons = new QVBoxLayout;
    delete_ = ui::widgets::Button({}, "cmdDelete");
    delete_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    delete_->setAccessibleName("Delete");
    update_ = ui::widgets::Button({}, "cmdUpdate");
    update_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    update_->setAccessibleName("Update");
    update_->setToolTip("Update the selected record");
    gridButtons->addWidget(delete_);
    gridButtons->addWidget(update_);
    gridButtons->addStretch();
    gridRow->addLayout(gridButtons);
    layout->addLayout(gridRow, 1);

    auto* buttons = new QHBoxLayout;
    save_ = ui::widgets::Button("Save", "cmdSave");
    auto* clearButton = ui::widgets::Button("Clear", "cmdClear");
    print_ = ui::widgets::Button("Print", "cmdPrint");
    auto* close = ui::widgets::Button("Close", "cmdClose");
    for (QPushButton* button : {save_, clearButton, print_, close})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // Save is not wrapped in runGuarded here. ConsultantScreen's save runs its own guard, with a
    // save-specific reconnect report.
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(clearButton, &QPushButton::clicked, this, [this] { runGuarded([this] { clear(); }); });
    connect(print_, &QPushButton::clicked, this, &CatalogueDialog::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(delete_, &QPushButton::clicked, this, &CatalogueDialog::remove);
    connect(update_, &QPushButton::clicked, this, &CatalogueDialog::update);

    setFixedSize(size_);
    setMainFrame(frame);
    // The form and the grid take the dialog's whole width.
    QWidget::layout()->setAlignment(frame, {});
}

void CatalogueDialog::load() {
    // Clearing first proposes a new entry and sets the button states before the grid is filled.
    clear();
    refreshGrid();
}

void CatalogueDialog::showEvent(QShowEvent* event) {
    ui::Screen::showEvent(event);
    ui::widgets::CentreInWorkArea(this);
}

void CatalogueDialog::clear() {
    clearForm();
    const CatalogueControls enabled = controls();
    save_->setEnabled(enabled.save);
    delete_->setEnabled(enabled.remove);
    update_->setEnabled(enabled.update);
    print_->setEnabled(enabled.print);
}

void CatalogueDialog::update() {
    // An id of 0 means no data row is current, so Update does nothing.
    if (const qint64 id = selectedId(); id != 0)
        pick(grid_->Row(), id);
}

void CatalogueDialog::remove() {
    const qint64 id = selectedId();
    if (id == 0)
        return;
    // A refused outcome shows its notice. Only a done outcome refreshes the grid, so a declined
    // confirmation changes nothing on screen.
    runGuarded(
        [this, id] {
            const Outcome<> outcome = removeEntry(id);
            if (outcome.refused())
                ui::widgets::ShowNotice(outcome.notice);
            if (outcome.done())
                refreshGrid();
        },
        ui::AfterReconnect::ReportDelete);
}

void CatalogueDialog::print() {
    // The dialog is closed before the report runs, and the report runs under the session's guard
    // rather than the dialog's own runGuarded.
    close();
    ui::RunGuarded(session(), [this] { showReport(); });
}

qint64 CatalogueDialog::selectedId() const {
    const int row = grid_->Row();
    // Rows below FixedRows are headers. With one fixed row and no data, Row is 0 or Rows is 1, and
    // the result is 0. A cell that does not convert to a number also yields 0 from toLongLong.
    if (row < grid_->FixedRows() || row >= grid_->Rows())
        return 0;
    return grid_->CellValue(row, 1).toLongLong();
}

} // namespace medvale::reception
