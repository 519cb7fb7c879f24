#pragma once

#include "pharmacy/SaleInvoice.h"
#include "ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace medvale::documents {
class LineEntryGrid;
struct EnterStep;
} // namespace medvale::documents

namespace medvale::pharmacy {

class PurchaseSearchPanel;

// frmInv ("Invoice Section") and frmInvR ("Invoice Return"): the patient, remarks and number header
// over the line entry of a sale or a sale return, the total, discount and net (with the money
// received and the change on a sale), two status bars (the item's cost, profit, stock, margin and
// packing with the invoice's or the day's profit; the item's batches that hold stock), and the
// buttons to save, print the roll-paper slip, load a saved document ("Edit"), restore the unsaved
// lines and clear.
class SaleInvoiceScreen : public ui::Screen {
    Q_OBJECT
public:
    SaleInvoiceScreen(const ui::ScreenContext& context, SaleKind kind);

protected:
    void load() override;
    // {"InvNo": number} loads that saved document; on frmInvR {"SaleInvNo": number} starts a return
    // of that sale (LoadInvForRet).
    void loadHandOff(const ui::HandOff& values) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isInvoice() const { return invoice_.kind() == SaleKind::Invoice; }
    QLayout* buildTitle();
    QLayout* buildHeader();
    QLayout* buildFooter();
    QWidget* buildStatusBars();
    QLayout* buildButtons();
    void buildPanels();
    void wireLineEntry();

    void clear();
    void showInvoice();
    void showPatient();
    void showTotals();
    void showItemStatus(const QString& code);
    void clearItemStatus();
    void toggleCostPanels();
    void enableControls();

    void patientEntered();
    void choosePatient(qint64 pid);
    void fillItemSearch(const QString& text);
    void takeItem(const QString& code);
    documents::EnterStep codeEntered();
    documents::EnterStep batchEntered();
    documents::EnterStep qtyEntered();
    documents::EnterStep unitsEntered();
    documents::EnterStep commitLine();
    void unitsTyped();
    void showNet();
    void discountChanged(bool showRefusal);
    void receivedEntered();

    void editInvoice();
    void loadInvoice(qint64 number);
    void loadSaleForReturn(qint64 number);
    bool save();
    void print();
    void restoreUnsaved();
    void askAndClear();

    SaleInvoice invoice_;
    QLineEdit* patientCode_ = nullptr;
    QLineEdit* patientName_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* mrNo_ = nullptr;
    QLineEdit* remarks_ = nullptr;
    QLineEdit* date_ = nullptr;
    QLineEdit* time_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLabel* status_ = nullptr;
    documents::LineEntryGrid* entry_ = nullptr;
    QLabel* total_ = nullptr;
    QRadioButton* byAmount_ = nullptr;
    QRadioButton* byPercent_ = nullptr;
    QLineEdit* discount_ = nullptr;
    QLabel* net_ = nullptr;
    QLineEdit* received_ = nullptr;
    QLineEdit* change_ = nullptr;
    QStatusBar* itemBar_ = nullptr;
    QStatusBar* batchBar_ = nullptr;
    std::vector<QLabel*> itemPanels_;
    QLabel* batchPanel_ = nullptr;
    bool costPanelsHidden_ = false;
    PurchaseSearchPanel* patientSearch_ = nullptr;
    PurchaseSearchPanel* itemSearch_ = nullptr;
    PurchaseSearchPanel* batchList_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* restore_ = nullptr;
};

} // namespace medvale::pharmacy
