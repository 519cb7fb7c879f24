#pragma once

#include "pharmacy/StockItems.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace medvale {
class Session;
}

namespace medvale::pharmacy {

// The item tab of the stock card: the item master's fields, the company box and the price
// arithmetic, on the StockItems service.
class ItemTab : public QWidget {
    Q_OBJECT
public:
    explicit ItemTab(Session& session, QWidget* parent = nullptr);

    // Clear: the next serial and code, the buttons by the rights, the focus on Item Code.
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillCompanies();
    void companyChosen();
    void loadItem();
    void save();
    void show(const LoadedItem& item);
    ItemEntry entry() const;
    void applyCompanyDiscount();
    void applyExtraDiscount();
    void applyCostPrice();
    void retailFromTradePrice();

    Session& session_;
    StockItems items_;
    QLabel* sno_ = nullptr;
    QLabel* companySerial_ = nullptr;
    QLabel* lastCode_ = nullptr;
    QComboBox* company_ = nullptr;
    QLineEdit* companySearch_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* packing_ = nullptr;
    QLineEdit* retail_ = nullptr;
    QLineEdit* companyDiscount_ = nullptr;
    QLineEdit* tradePrice_ = nullptr;
    QLineEdit* extraDiscount_ = nullptr;
    QLineEdit* cost_ = nullptr;
    QLineEdit* salesTax_ = nullptr;
    QLineEdit* packPrice_ = nullptr;
    QLineEdit* pieces_ = nullptr;
    QCheckBox* numericSerial_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* clear_ = nullptr;
};

} // namespace medvale::pharmacy
