#pragma once

#include "reception/LabInvoice.h"
#include "reception/ReceptionReceipts.h"
#include "ui/ScreenContext.h"

#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace medvale::reception {

// The "Lab Test" tab of the reception screen: the test being booked (code with its search, name,
// price, discount, net and specimen) with the search list under it, the invoice's booked tests with
// their total, the invoice number and the visit's invoices, and the buttons that add, delete and save
// tests and start a new invoice. Every rule is LabInvoice's.
class LabTestTab : public QWidget {
    Q_OBJECT
public:
    explicit LabTestTab(const ui::ScreenContext& context, QWidget* parent = nullptr);

    // Shows the visit; with `reload` its latest invoice is read again.
    void showVisit(const ChargeVisit& visit, bool reload);
    // Refresh: the invoice shown is read again from its account rows.
    void reloadInvoice();

signals:
    // A save changed the visit's account rows.
    void accountChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildEntry();
    QWidget* buildInvoice();
    void enterCode();
    void take(const LabTestChoice& test);
    void takeFound(int row);
    void hideFound();
    void showNet();
    void clearEntry();
    void refresh();
    void add();
    void remove();
    void save();
    void newInvoice();
    void openInvoice();
    void print();
    void discountTyped(int row, int column);
    bool run(const std::function<void()>& work);

    ui::ScreenContext context_;
    LabInvoice invoice_;
    ReceptionReceipts receipts_;
    std::vector<LabTestChoice> found_;
    std::vector<LabLine> lines_;
    bool showing_ = false;

    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* price_ = nullptr;
    QLineEdit* discount_ = nullptr;
    QLineEdit* net_ = nullptr;
    QComboBox* specimen_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* clear_ = nullptr;
    QTableWidget* foundList_ = nullptr;
    QLineEdit* number_ = nullptr;
    QListWidget* invoices_ = nullptr;
    QPushButton* newInvoice_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLineEdit* total_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QRadioButton* printSelected_ = nullptr;
};

} // namespace medvale::reception
