#include "reception/DepartmentScreen.h"

#include "core/Session.h"
#include "reception/ReceptionReports.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/KeyFilters.h"
#include "ui/ScreenRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace medvale::reception {

namespace {

// 9870 by 8925 twips.
constexpr QSize DialogSize{658, 595};
constexpr int IdWidth = 1000;
constexpr int NameWidth = 7240;

} // namespace

DepartmentScreen::DepartmentScreen(const ui::ScreenContext& context)
    : ui::Screen("frmDepartment", context)
    , catalogue_(context.session) {
    setWindowTitle("Departments");
    setOpensMaximized(false);
    build();
}

void DepartmentScreen::build() {
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);

    auto* form = new QFormLayout;
    id_ = ui::widgets::Field("Text1");
    id_->setMaxLength(9);
    ui::InstallKeyFilter(id_, ui::DigitsOnlyKey);
    name_ = ui::widgets::Field("Text2");
    form->addRow(ui::widgets::Caption("Department ID:", id_), id_);
    form->addRow(ui::widgets::Caption("Department Name:", name_), name_);
    layout->addLayout(form);

    auto* gridRow = new QHBoxLayout;
    grid_ = new ui::FlexGrid;
    grid_->setObjectName("MSFlexGrid1");
    grid_->setAccessibleName("Departments");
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

    connect(save_, &QPushButton::clicked, this, &DepartmentScreen::save);
    connect(clearButton, &QPushButton::clicked, this, [this] { runGuarded([this] { clear(); }); });
    connect(print_, &QPushButton::clicked, this, &DepartmentScreen::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(delete_, &QPushButton::clicked, this, &DepartmentScreen::remove);
    connect(update_, &QPushButton::clicked, this, &DepartmentScreen::update);

    setFixedSize(DialogSize);
    setMainFrame(frame);
}

void DepartmentScreen::load() {
    clear();
    refreshGrid();
}

void DepartmentScreen::showEvent(QShowEvent* event) {
    ui::Screen::showEvent(event);
    ui::widgets::CentreInWorkArea(this);
}

void DepartmentScreen::clear() {
    id_->clear();
    name_->clear();
    id_->setText(QString::number(catalogue_.clear()));
    const RightsMatrix& rights = session().values().currentRights;
    save_->setEnabled(rights.has(S(11, Flag::RSav)));
    delete_->setEnabled(rights.has(S(11, Flag::Rdlt)));
    update_->setEnabled(rights.has(S(11, Flag::REDT)));
    print_->setEnabled(rights.has(S(11, Flag::RRPt)));
}

void DepartmentScreen::refreshGrid() {
    ui::FillGrid(session(), DepartmentCatalogue::ListSql, grid_);
    grid_->setColWidth(1, IdWidth);
    grid_->setColWidth(2, NameWidth);
}

void DepartmentScreen::save() {
    runGuarded([this] {
        QString id = id_->text();
        const ui::Outcome outcome = catalogue_.save(id, name_->text(), ui::widgets::AskNoFirst);
        if (!outcome.done()) {
            if (outcome.result == ui::Outcome::Result::Refused) {
                ui::widgets::ShowNotice(outcome.notice);
                if (outcome.focus == "Name")
                    name_->setFocus();
            }
            return;
        }
        id_->setText(id);
        refreshGrid();
    });
}

void DepartmentScreen::update() {
    const qint64 id = selectedId();
    if (id == 0)
        return;
    const int row = grid_->Row();
    id_->setText(grid_->TextMatrix(row, 1));
    name_->setText(grid_->TextMatrix(row, 2));
    catalogue_.pick(id);
}

void DepartmentScreen::remove() {
    const qint64 id = selectedId();
    if (id == 0)
        return;
    runGuarded([this, id] {
        const ui::Outcome outcome = catalogue_.remove(id, ui::widgets::AskNoFirst);
        if (outcome.result == ui::Outcome::Result::Refused)
            ui::widgets::ShowNotice(outcome.notice);
        if (outcome.done())
            refreshGrid();
    });
}

void DepartmentScreen::print() {
    close();
    ui::RunGuarded(session(), [this] { ShowDepartmentsReport(session(), screens().workArea()); });
}

qint64 DepartmentScreen::selectedId() const {
    const int row = grid_->Row();
    if (row < grid_->FixedRows() || row >= grid_->Rows())
        return 0;
    return grid_->CellValue(row, 1).toLongLong();
}

} // namespace medvale::reception
