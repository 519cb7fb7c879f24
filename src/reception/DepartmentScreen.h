/*
 * Declares the department dialog, whose CatalogueDialog overrides act through one
 * DepartmentCatalogue and two line edits, the ID and the name.
 */
#pragma once

#include "reception/CatalogueDialog.h"
#include "reception/DepartmentCatalogue.h"

class QLineEdit;

namespace medvale::reception {

// frmDepartment, "Departments": the clinic's departments with a grid of all of them.
class DepartmentScreen : public CatalogueDialog {
    Q_OBJECT
public:
    explicit DepartmentScreen(const ui::ScreenContext& context);

protected:
    // The enabled state of the dialog's buttons comes from the catalogue, not from the widgets.
    CatalogueControls controls() const override { return catalogue_.controls(); }
    void clearForm() override;
    void refreshGrid() override;
    void save() override;
    void pick(int row, qint64 id) override;
    Outcome<> removeEntry(qint64 id) override;
    void showReport() override;

private:
    // Holds the picked department between pick, save, clear and removal.
    DepartmentCatalogue catalogue_;
    QLineEdit* id_ = nullptr;
    QLineEdit* name_ = nullptr;
};

} // namespace medvale::reception
