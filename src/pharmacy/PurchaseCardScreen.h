#pragma once

#include "pharmacy/PurchaseCard.h"
#include "ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace medvale::documents {
class LineEntryGrid;
struct EnterStep;
} // namespace medvale::documents

namespace medvale::pharmacy {

class PurchaseSearchPanel;

// frmPurch ("Purchase Section") and frmPurchRet ("Purchase Return"): the supplier, reference and card
// header over the line entry of a purchase card or a purchase return, the card's total and the
// supplier's balance, and the buttons to save, print, load a saved card ("Edit Card"), restore the
// unsaved lines and reach the supplier's ledger ("R" its report, "A" the supplier accounts).
class PurchaseCardScreen : public ui::Screen {
    Q_OBJECT
public:
    PurchaseCardScreen(const ui::ScreenContext& context, PurchaseKind kind);

protected:
    void load() override;
    // {"Crd": number}: loads that saved card as Enter in "Card No:" would.
    void loadHandOff(const ui::HandOff& values) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isInvoice() const { return card_.kind() == PurchaseKind::Invoice; }
    QLayout* buildTitle();
    QLayout* buildHeader();
    QLayout* buildFooter();
    QLayout* buildButtons();
    void buildPanels();
    void wireLineEntry();

    void clear();
    void showCard();
    void showSupplier();
    void showTotals();
    void enableControls();

    void supplierEntered();
    void chooseSupplier(qint64 sid);
    void fillItemSearch(const QString& text);
    void takeItem(const QString& code, qint64 packs);
    documents::EnterStep codeEntered();
    documents::EnterStep batchEntered();
    documents::EnterStep companyDiscountEntered();
    documents::EnterStep qtyEntered();
    documents::EnterStep commitLine();
    void showNet();

    void editCard();
    void loadCard(qint64 number);
    bool save();
    void print();
    void restoreUnsaved();
    void ledgerReport();

    PurchaseCard card_;
    QLabel* token_ = nullptr;
    QLineEdit* supplierCode_ = nullptr;
    QLineEdit* supplierName_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* refNo_ = nullptr;
    QLineEdit* cardNo_ = nullptr;
    QLabel* savedFlag_ = nullptr;
    QLineEdit* date_ = nullptr;
    QLabel* balanceCaption_ = nullptr;
    QLineEdit* balance_ = nullptr;
    QRadioButton* onCash_ = nullptr;
    QRadioButton* onAccount_ = nullptr;
    documents::LineEntryGrid* entry_ = nullptr;
    QLabel* retail_ = nullptr;
    QLabel* packs_ = nullptr;
    QLabel* total_ = nullptr;
    PurchaseSearchPanel* supplierSearch_ = nullptr;
    PurchaseSearchPanel* itemSearch_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* ledgerReport_ = nullptr;
    QPushButton* accounts_ = nullptr;
};

} // namespace medvale::pharmacy
