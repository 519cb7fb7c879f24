#pragma once

#include "reception/ChargeVisit.h"
#include "reception/PatientSearch.h"
#include "reception/ReceptionReceipts.h"
#include "reception/VisitRegistration.h"
#include "ui/Screen.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace medvale::reception {

class GeneralChargesTab;
class LabTestTab;
class OpdChargesTab;
class PatientAccountsTab;
class SpecialDiagnosticsTab;

// frmPatient, "Registration Form": the reception screen. Its upper half registers a patient and one
// visit on VisitRegistration. Of the lower half's tabs, "OPD" shows the visit's consultation charges,
// "Lab Test" books laboratory tests for a saved visit, "Special Diagnosting" and "OPD General Exp."
// charge it further, and "Patient Accounts" lists its account rows.
//
// It takes a hand-off of {"SNO": visit serial} (loads that visit, as the search for editing does) or
// {"PID": patient id} (a new visit for the patient, as Enter in "Patient ID:").
class PatientScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit PatientScreen(const ui::ScreenContext& context);

protected:
    void load() override;
    void loadHandOff(const ui::HandOff& values) override;

private:
    void build();
    QWidget* buildNumbers();
    QWidget* buildPatient();
    QWidget* buildConsultant();
    QWidget* buildAttendant();
    QWidget* buildButtons();
    QTabWidget* buildTabs();

    void clear();
    void show(const VisitRecord& record);
    VisitRecord typed() const;
    void fillConsultants();
    void applyControls();

    void enterPatientId();
    // Loads the visit with the serial as the navigation does.
    void loadVisit(qint64 sno);
    // Opens the patient search: "New Visit" starts a new visit of the chosen visit's patient, "Search"
    // loads the chosen visit of today for editing.
    void searchVisit(SearchMode mode);
    void dateChanged();
    void doctorNoChanged(int shown);
    void cnicEdited(const QString& text);
    void save();
    void remove();
    void step(bool back);
    // After a visit's charges were loaded: a new visit gets the chosen consultant's fee.
    void chargesLoaded(bool newVisit);
    void consultantChosen();
    void discountTyped(const ChargeLine& line, const QString& text);
    void refreshCharges();
    // The print buttons: the prescription form, the OPD receipt and the account statement.
    void printPrescription();
    void printOpdReceipt();
    void printStatement();
    // Shows a receipt the service gave, or its refusal.
    void showReceipt(const Outcome<NoField, std::optional<Receipt>>& receipt);
    // The lab invoice, special diagnostics and general charges of the visit shown; with `reload` their
    // lines are read again from its account.
    void showChargeTabs(bool reload);
    ChargeVisit chargeVisit() const;

    VisitRegistration registration_;
    ReceptionReceipts receipts_;
    // Set while the screen fills its fields itself, so their change handlers stay quiet.
    bool showing_ = false;
    QString cnicShown_;
    // The visit shown was loaded from the visits rather than saved on this screen.
    bool visitLoaded_ = false;

    QLineEdit* patientId_ = nullptr;
    QLineEdit* mrNumber_ = nullptr;
    QDateEdit* date_ = nullptr;
    QLineEdit* time_ = nullptr;
    QSpinBox* doctorNo_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* gender_ = nullptr;
    QLineEdit* age_ = nullptr;
    QLineEdit* weight_ = nullptr;
    QLineEdit* contactNo_ = nullptr;
    QComboBox* bloodGroup_ = nullptr;
    QLineEdit* remarks_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* cnic_ = nullptr;
    QComboBox* department_ = nullptr;
    QComboBox* consultant_ = nullptr;
    QLineEdit* referredBy_ = nullptr;
    QLineEdit* bp_ = nullptr;
    QLineEdit* attendantName_ = nullptr;
    QComboBox* attendantGender_ = nullptr;
    QLineEdit* attendantAge_ = nullptr;
    QLineEdit* attendantContactNo_ = nullptr;
    QLineEdit* attendantRelation_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    OpdChargesTab* opd_ = nullptr;
    LabTestTab* lab_ = nullptr;
    PatientAccountsTab* accounts_ = nullptr;
    SpecialDiagnosticsTab* specials_ = nullptr;
    GeneralChargesTab* general_ = nullptr;
};

} // namespace medvale::reception
