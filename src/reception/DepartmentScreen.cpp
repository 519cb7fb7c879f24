/*
 * Edits the clinic's departments in a catalogue dialog with a digits-only ID field, a name field
 * and a grid of every department. Each override of CatalogueDialog only moves text between these
 * widgets and the grid, and hands the rules to the DepartmentCatalogue member. That member is the
 * shared state: a pick of a grid row, a clear, a save and a removal all go through it. After a
 * completed save the ID field shows the number the save returns, and the grid is reloaded.
 */
#include "reception/DepartmentScreen.h"

#include "core/Session.h"
#include "reception/ReceptionReports.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/KeyFilters.h"
#include "ui/ScreenRegistry.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace medvale::reception {

namespace {

// 9870 by 8925 twips.
constexpr QSize DialogSize{658, 595};
// The widths set on grid columns 1 (ID) and 2 (name) each time the grid is refilled.
constexpr int IdWidth = 1000;
constexpr int NameWidth = 7240;

} // namespace

DepartmentScreen::DepartmentScreen(const ui::ScreenContext& context)
    : CatalogueDialog("frmDepartment", "Departments", DialogSize, context)
    , catalogue_(context.session) {
    auto* form = new QFormLayout;
    id_ = ui::widgets::Field("Text1");
    id_->setMaxLength(9);
    // Together with the nine-character limit above, the key filter keeps the ID to at most nine
    // digits.
    ui::InstallKeyFilter(id_, ui::DigitsOnlyKey);
    name_ = ui::widgets::Field("Text2");
    form->addRow(ui::widgets::Caption("Department ID:", id_), id_);
    form->addRow(ui::widgets::Caption("Department Name:", name_), name_);
    // Both rows are added before the form is handed to the base dialog.
    build(form, "Departments");
}

void DepartmentScreen::clearForm() {
    id_->clear();
    name_->clear();
    // Both fields are emptied first, then the ID field takes the number that catalogue_.clear()
    // returns.
    id_->setText(QString::number(catalogue_.clear()));
}

void DepartmentScreen::refreshGrid() {
    // The widths are set after the fill, and WidenToColumns comes last so that it works from those
    // widths.
    ui::FillGrid(session(), DepartmentCatalogue::ListSql, grid());
    grid()->setColWidth(1, IdWidth);
    grid()->setColWidth(2, NameWidth);
    grid()->WidenToColumns();
}

void DepartmentScreen::save() {
    runGuarded(
        [this] {
            const auto outcome = catalogue_.save(id_->text(), name_->text(), ui::widgets::AskNoFirst);
            // Only a refusal shows a notice; any other outcome that is not done returns without a
            // word and leaves the form as it is.
            if (!outcome.done()) {
                if (outcome.refused()) {
                    ui::widgets::ShowNotice(outcome.notice);
                    if (outcome.focus == DepartmentCatalogue::Field::Name)
                        name_->setFocus();
                }
                return;
            }
            // The ID field shows the value the completed save returns, and the grid is reloaded so
            // that the saved row appears in it.
            id_->setText(QString::number(outcome.value));
            refreshGrid();
        },
        ui::AfterReconnect::ReportSave);
}

void DepartmentScreen::pick(int row, qint64 id) {
    // Grid columns 1 and 2 hold the ID and the name, the same columns refreshGrid sizes; the
    // catalogue records the picked id for the next save or removal.
    id_->setText(grid()->TextMatrix(row, 1));
    name_->setText(grid()->TextMatrix(row, 2));
    catalogue_.pick(id);
}

Outcome<> DepartmentScreen::removeEntry(qint64 id) {
    return catalogue_.remove(id, ui::widgets::AskNoFirst);
}

void DepartmentScreen::showReport() {
    ShowDepartmentsReport(session(), screens().workArea());
}

} // namespace medvale::reception
