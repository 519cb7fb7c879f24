#pragma once

#include "reception/VisitCharges.h"

#include <QWidget>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace medvale::reception {

// The "OPD" tab of the reception screen: the visit's consultation charges and their total. Only the
// discount cell of an editable line takes typing; the screen hands each typed discount to
// VisitCharges and shows the lines again.
class OpdChargesTab : public QWidget {
    Q_OBJECT
public:
    explicit OpdChargesTab(QWidget* parent = nullptr);

    void show(const std::vector<ChargeLine>& lines, const std::vector<bool>& editable, Money total);

signals:
    void discountTyped(const medvale::reception::ChargeLine& line, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cellChanged(int row, int column);
    void moveToNextLine();
    bool typingDiscount() const;

    QTableWidget* grid_ = nullptr;
    QLineEdit* total_ = nullptr;
    std::vector<ChargeLine> lines_;
    bool showing_ = false;
};

} // namespace medvale::reception
