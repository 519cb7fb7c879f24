#pragma once

#include "reception/ReceptionReceipts.h"
#include "reception/SpecialDiagnostics.h"
#include "ui/ScreenContext.h"

#include <QWidget>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace medvale::reception {

// The "Special Diagnosting" tab of the reception screen: the catalogue of X-ray and special
// diagnostic jobs with its search, the visit's lines with their total, and the buttons that add,
// delete and save them and open the detail report of a line. Every rule is SpecialDiagnostics'.
class SpecialDiagnosticsTab : public QWidget {
    Q_OBJECT
public:
    explicit SpecialDiagnosticsTab(const ui::ScreenContext& context, QWidget* parent = nullptr);

    // Shows the visit; with `reload` its lines are read again from its account.
    void showVisit(const ChargeVisit& visit, bool reload);

signals:
    // A save changed the visit's account rows.
    void accountChanged();

private:
    void fillCatalogue();
    void refresh();
    void add();
    void remove();
    void save();
    void addDetails();
    void print();
    void discountTyped(int row, int column);
    bool run(const std::function<void()>& work);
    const DiagnosticLine* currentLine() const;

    ui::ScreenContext context_;
    SpecialDiagnostics diagnostics_;
    ReceptionReceipts receipts_;
    std::vector<DiagnosticItem> items_;
    std::vector<DiagnosticLine> lines_;
    bool showing_ = false;

    QLineEdit* search_ = nullptr;
    QTableWidget* catalogue_ = nullptr;
    QPushButton* add_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLineEdit* total_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* addDetails_ = nullptr;
    QPushButton* print_ = nullptr;
    QRadioButton* printGroup_ = nullptr;
};

} // namespace medvale::reception
