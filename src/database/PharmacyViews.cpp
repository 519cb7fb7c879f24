#include "database/Views.h"

namespace medvale::schema {

namespace {

// Each batch with its item's pieces per pack and its stock in pieces (TUnits).
QString QBatchExpiry(const SqlDialect&) {
    return "SELECT BatchExpiry.SNO, BatchExpiry.Code, BatchExpiry.Batch, BatchExpiry.ExpDate, "
           "BatchExpiry.Retail,"
           " BatchExpiry.TP, BatchExpiry.Qty, BatchExpiry.Units, Stock.Pack,"
           " BatchExpiry.Qty * Stock.Pack + BatchExpiry.Units AS TUnits"
           " FROM BatchExpiry INNER JOIN Stock ON BatchExpiry.Code = Stock.Code";
}

// An item's whole packs in stock, as the recount left them.
QString QryNetQty(const SqlDialect&) {
    return "SELECT Code, Qty AS NetQty FROM Stock";
}

// Sale lines and sale-return lines (quantities, amounts and profit negated), for the day's profit.
QString SaleAndReturn(const SqlDialect&) {
    return "SELECT InvM.InvNo, InvM.Dat, Invoice.SNO, Invoice.Code, Invoice.Name, Invoice.Batch, Invoice.Qty,"
           " Invoice.Units, Invoice.NET, Invoice.Profit, 'S' AS SType"
           " FROM Invoice INNER JOIN InvM ON Invoice.InvNo = InvM.InvNo"
           " UNION ALL"
           " SELECT InvR.InvNo, InvR.Dat, InvoiceR.SNO, InvoiceR.Code, InvoiceR.Name, InvoiceR.Batch,"
           " -InvoiceR.Qty, -InvoiceR.Units, -InvoiceR.NET, -InvoiceR.Profit, 'R' AS SType"
           " FROM InvoiceR INNER JOIN InvR ON InvoiceR.InvNo = InvR.InvNo";
}

// Purchase lines (categ 1) and purchase-return lines (categ 2, quantities and amounts negated) with
// the item's company (0 for an item without one) and the supplier.
QString StockPurchase(const SqlDialect&) {
    return "SELECT PurchM.Dat, Purchase.Crd, Purchase.SNO, Purchase.Code, Purchase.Name, Purchase.Batch,"
           " Purchase.Qty, Purchase.Bon, Purchase.Disc, Purchase.Net, COALESCE(Stock.CMP, 0) AS CMP,"
           " PurchM.SID, 1 AS Categ"
           " FROM Purchase INNER JOIN PurchM ON Purchase.Crd = PurchM.Crd"
           " LEFT OUTER JOIN Stock ON Purchase.Code = Stock.Code"
           " UNION ALL"
           " SELECT PRetM.Dat, PReturn.CRD, PReturn.SNO, PReturn.Code, PReturn.Name, PReturn.Batch,"
           " -PReturn.Qty, -PReturn.Bon, PReturn.Disc, -PReturn.Net, COALESCE(Stock.CMP, 0),"
           " PRetM.SID, 2"
           " FROM PReturn INNER JOIN PRetM ON PReturn.CRD = PRetM.CRD"
           " LEFT OUTER JOIN Stock ON PReturn.Code = Stock.Code";
}

// One row per sale invoice ("S") or sale return ("R", amounts negated) with its patient and its date
// and time (TM).
QString QStokcSaleSummary(const SqlDialect& dialect) {
    return QString(
               "SELECT 'S' AS SType, InvM.InvNo, InvM.PID, Patients.PName, InvM.Dat, InvM.InvTime, %1 AS TM,"
               " InvM.Total AS GTotal, InvM.DiscAmount AS DiscAmt, InvM.Net AS NetTotal"
               " FROM InvM LEFT OUTER JOIN Patients ON InvM.PID = Patients.PID"
               " UNION ALL"
               " SELECT 'R', InvR.InvNo, InvR.PID, Patients.PName, InvR.Dat, InvR.InvTime, %2,"
               " -InvR.Total, -InvR.DiscAmount, -InvR.Net"
               " FROM InvR LEFT OUTER JOIN Patients ON InvR.PID = Patients.PID")
        .arg(dialect.dateTime("InvM.Dat", "InvM.InvTime"), dialect.dateTime("InvR.Dat", "InvR.InvTime"));
}

// The header of a sale invoice or sale return as printed: its patient's name and address and the
// name of the user who saved it.
QString InvoiceLog(const QString& header) {
    return QString("SELECT %1.InvNo AS Invno, %1.Dat, %1.InvTime, %1.PID, Patients.PName, %1.PRNo,"
                   " Patients.Address, %1.DiscType, %1.Disc, %1.DiscAmount, %1.Net, %1.Rec, %1.Returned,"
                   " %1.CompN, Users.Name AS UserName"
                   " FROM %1 LEFT OUTER JOIN Patients ON %1.PID = Patients.PID"
                   " LEFT OUTER JOIN Users ON %1.UID = Users.UID")
        .arg(header);
}

} // namespace

std::vector<View> PharmacyViews() {
    const auto saleLog = [](const SqlDialect&) {
        return InvoiceLog("InvM");
    };
    const auto returnLog = [](const SqlDialect&) {
        return InvoiceLog("InvR");
    };
    return {{"QBatchExpiry", QBatchExpiry},
            {"QryNetQty", QryNetQty},
            {"SaleAndReturn", SaleAndReturn},
            {"StockPurchase", StockPurchase},
            {"QStokcSaleSummary", QStokcSaleSummary},
            {"Invlog", saleLog},
            {"InvRlog", returnLog},
            {"InvLogR", returnLog}};
}

} // namespace medvale::schema
