#pragma once

#include "reception/PatientAccounts.h"
#include "ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::reception {

// frmPAccounts, "Patient Accounts": every account row of one visit with the totals, the visit found
// by MR number or CNIC as it is typed, and the patient account statement.
class PatientAccountsScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit PatientAccountsScreen(const ui::ScreenContext& context);

protected:
    void load() override;

private:
    QWidget* buildPatient();
    QWidget* buildTotals();
    void search();
    void showRows();
    void print();

    PatientAccounts accounts_;
    // The MR number of the visit shown.
    QString shownMr_;
    QLineEdit* cnicOrMr_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* contact_ = nullptr;
    QLabel* age_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* cnic_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QLineEdit* totalAmount_ = nullptr;
    QLineEdit* totalDiscount_ = nullptr;
    QLineEdit* totalNet_ = nullptr;
    QPushButton* print_ = nullptr;
};

} // namespace medvale::reception
