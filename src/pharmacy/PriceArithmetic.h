#pragma once

#include <QString>
#include <optional>

namespace medvale::pharmacy {

// The item tab's price arithmetic on the texts of its fields, exact to thousandths (halves away
// from zero), results formatted "0.000". A text that is not a number counts as 0, as a blank field
// does; a result that would divide by zero is nullopt, and the field keeps what it shows.
namespace prices {

// Trade Price = Retail x (1 - Comp. Disc / 100).
QString TradePrice(const QString& retail, const QString& companyDiscount);
// Retail = Trade Price x 100 / (100 - Comp. Disc); nullopt at a discount of 100.
std::optional<QString> RetailFromTradePrice(const QString& tradePrice, const QString& companyDiscount);
// Cost Price = Trade Price x (1 - Extra Disc / 100).
QString CostPrice(const QString& tradePrice, const QString& extraDiscount);
// Extra Disc = 100 - Cost Price x 100 / Trade Price, as a plain number ("10", "12.5"); nullopt at a
// trade price of 0.
std::optional<QString> ExtraDiscount(const QString& costPrice, const QString& tradePrice);
// A price as the item tab shows it: "0.000".
QString Formatted(const QString& price);
// Whether a price text is blank or a number the tab accepts (at most a billion).
bool IsPrice(const QString& text);

} // namespace prices

} // namespace medvale::pharmacy
