/*
 * Declares the Supplier Accounts screen. It holds its entry data by value in entry_ and non-owning
 * pointers to the widgets the build helpers create. The pointers are null until the constructor
 * has run those helpers, so nothing may use them earlier.
 */
#pragma once

#include "accounts/SupplierLedgerEntry.h"
#include "ui/Screen.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace medvale::accounts {

class SupplierLedgerGrid;

// frmSuppAcc, "Supplier Accounts": payments to and receipts from suppliers, typed line by line into
// numbered entries, paged by entry number, and the ledger report of a line's supplier (PartyDetail).
class SupplierLedgerScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit SupplierLedgerScreen(const ui::ScreenContext& context);

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSearch();
    QLayout* buildTotals();
    QLayout* buildButtons();

    void clear();
    void showEntry();
    void showLine(int row);
    void showTotals();
    void cellEdited(int row, int column, const QString& text);
    void enterPressed(int row, int column);
    void loadEntry(const std::function<Outcome<SupplierLedgerEntry::Field>()>& load);
    void save();
    void report();
    void editEntryNumber();
    void focusField(SupplierLedgerEntry::Field field, int row);

    void openSearch(int row);
    void fillSearch(const QString& name);
    void chooseFound();
    void closeSearch();

    // The single source of dates, lines, totals and entry numbers; every repaint reads from it.
    SupplierLedgerEntry entry_;
    QDateEdit* date_ = nullptr;
    QLineEdit* entryNo_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* next_ = nullptr;
    SupplierLedgerGrid* grid_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* paidTotal_ = nullptr;
    QLabel* receivedTotal_ = nullptr;
    QPushButton* save_ = nullptr;
    QGroupBox* search_ = nullptr;
    QLineEdit* searchName_ = nullptr;
    QTableWidget* found_ = nullptr;
    // The grid row the open search fills. openSearch sets it, and chooseFound and closeSearch use
    // it.
    int searchRow_ = 0;
};

} // namespace medvale::accounts
