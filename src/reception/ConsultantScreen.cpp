#include "reception/ConsultantScreen.h"

#include "core/Session.h"
#include "reception/DepartmentCatalogue.h"
#include "reception/ReceptionReports.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/KeyFilters.h"
#include "ui/ScreenRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace medvale::reception {

namespace {

constexpr QSize DialogSize{900, 600};
// Grid columns after the hidden serial column, and their widths in twips.
enum Column {
    IdColumn = 1,
    NameColumn,
    DepIdColumn,
    DepartmentColumn,
    TagColumn,
    DegreeColumn,
    PmdcColumn,
    FeeColumn,
    ActColumn
};
constexpr int ColumnWidths[] = {0, 600, 2760, 0, 1650, 2670, 2175, 2085, 1035, 600};

QString ActiveCaption(bool active) {
    return active ? "Active (Yes)" : "Active (No)";
}

} // namespace

ConsultantScreen::ConsultantScreen(const ui::ScreenContext& context)
    : ui::Screen("frmConsultants", context)
    , catalogue_(context.session) {
    setWindowTitle("Consultants");
    setOpensMaximized(false);
    build();
}

void ConsultantScreen::build() {
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);

    auto* form = new QFormLayout;
    id_ = ui::widgets::Field("Text1");
    id_->setMaxLength(9);
    ui::InstallKeyFilter(id_, ui::DigitsOnlyKey);
    name_ = ui::widgets::Field("Text2");
    ui::widgets::CapitalLetters(name_);
    department_ = ui::widgets::FixedList("Combo1");
    profTag_ = ui::widgets::Field("Text3");
    degree_ = ui::widgets::Field("Text4");
    pmdc_ = ui::widgets::Field("Text5");
    fee_ = ui::widgets::Field("Text6");
    fee_->setMaxLength(4);
    ui::InstallKeyFilter(fee_, ui::DigitsOnlyKey);
    active_ = new QCheckBox(ActiveCaption(true));
    active_->setObjectName("Check1");
    connect(active_, &QCheckBox::toggled, this, [this](bool on) { active_->setText(ActiveCaption(on)); });
    form->addRow(ui::widgets::Caption("ID:", id_), id_);
    form->addRow(ui::widgets::Caption("Doctor Name:", name_), name_);
    form->addRow(ui::widgets::Caption("Department Name:", department_), department_);
    form->addRow(ui::widgets::Caption("Professional Tag:", profTag_), profTag_);
    form->addRow(ui::widgets::Caption("Qualification:", degree_), degree_);
    form->addRow(ui::widgets::Caption("PMDC Reg #", pmdc_), pmdc_);
    form->addRow(ui::widgets::Caption("Doctor's Fee:", fee_), fee_);
    form->addRow(QString(), active_);
    layout->addLayout(form);

    auto* gridRow = new QHBoxLayout;
    grid_ = new ui::FlexGrid;
    grid_->setObjectName("MSFlexGrid1");
    grid_->setAccessibleName("Consultants");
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

    connect(save_, &QPushButton::clicked, this, &ConsultantScreen::save);
    connect(clearButton, &QPushButton::clicked, this, [this] { runGuarded([this] { clear(); }); });
    connect(print_, &QPushButton::clicked, this, &ConsultantScreen::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(delete_, &QPushButton::clicked, this, &ConsultantScreen::remove);
    connect(update_, &QPushButton::clicked, this, &ConsultantScreen::update);

    setFixedSize(DialogSize);
    setMainFrame(frame);
}

void ConsultantScreen::load() {
    clear();
    refreshGrid();
}

void ConsultantScreen::showEvent(QShowEvent* event) {
    ui::Screen::showEvent(event);
    ui::widgets::CentreInWorkArea(this);
}

void ConsultantScreen::clear() {
    for (QLineEdit* field : {id_, name_, profTag_, degree_, pmdc_, fee_})
        field->clear();
    id_->setText(QString::number(catalogue_.clear()));
    ui::FillList(session(), DepartmentCatalogue::ListSql, department_, true, false);
    fee_->setText("0");
    active_->setChecked(true);
    const RightsMatrix& rights = session().values().currentRights;
    save_->setEnabled(rights.has(S(11, Flag::RSav)));
    delete_->setEnabled(rights.has(S(11, Flag::Rdlt)));
    update_->setEnabled(rights.has(S(11, Flag::REDT)));
    print_->setEnabled(rights.has(S(11, Flag::RRPt)));
}

void ConsultantScreen::refreshGrid() {
    ui::FillGrid(session(), ConsultantCatalogue::GridSql, grid_);
    for (int column = IdColumn; column <= ActColumn; ++column)
        grid_->setColWidth(column, ColumnWidths[column]);
}

void ConsultantScreen::save() {
    runGuarded([this] {
        ConsultantEntry entry{id_->text(),      name_->text(),       department_->currentData(),
                              profTag_->text(), degree_->text(),     pmdc_->text(),
                              fee_->text(),     active_->isChecked()};
        const ui::Outcome outcome = catalogue_.save(entry, ui::widgets::AskNoFirst);
        if (outcome.result == ui::Outcome::Result::Refused) {
            ui::widgets::ShowNotice(outcome.notice);
            if (outcome.focus == "Name")
                name_->setFocus();
            else if (outcome.focus == "ProfTag")
                profTag_->setFocus();
        }
        if (!outcome.done())
            return;
        id_->setText(entry.id);
        degree_->setText(entry.degree);
        pmdc_->setText(entry.pmdc);
        fee_->setText(entry.fee);
        refreshGrid();
    });
}

void ConsultantScreen::update() {
    const qint64 id = selectedId();
    if (id == 0)
        return;
    const int row = grid_->Row();
    id_->setText(grid_->TextMatrix(row, IdColumn));
    name_->setText(grid_->TextMatrix(row, NameColumn));
    ui::widgets::SelectById(department_, grid_->CellValue(row, DepIdColumn));
    profTag_->setText(grid_->TextMatrix(row, TagColumn));
    degree_->setText(grid_->TextMatrix(row, DegreeColumn));
    pmdc_->setText(grid_->TextMatrix(row, PmdcColumn));
    fee_->setText(grid_->TextMatrix(row, FeeColumn));
    active_->setChecked(grid_->TextMatrix(row, ActColumn) == "True");
    catalogue_.pick(id);
}

void ConsultantScreen::remove() {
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

void ConsultantScreen::print() {
    close();
    ui::RunGuarded(session(), [this] { ShowConsultantsReport(session(), screens().workArea()); });
}

qint64 ConsultantScreen::selectedId() const {
    const int row = grid_->Row();
    if (row < grid_->FixedRows() || row >= grid_->Rows())
        return 0;
    return grid_->CellValue(row, IdColumn).toLongLong();
}

} // namespace medvale::reception
