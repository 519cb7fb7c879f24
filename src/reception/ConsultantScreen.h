/*
 * Declares the consultants dialog, which fills CatalogueDialog's hooks from a ConsultantCatalogue
 * and keeps the form's widgets as members.
 */
#pragma once

#include "reception/CatalogueDialog.h"
#include "reception/ConsultantCatalogue.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace medvale::reception {

// frmConsultants, "Consultants": the clinic's doctors with their departments and fees.
class ConsultantScreen : public CatalogueDialog {
    Q_OBJECT
public:
    explicit ConsultantScreen(const ui::ScreenContext& context);

protected:
    // Using the catalogue's rights keeps the enabled buttons in line with the checks that save and
    // remove make.
    CatalogueControls controls() const override { return catalogue_.controls(); }
    void clearForm() override;
    void refreshGrid() override;
    void save() override;
    void pick(int row, qint64 id) override;
    Outcome<> removeEntry(qint64 id) override;
    void showReport() override;

private:
    // Built from the context's session. Between clear, pick and save it holds the proposed and
    // picked ids that decide whether a save asks first.
    ConsultantCatalogue catalogue_;
    QLineEdit* id_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* department_ = nullptr;
    QLineEdit* profTag_ = nullptr;
    QLineEdit* degree_ = nullptr;
    QLineEdit* pmdc_ = nullptr;
    QLineEdit* fee_ = nullptr;
    QCheckBox* active_ = nullptr;
};

} // namespace medvale::reception
