/*
 * Provides the consultants dialog: a form of a consultant's fields above the shared catalogue
 * grid, while ConsultantCatalogue does the checks and the SQL. clearForm takes the proposed id
 * from the catalogue and reloads the department list. save gathers the fields into a
 * ConsultantEntry, shows any refusal with focus on the field named, writes the stored values back
 * and refreshes the grid. pick fills the form from the stored row, or refreshes the grid when that
 * row is gone.
 */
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
#include <QLabel>
#include <QLineEdit>

namespace medvale::reception {

namespace {

// Wide enough for every column of the grid.
constexpr QSize DialogSize{1010, 600};
// The grid's column widths in twips, the hidden serial column first.
constexpr int ColumnWidths[] = {0, 600, 2760, 0, 1650, 2670, 2175, 2085, 1035, 600};

// The checkbox caption tracks its state, set at construction and on every toggle.
QString ActiveCaption(bool active) {
    return active ? "Active (Yes)" : "Active (No)";
}

} // namespace

ConsultantScreen::ConsultantScreen(const ui::ScreenContext& context)
    : CatalogueDialog("frmConsultants", "Consultants", DialogSize, context)
    , catalogue_(context.session) {
    auto* form = new QFormLayout;
    id_ = ui::widgets::Field("Text1");
    // Nine digits at most, so the typed id stays within qint64 when parsed.
    id_->setMaxLength(9);
    ui::InstallKeyFilter(id_, ui::DigitsOnlyKey);
    name_ = ui::widgets::Field("Text2");
    ui::widgets::CapitalLetters(name_);
    department_ = ui::widgets::FixedList("Combo1");
    profTag_ = ui::widgets::Field("Text3");
    degree_ = ui::widgets::Field("Text4");
    pmdc_ = ui::widgets::Field("Text5");
    fee_ = ui::widgets::Field("Text6");
    // Four digits at most, so a fee of up to 9999 can be typed.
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
    // build must come after every field is placed, because it takes over the finished form.
    build(form, "Consultants");
}

void ConsultantScreen::clearForm() {
    for (QLineEdit* field : {id_, name_, profTag_, degree_, pmdc_, fee_})
        field->clear();
    // The catalogue's clear also forgets the picked consultant, so the next save is treated as a
    // new one.
    id_->setText(QString::number(catalogue_.clear()));
    // The department list is reloaded on every clear, so departments added since the last clear
    // appear.
    ui::FillList(session(), DepartmentCatalogue::ListSql, department_, true, false);
    fee_->setText("0");
    active_->setChecked(true);
}

void ConsultantScreen::refreshGrid() {
    ui::FillGrid(session(), ConsultantCatalogue::GridSql, grid());
    // The loop starts at 1, leaving column 0 unset. Index 3, the department id column of GridSql,
    // gets 0 twips and is hidden from view.
    for (int column = 1; column < static_cast<int>(std::size(ColumnWidths)); ++column)
        grid()->setColWidth(column, ColumnWidths[column]);
    grid()->WidenToColumns();
}

void ConsultantScreen::save() {
    runGuarded(
        [this] {
            // The fields are listed in ConsultantEntry's member order. The department is the id
            // stored behind the chosen list item.
            const ConsultantEntry typed{id_->text(),      name_->text(),       department_->currentData(),
                                        profTag_->text(), degree_->text(),     pmdc_->text(),
                                        fee_->text(),     active_->isChecked()};
            const auto outcome = catalogue_.save(typed, ui::widgets::AskNoFirst);
            if (outcome.refused()) {
                ui::widgets::ShowNotice(outcome.notice);
                if (outcome.focus == ConsultantCatalogue::Field::Name)
                    name_->setFocus();
                else if (outcome.focus == ConsultantCatalogue::Field::ProfTag)
                    profTag_->setFocus();
            }
            // Declined and not-permitted outcomes end here with the form unchanged.
            if (!outcome.done())
                return;
            const ConsultantEntry& entry = outcome.value;
            // Writing back shows the values as stored: the id actually used, ".." for a blank
            // degree or registration number, and "0" for a blank fee.
            id_->setText(entry.id);
            degree_->setText(entry.degree);
            pmdc_->setText(entry.pmdc);
            fee_->setText(entry.fee);
            refreshGrid();
        },
        ui::AfterReconnect::ReportSave);
}

// Only the id matters here; the grid row is not used.
void ConsultantScreen::pick(int, qint64 id) {
    runGuarded([this, id] {
        const std::optional<ConsultantEntry> entry = catalogue_.pick(id);
        // A consultant deleted at another desk is dropped from view by refreshing the grid.
        if (!entry) {
            refreshGrid();
            return;
        }
        id_->setText(entry->id);
        name_->setText(entry->name);
        ui::widgets::SelectById(department_, entry->departmentId);
        profTag_->setText(entry->profTag);
        degree_->setText(entry->degree);
        pmdc_->setText(entry->pmdc);
        fee_->setText(entry->fee);
        active_->setChecked(entry->active);
    });
}

Outcome<> ConsultantScreen::removeEntry(qint64 id) {
    return catalogue_.remove(id, ui::widgets::AskNoFirst);
}

void ConsultantScreen::showReport() {
    ShowConsultantsReport(session(), screens().workArea());
}

} // namespace medvale::reception
