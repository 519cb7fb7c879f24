#pragma once

#include "reception/VisitCharges.h"

#include <QWidget>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace medvale::reception {

// The "Patient Accounts" tab of the reception screen ("Accounts Detail"): every account row of the
// visit with the totals of the net and received columns. Without the account reports right the
// grid stays hidden. "Print" asks for the account statement.
class PatientAccountsTab : public QWidget {
    Q_OBJECT
public:
    explicit PatientAccountsTab(QWidget* parent = nullptr);

    // `printable` when the statement may be printed now.
    void show(const std::vector<AccountEntry>& entries, bool visible, bool printable);

signals:
    void printRequested();

private:
    QTableWidget* grid_ = nullptr;
    QLineEdit* total_ = nullptr;
    QLineEdit* received_ = nullptr;
    QPushButton* print_ = nullptr;
};

} // namespace medvale::reception
