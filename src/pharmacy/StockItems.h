#pragma once

#include "core/Outcome.h"

#include <QString>
#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::pharmacy {

// The item tab's fields as typed; prices and discounts are decimal texts.
struct ItemEntry {
    // The company chosen in the company box: 0 for general items, none when the box is blank.
    std::optional<qint64> company;
    QString code;
    QString name;
    QString packing;
    QString retail;
    QString companyDiscount;
    QString tradePrice;
    QString extraDiscount;
    QString cost;
    QString salesTax;
    QString packPrice;
    QString pieces;
};

// A stored item as the tab shows it: prices formatted "0.000".
struct LoadedItem {
    qint64 sno = 0;
    ItemEntry entry;
    // The company box's text: the code, four blanks and the name, or "0    General Items".
    QString companyText;
    // Pieces in One Pack stays as it is once the item was sold or returned in loose pieces.
    bool packLocked = false;
};

// What the item tab shows on Clear.
struct ItemProposal {
    qint64 sno = 0;
    QString lastCode;
    // Empty when item codes are typed as numeric serials, else the last code's number + 1.
    QString code;
};

struct CompanyChoice {
    qint64 id = 0;
    QString name;
};

// What the item tab (frmStockCard) may enable, from the medicine section's rights.
struct StockCardControls {
    bool save = false;
    bool clear = false;
    bool print = false;
    bool edit = false;
};

// The item master of the stock card's item tab: loading, proposing codes, and saving an item with
// its item recount in one transaction.
class StockItems {
public:
    enum class Field {
        Company,
        Code,
        Name,
        Retail,
        CompanyDiscount,
        TradePrice,
        ExtraDiscount,
        Cost,
        SalesTax,
        PackPrice,
        Pieces
    };

    explicit StockItems(Session& session);

    StockCardControls controls() const;
    // Companies whose name starts with `namePrefix` (taken literally), in code order.
    std::vector<CompanyChoice> companies(const QString& namePrefix);
    // The serial a new item of the company gets within it.
    qint64 companySerial(qint64 company);

    ItemProposal clear();
    // The item under the code, now the one a save changes; nullopt starts a new item under it.
    std::optional<LoadedItem> load(const QString& code);

    bool numericSerial();
    // The "Load Item Code as Numeric Serial" box (the Save right).
    Outcome<> setNumericSerial(bool on);

    // Saves the item (the Save right). A new item starts with zero stock and its serial within its
    // company; saving over a stored item that was not loaded asks first; an edit keeps the item's
    // serial within its company. Done with the item's SNO.
    Outcome<Field, qint64> save(const ItemEntry& entry, const Ask& ask);

private:
    bool packLocked(const QString& code);

    Session& session_;
    std::optional<QString> loaded_;
};

} // namespace medvale::pharmacy
