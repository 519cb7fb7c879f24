/*
 * Declares the accounting tables: patient charges and receipts, supplier ledgers, banks and their
 * statement lines, expense heads and entries, account titles and their items, cash, and work
 * tables wrapped by WorkTable. Each function builds one Table description from column helpers, a
 * primary key, foreign keys and indexes, and AccountsTables gathers them into one list.
 */
#include "database/Tables.h"

namespace medvale::schema {

namespace {

// Every charge and receipt of a visit, lab bill or pharmacy sale.
Table PAccount() {
    // SNO is declared as an identity column, and no primary key is listed. PRNo and RefNo are each
    // indexed together with LOC, so a lookup by either text alone can still use the leading column
    // of its index. The index on DID and Dat serves reads of one DID over a date range.
    return {.name = "PAccount",
            .columns = {IdentityColumn("SNO"),  IntegerColumn("LOC"),
                        TextColumn("PRNo"),     TextColumn("RefNo"),
                        IntegerColumn("ActNo"), TextColumn("Details"),
                        TextColumn("Code"),     DateColumn("Dat"),
                        IntegerColumn("DID"),   MoneyColumn("Amount"),
                        MoneyColumn("Disc"),    MoneyColumn("Amountin"),
                        MoneyColumn("AmtRec"),  IntegerColumn("Qty").required("1"),
                        TextColumn("CompN"),    IntegerColumn("UID"),
                        IntegerColumn("SnId"),  TextColumn("RNDT"),
                        TextColumn("TmpRNDT"),  IntegerColumn("LabNo"),
                        IntegerColumn("SNO2"),  IntegerColumn("Prints").required("0")},
            .indexes = {{{"PRNo", "LOC"}},
                        {{"Dat"}},
                        {{"Code"}},
                        {{"RNDT"}},
                        {{"LabNo"}},
                        {{"UID"}},
                        {{"DID", "Dat"}},
                        {{"RefNo", "LOC"}},
                        {{"SNO2"}}}};
}

Table SuppAcc() {
    // The key pairs SID with SNO, so SNO only has to be unique within one SID, and every SID must
    // match a Supplier row. Bal and Balance are two separate money columns.
    return {.name = "SuppAcc",
            .columns = {IntegerColumn("SNO").required(),
                        IntegerColumn("SID").required(),
                        TextColumn("RNDT"),
                        DateColumn("Dat"),
                        TextColumn("RefNo"),
                        IntegerColumn("Entry"),
                        IntegerColumn("LOC"),
                        TextColumn("Details"),
                        MoneyColumn("BillTot"),
                        MoneyColumn("Credit"),
                        MoneyColumn("debit"),
                        MoneyColumn("Ret"),
                        MoneyColumn("Rec"),
                        MoneyColumn("Paid"),
                        MoneyColumn("PrevB"),
                        MoneyColumn("Bal"),
                        MoneyColumn("Balance"),
                        TextColumn("CompN"),
                        IntegerColumn("UID"),
                        IntegerColumn("EntSNO")},
            .primaryKey = {"SID", "SNO"},
            .foreignKeys = {{.columns = {"SID"}, .table = "Supplier", .referencedColumns = {"SID"}}},
            .indexes = {{{"Dat"}}, {{"RNDT"}}, {{"Entry"}}}};
}

Table Bank() {
    // Unlike PAccount's SNO, BSNO is a plain required integer, so whoever inserts a bank supplies
    // its number.
    return {.name = "Bank",
            .columns = {IntegerColumn("BSNO").required(), TextColumn("name"), TextColumn("Accno"),
                        TextColumn("Contact"), MoneyColumn("Deposite"), MoneyColumn("Withdrawal"),
                        MoneyColumn("Bal")},
            .primaryKey = {"BSNO"}};
}

Table BStat() {
    // Lines are keyed by bank and nbr, so nbr only has to be unique within one bank. Each Bsno
    // must match a BSNO row in Bank.
    return {.name = "BStat",
            .columns = {IntegerColumn("Bsno").required(), IntegerColumn("nbr").required(), DateColumn("Dat"),
                        TextColumn("Detail"), MoneyColumn("Deposite"), MoneyColumn("Withdrawal"),
                        MoneyColumn("Bal"), TextColumn("USR")},
            .primaryKey = {"Bsno", "nbr"},
            .foreignKeys = {{.columns = {"Bsno"}, .table = "Bank", .referencedColumns = {"BSNO"}}},
            .indexes = {{{"Dat"}}}};
}

Table ExpHead() {
    // Exp refers to a head by EHd, but declares no foreign key to this table.
    return {.name = "ExpHead",
            .columns = {IntegerColumn("EHd").required(), TextColumn("HName")},
            .primaryKey = {"EHd"}};
}

Table Exp() {
    // Each entry keeps both the head number EHd and a HName text. The indexes serve reads by date,
    // by head and by user.
    return {.name = "Exp",
            .columns = {IntegerColumn("SNO").required(), DateColumn("Dat"), IntegerColumn("EHd"),
                        TextColumn("HName"), TextColumn("Details"), MoneyColumn("Amount"),
                        IntegerColumn("UID")},
            .primaryKey = {"SNO"},
            .indexes = {{{"Dat"}}, {{"EHd"}}, {{"UID"}}}};
}

Table SubAccounts() {
    // The index on ACCTID and LDef serves reading one title's items narrowed by LDef. No foreign
    // key ties ACCTID to Acctitles.
    return {.name = "SubAccounts",
            .columns = {IntegerColumn("SNO").required(), IntegerColumn("ACCTID").required(),
                        TextColumn("ExpName"), MoneyColumn("Amount"), IntegerColumn("LDef").required("0")},
            // Items are numbered within their account title.
            .primaryKey = {"ACCTID", "SNO"},
            .indexes = {{{"ACCTID", "LDef"}}}};
}

Table Acctitles() {
    // SubAccounts.ACCTID and AccTransactions.AccTID hold these numbers, but neither declares a
    // foreign key to this table.
    return {.name = "Acctitles",
            .columns = {IntegerColumn("AccTID").required(), TextColumn("account_title")},
            .primaryKey = {"AccTID"}};
}

Table Cash() {
    // There is no primary key, so rows equal in every column can coexist. A single row is told
    // apart only by the dialect's hidden rowId column.
    return {.name = "Cash",
            .columns = {TextColumn("Code"), DateColumn("Dat"), TextColumn("Details"), MoneyColumn("AmtIn"),
                        MoneyColumn("AmtOut"), TextColumn("USR")},
            .indexes = {{{"Dat"}}}};
}

// Only emptied by the database maintenance.
Table GenExpenses() {
    // It has neither a key nor an index.
    return {.name = "GenExpenses",
            .columns = {IntegerColumn("SNO"), DateColumn("Dat"), TextColumn("Details"), MoneyColumn("Amount"),
                        IntegerColumn("UID")}};
}

Table AccTransactions() {
    // There is no key, so the same AccTID and PerID pair may appear more than once. The composite
    // index serves lookups by AccTID alone or by both columns.
    return {.name = "AccTransactions",
            .columns = {IntegerColumn("AccTID"), IntegerColumn("PerID"), IntegerColumn("UID")},
            .indexes = {{{"AccTID", "PerID"}}, {{"UID"}}}};
}

// Summary report lines, filled and read per user.
Table GenSummary() {
    // The index leads with UID, so one user's lines, and within them one FlagID, are found apart
    // from other users' lines.
    return WorkTable(
        {.name = "GenSummary",
         .columns = {IntegerColumn("FlagID"), IntegerColumn("UID"), IntegerColumn("ID"), DateColumn("Dat"),
                     TextColumn("Details"), IntegerColumn("NBR"), MoneyColumn("Amount"), TextColumn("A1"),
                     MoneyColumn("A2"), MoneyColumn("B2"), MoneyColumn("C2"), MoneyColumn("D2")},
         .indexes = {{{"UID", "FlagID"}}}});
}

Table TempOPDExp() {
    // It carries every PAccount column name plus AccTitle, SecID, Net and OPRNDT. Here SNO is a
    // plain integer rather than an identity column.
    return WorkTable(
        {.name = "TempOPDExp", .columns = {IntegerColumn("SNO"),    DateColumn("Dat"),
                                           TextColumn("PRNO"),      IntegerColumn("ActNo"),
                                           TextColumn("AccTitle"),  TextColumn("Code"),
                                           IntegerColumn("SecID"),  MoneyColumn("Amount"),
                                           MoneyColumn("Disc"),     IntegerColumn("Qty").required("1"),
                                           MoneyColumn("Net"),      TextColumn("CompN"),
                                           TextColumn("OPRNDT"),    IntegerColumn("SnId"),
                                           IntegerColumn("Prints"), TextColumn("Details"),
                                           MoneyColumn("Amountin"), MoneyColumn("AmtRec"),
                                           IntegerColumn("DID"),    IntegerColumn("LabNo"),
                                           IntegerColumn("LOC"),    TextColumn("RefNO"),
                                           TextColumn("RNDT"),      IntegerColumn("SNO2"),
                                           TextColumn("TmpRNDT"),   IntegerColumn("UID")}});
}

Table TempAcc() {
    // Unlike TempOPDExp, TempSupp and GenSummary, it has no UID column, only CompN beside PRNO and
    // ActNO.
    return WorkTable({.name = "TempAcc",
                      .columns = {TextColumn("PRNO"), IntegerColumn("ActNO"), TextColumn("AccTitle"),
                                  TextColumn("Details"), IntegerColumn("SecID"), MoneyColumn("Price"),
                                  MoneyColumn("Disc"), MoneyColumn("Net"), TextColumn("CompN"),
                                  IntegerColumn("AccTID"), IntegerColumn("SnID"), IntegerColumn("SNO2")}});
}

Table TempSupp() {
    // It follows SuppAcc's ledger columns and adds the supplier's Name. No key is listed, so SID
    // and SNO pairs are not refused when repeated.
    return WorkTable(
        {.name = "TempSupp",
         .columns = {IntegerColumn("SID"), IntegerColumn("SNO"), TextColumn("Name"), DateColumn("Dat"),
                     TextColumn("Details"), IntegerColumn("LOC"), MoneyColumn("debit"), MoneyColumn("Credit"),
                     MoneyColumn("Bal"), MoneyColumn("PrevB"), IntegerColumn("UID"), TextColumn("compN")}});
}

} // namespace

std::vector<Table> AccountsTables() {
    // BStat is the only table here whose foreign key points into this list (at Bank, listed before
    // it). SuppAcc's foreign key points at Supplier, which is not in this list.
    return {PAccount(),    SuppAcc(),   Bank(),    BStat(),       ExpHead(),         Exp(),
            SubAccounts(), Acctitles(), Cash(),    GenExpenses(), AccTransactions(), GenSummary(),
            TempOPDExp(),  TempAcc(),   TempSupp()};
}

} // namespace medvale::schema
