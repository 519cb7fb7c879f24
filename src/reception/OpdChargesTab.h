#pragma once

#include "reception/ReceptionReceipts.h"
#include "reception/VisitCharges.h"

#include <QWidget>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace medvale::reception {

// The "OPD" tab of the reception screen: the visit's consultation charges and their total. Only the
// discount cell of an editable line takes typing; the screen hands each typed discount to
// VisitCharges and shows the lines again. "Print Receipt" asks for the OPD receipt in the size
// chosen beside it.
class OpdChargesTab : public QWidget {
    Q_OBJECT
public:
    explicit OpdChargesTab(QWidget* parent = nullptr);

    void show(const std::vector<ChargeLine>& lines, const std::vector<bool>& editable, Money total);
    // The receipt size kept for the workstation, and whether the receipt may be printed now.
    void showReceiptOptions(ReceiptSize size, bool printable);

signals:
    void discountTyped(const medvale::reception::ChargeLine& line, const QString& text);
    void sizeChosen(medvale::reception::ReceiptSize size);
    void printRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cellChanged(int row, int column);
    void moveToNextLine();
    bool typingDiscount() const;

    QTableWidget* grid_ = nullptr;
    QLineEdit* total_ = nullptr;
    QRadioButton* normalSize_ = nullptr;
    QRadioButton* smallSize_ = nullptr;
    QPushButton* print_ = nullptr;
    std::vector<ChargeLine> lines_;
    bool showing_ = false;
};

} // namespace medvale::reception
