#pragma once

#include "reception/GeneralCharges.h"
#include "reception/ReceptionReceipts.h"
#include "ui/ScreenContext.h"

#include <QWidget>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace medvale::reception {

// The "OPD General Exp." tab of the reception screen: the line being entered (code, details, rate,
// discount, quantity and net amount) with the search list under the code, the visit's lines with
// their total, and the buttons that add, update, delete and save them. Every rule is GeneralCharges'.
class GeneralChargesTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralChargesTab(const ui::ScreenContext& context, QWidget* parent = nullptr);

    // Shows the visit; with `reload` its lines are read again from its account.
    void showVisit(const ChargeVisit& visit, bool reload);

signals:
    // A save changed the visit's account rows.
    void accountChanged();

protected:
    // The Left arrow moves back from Rate to Code, from Disc to Rate, from Qty to Disc.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEntry(QWidget* frame);
    void enterCode();
    void take(const GeneralItem& item);
    void takeFound(int row);
    void focusAfterItem();
    void showNet();
    void clearEntry();
    void refresh();
    void add();
    void update();
    void remove();
    void save();
    void print();
    bool run(const std::function<void()>& work);
    const GeneralLine* currentLine() const;
    GeneralEntry typed() const;

    ui::ScreenContext context_;
    GeneralCharges charges_;
    ReceptionReceipts receipts_;
    std::vector<GeneralItem> found_;
    std::vector<GeneralLine> lines_;

    QLineEdit* code_ = nullptr;
    QLineEdit* details_ = nullptr;
    QLineEdit* rate_ = nullptr;
    QLineEdit* discount_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLineEdit* net_ = nullptr;
    QPushButton* add_ = nullptr;
    QTableWidget* search_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLineEdit* total_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QRadioButton* selectedOnly_ = nullptr;
};

} // namespace medvale::reception
