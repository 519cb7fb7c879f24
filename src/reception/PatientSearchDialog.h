#pragma once

#include "reception/PatientSearch.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::reception {

// frmPSearch, "Patient Search": finds a visit by parts of the patient's MR number, CNIC, name,
// contact number or address on PatientSearch and hands the chosen one to the screen that opened it.
// Modal and centred on the screen; open it with exec() and read chosen() when it was accepted.
//
// Keys: letters typed in "Name:" become capitals, Enter there refreshes the list and moves to it;
// the other fields refresh the list as they change, Enter in "Contact #:" or "Address:" moves to it.
// In the list Enter or a typed character chooses the current row (the arrow keys move); so do a
// double-click and "Insert". The list fetches its next page as it is scrolled to the end.
class PatientSearchDialog : public QDialog {
    Q_OBJECT
public:
    // `allowedConsultant` (doctor mode) restricts the list and the choice to one consultant; 0 allows
    // all.
    PatientSearchDialog(Session& session, SearchMode mode, qint64 allowedConsultant, QWidget* parent);

    // The visit chosen, once the dialog was accepted.
    const std::optional<SearchChoice>& chosen() const { return chosen_; }

    // Refills the list for the fields as typed.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    SearchFields typed() const;
    void addRows(const std::vector<FoundVisit>& rows);
    // Appends the next page when the list was scrolled to its end and more may follow.
    void fetchMore();
    void choose(int row);

    Session& session_;
    PatientSearch search_;
    std::optional<SearchChoice> chosen_;
    // The fields of the rows listed, and whether the last page was full.
    SearchFields listed_;
    bool morePages_ = false;

    QLineEdit* mrNo_ = nullptr;
    QLineEdit* cnic_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* contactNo_ = nullptr;
    QLineEdit* address_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
};

} // namespace medvale::reception
