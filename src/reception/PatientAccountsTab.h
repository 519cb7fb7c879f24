#pragma once

#include "reception/VisitCharges.h"

#include <QWidget>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace medvale::reception {

// The "Patient Accounts" tab of the reception screen ("Accounts Detail"): every account row of the
// visit with the totals of the net and received columns. Without the account reports right the
// grid stays hidden.
class PatientAccountsTab : public QWidget {
    Q_OBJECT
public:
    explicit PatientAccountsTab(QWidget* parent = nullptr);

    void show(const std::vector<AccountEntry>& entries, bool visible);

private:
    QTableWidget* grid_ = nullptr;
    QLineEdit* total_ = nullptr;
    QLineEdit* received_ = nullptr;
};

} // namespace medvale::reception
