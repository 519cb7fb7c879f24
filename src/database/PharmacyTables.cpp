/*
 * Declares the pharmacy's tables as Table values, which PharmacyTables returns in one list. They
 * are masters (companies, suppliers, stock items and their batches), cards, customer tables and
 * work tables. Purchases, purchase returns, sales, sale returns and issues are each built as a
 * header table and a lines table by shared builders, so each pair has the same shape. The lines
 * refer to the header's number through a foreign key and are deleted with their header.
 */
#include "database/Tables.h"

namespace medvale::schema {

namespace {

// A company is keyed by its required ID, and Name is indexed. Migration 13 adds the same key on ID
// to older databases.
Table Company() {
    return {.name = "Company",
            .columns = {IntegerColumn("ID").required(), TextColumn("Name"), TextColumn("SHTName"),
                        TextColumn("Address"), TextColumn("Contact")},
            .primaryKey = {"ID"},
            .indexes = {{{"Name"}}}};
}

// Balance is required and defaults to 0. As with Company, SID is the key and Name is indexed.
Table Supplier() {
    return {.name = "Supplier",
            .columns = {IntegerColumn("SID").required(), TextColumn("Name"), TextColumn("Address"),
                        TextColumn("Contact"), MoneyColumn("Balance").required("0")},
            .primaryKey = {"SID"},
            .indexes = {{{"Name"}}}};
}

// SNO is the identity, but rows are matched by Code, which is required and unique; BatchExpiry's
// foreign key refers to that unique key. Pack defaults to 1 and every quantity, bonus and CMP
// column defaults to 0, so a new item starts with no stock.
Table Stock() {
    return {.name = "Stock",
            .columns = {IdentityColumn("SNO"),
                        TextColumn("Code").required(),
                        TextColumn("Name"),
                        TextColumn("Packing"),
                        IntegerColumn("Pack").required("1"),
                        MoneyColumn("Retail"),
                        MoneyColumn("CDisc"),
                        MoneyColumn("TP"),
                        MoneyColumn("Disc"),
                        MoneyColumn("Cost"),
                        MoneyColumn("Stax"),
                        MoneyColumn("PackPrice"),
                        IntegerColumn("CMP").required("0"),
                        IntegerColumn("CmpSNO"),
                        IntegerColumn("OpQty").required("0"),
                        IntegerColumn("OpUnits").required("0"),
                        IntegerColumn("Qty").required("0"),
                        IntegerColumn("Units").required("0"),
                        IntegerColumn("MinQty").required("0"),
                        IntegerColumn("Bonus").required("0"),
                        IntegerColumn("GID"),
                        TextColumn("Location"),
                        IntegerColumn("ISNA"),
                        IntegerColumn("IssID"),
                        IntegerColumn("OpBonus").required("0")},
            .uniqueKeys = {{"Code"}},
            .indexes = {{{"Name"}}, {{"CMP"}}}};
}

// Batches of an item go with the item.
Table BatchExpiry() {
    // Keyed by item code and batch, so an item holds each batch once. Through the foreign key's
    // flags, deleting a Stock row deletes its batches and a changed Code carries over to them. SNO
    // is neither required nor part of the key.
    return {.name = "BatchExpiry",
            .columns = {IntegerColumn("SNO"), TextColumn("Code").required(), TextColumn("Batch").required(),
                        DateColumn("ExpDate"), MoneyColumn("Retail"), MoneyColumn("TP"),
                        IntegerColumn("Qty").required("0"), IntegerColumn("Units").required("0"),
                        IntegerColumn("OpQty").required("0"), IntegerColumn("OpUnits").required("0")},
            .primaryKey = {"Code", "Batch"},
            .foreignKeys = {{.columns = {"Code"},
                             .table = "Stock",
                             .referencedColumns = {"Code"},
                             .deleteWithOwner = true,
                             .followKeyChange = true}},
            .indexes = {{{"ExpDate"}}}};
}

// The header of a purchase card or purchase return; `number` is its identity.
Table PurchaseHeader(const QString& name, const QString& number) {
    // Serves PurchM and PRetM, which name their number Crd and CRD. RNDT is unique, and Dat, SID
    // and UID are each indexed on their own.
    return {.name = name,
            .columns = {IdentityColumn(number), TextColumn("RNDT"), DateColumn("Dat"), IntegerColumn("SID"),
                        TextColumn("RefNO"), TextColumn("CompN"), IntegerColumn("UID")},
            .uniqueKeys = {{"RNDT"}},
            .indexes = {{{"Dat"}}, {{"SID"}}, {{"UID"}}}};
}

// Gives card lines and the PurchaseTemp work table one column list, so the two stay alike. The
// last column, named by `card`, is the required number of the line's card.
std::vector<Column> PurchaseLineColumns(const QString& card) {
    return {IntegerColumn("SNO").required(),
            TextColumn("RNDT"),
            TextColumn("Code"),
            TextColumn("Name"),
            TextColumn("Batch"),
            DateColumn("Expiry"),
            MoneyColumn("Retail"),
            MoneyColumn("Cdisc"),
            MoneyColumn("TP"),
            MoneyColumn("Disc"),
            MoneyColumn("Stax"),
            MoneyColumn("Cost"),
            IntegerColumn("Qty"),
            IntegerColumn("Bon"),
            MoneyColumn("Net"),
            IntegerColumn(card).required()};
}

Table PurchaseLines(const QString& name, const QString& header, const QString& card) {
    return {.name = name,
            .columns = PurchaseLineColumns(card),
            .primaryKey = {card, "SNO"},
            .foreignKeys =
                {{.columns = {card}, .table = header, .referencedColumns = {card}, .deleteWithOwner = true}},
            .indexes = {{{"Code"}}}};
}

// The header of a sale invoice or sale return.
Table SaleHeader(const QString& name) {
    // Used for InvM and InvR. InvNo is the identity that the lines refer to, RNDT is unique, and
    // Dat, PID, PRNo and UID are indexed. Migration 12 builds the printed invoice views over these
    // headers.
    return {.name = name,
            .columns = {IdentityColumn("InvNo"), TextColumn("RNDT"), DateColumn("Dat"), TextColumn("InvTime"),
                        IntegerColumn("PID"), TextColumn("PRNo"), TextColumn("RefNO"),
                        IntegerColumn("DiscType"), MoneyColumn("Disc"), MoneyColumn("DiscAmount"),
                        MoneyColumn("Net"), MoneyColumn("Rec"), MoneyColumn("Returned"), TextColumn("CompN"),
                        IntegerColumn("UID"), MoneyColumn("Total")},
            .uniqueKeys = {{"RNDT"}},
            .indexes = {{{"Dat"}}, {{"PID"}}, {{"PRNo"}}, {{"UID"}}}};
}

// Lines are keyed by InvNo and SNO and are deleted with their header. InvoiceR pairs with InvR the
// same way Invoice pairs with InvM.
Table SaleLines(const QString& name, const QString& header) {
    return {.name = name,
            .columns = {IntegerColumn("SNO").required(), TextColumn("RNDT"), TextColumn("Code"),
                        TextColumn("Name"), TextColumn("Batch"), MoneyColumn("STP"), IntegerColumn("Qty"),
                        IntegerColumn("Units"), MoneyColumn("Stax"), MoneyColumn("Disc"), MoneyColumn("NET"),
                        IntegerColumn("Pack"), IntegerColumn("InvNo").required(), MoneyColumn("Cost"),
                        MoneyColumn("TP"), MoneyColumn("Profit")},
            .primaryKey = {"InvNo", "SNO"},
            .foreignKeys = {{.columns = {"InvNo"},
                             .table = header,
                             .referencedColumns = {"InvNo"},
                             .deleteWithOwner = true}},
            .indexes = {{{"Code"}}}};
}

// Has no primary or unique key, so one refNo may appear on many rows. Only refNo is indexed.
Table Custacc() {
    return {.name = "Custacc",
            .columns = {TextColumn("refNo"), IntegerColumn("loc"), MoneyColumn("debit")},
            .indexes = {{{"refNo"}}}};
}

Table Customer() {
    return {.name = "Customer",
            .columns = {IntegerColumn("CID").required(), TextColumn("name"), TextColumn("Address")},
            .primaryKey = {"CID"}};
}

// Each work table is passed through WorkTable and declares no key, so its rows may repeat.
Table TempPurch() {
    return WorkTable(
        {.name = "TempPurch",
         .columns = {IntegerColumn("SNO"), TextColumn("Code"), TextColumn("name"), TextColumn("Batch"),
                     DateColumn("ExpDate"), MoneyColumn("Retail"), MoneyColumn("Cdisc"), MoneyColumn("TP"),
                     MoneyColumn("Disc"), MoneyColumn("Stax"), MoneyColumn("Cost"), IntegerColumn("Qty"),
                     IntegerColumn("Bon"), MoneyColumn("Net"), IntegerColumn("SID"), IntegerColumn("UID"),
                     TextColumn("CompN")}});
}

// Has the columns of Purchase and PReturn lines, with the card number named Crd and indexed.
Table PurchaseTemp() {
    return WorkTable({.name = "PurchaseTemp", .columns = PurchaseLineColumns("Crd"), .indexes = {{{"Crd"}}}});
}

Table TempPR() {
    return WorkTable(
        {.name = "TempPR",
         .columns = {IntegerColumn("SNO"),  TextColumn("Code"),    TextColumn("name"),   TextColumn("Batch"),
                     DateColumn("ExpDate"), MoneyColumn("Retail"), MoneyColumn("Cdisc"), MoneyColumn("TP"),
                     MoneyColumn("Disc"),   MoneyColumn("Stax"),   IntegerColumn("Qty"), IntegerColumn("Bon"),
                     MoneyColumn("Net"),    IntegerColumn("SID"),  IntegerColumn("CRD"), MoneyColumn("BLT"),
                     TextColumn("PRCH"),    TextColumn("TRP"),     DateColumn("dat"),    IntegerColumn("UID"),
                     TextColumn("CompN")}});
}

// One builder for TempInv and TempInvR, so sale and return work lines share a shape.
Table TempSaleLines(const QString& name) {
    return WorkTable(
        {.name = name,
         .columns = {IntegerColumn("SNO"), TextColumn("Code"), TextColumn("Name"), TextColumn("Batch"),
                     MoneyColumn("STP"), MoneyColumn("TP"), IntegerColumn("Qty"), IntegerColumn("Units"),
                     IntegerColumn("Pack"), MoneyColumn("Disc"), MoneyColumn("Stax"), MoneyColumn("Net"),
                     MoneyColumn("Cost"), MoneyColumn("Profit"), IntegerColumn("UID"), TextColumn("compN"),
                     IntegerColumn("PID")}});
}

Table General() {
    return WorkTable(
        {.name = "General",
         .columns = {IntegerColumn("SNO"), TextColumn("Typ"), TextColumn("Des"), TextColumn("F1"),
                     TextColumn("A1"), TextColumn("B1"), TextColumn("C1"), TextColumn("D1"), TextColumn("E1"),
                     TextColumn("G1"), TextColumn("compN")}});
}

// Stock issued to the clinic's sections and returned from them.
Table IssuePoints() {
    // IssueM, IssRM and Stock each hold an IssID column, but none of them declares a foreign key
    // to this table.
    return {.name = "IssuePoints",
            .columns = {IntegerColumn("IssID").required(), TextColumn("IssName")},
            .primaryKey = {"IssID"}};
}

// Unlike the purchase and sale headers, the number here is a required plain integer rather than an
// identity, and it is the primary key. Each caller passes its own number and date column names.
Table IssueHeader(const QString& name, const QString& number, const QString& date) {
    return {.name = name,
            .columns = {IntegerColumn(number).required(), DateColumn(date), IntegerColumn("IssID"),
                        IntegerColumn("UID")},
            .primaryKey = {number},
            .indexes = {{{date}}, {{"UID"}}}};
}

// Lines have no primary key, so identical lines may repeat. The number column is indexed, and
// deleting a header deletes its lines.
Table IssueLines(const QString& name, const QString& header, const QString& number) {
    return {.name = name,
            .columns = {IntegerColumn(number).required(), TextColumn("Code"), TextColumn("Name"),
                        TextColumn("Batch"), IntegerColumn("Qty")},
            .foreignKeys = {{.columns = {number},
                             .table = header,
                             .referencedColumns = {number},
                             .deleteWithOwner = true}},
            .indexes = {{{number}}, {{"Code"}}}};
}

} // namespace

// Each table that a foreign key names is listed before the tables that refer to it: Stock before
// BatchExpiry, and every header before its lines.
std::vector<Table> PharmacyTables() {
    return {Company(),
            Supplier(),
            Stock(),
            BatchExpiry(),
            PurchaseHeader("PurchM", "Crd"),
            PurchaseLines("Purchase", "PurchM", "Crd"),
            PurchaseHeader("PRetM", "CRD"),
            PurchaseLines("PReturn", "PRetM", "CRD"),
            SaleHeader("InvM"),
            SaleLines("Invoice", "InvM"),
            SaleHeader("InvR"),
            SaleLines("InvoiceR", "InvR"),
            Custacc(),
            Customer(),
            TempPurch(),
            PurchaseTemp(),
            TempPR(),
            TempSaleLines("TempInv"),
            TempSaleLines("TempInvR"),
            General(),
            IssuePoints(),
            IssueHeader("IssueM", "IssNo", "IssDate"),
            IssueLines("IssueDet", "IssueM", "IssNo"),
            IssueHeader("IssRM", "IRNo", "IRDate"),
            IssueLines("IssRetDet", "IssRM", "IRNo")};
}

} // namespace medvale::schema
