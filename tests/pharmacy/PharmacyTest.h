#pragma once

#include "support/ScriptedAsk.h"
#include "support/SignedInTest.h"

namespace medvale::test {

// A database test of the pharmacy services, with a user holding every right, and helpers that write
// items, batches and movement lines as the documents do.
class PharmacyTest : public SignedInTest {
protected:
    void addItem(const QString& code, int pack, int opQty = 0, int opUnits = 0, int company = 0) {
        session().Execute(
            "INSERT INTO Stock (Code, Name, Pack, OpQty, OpUnits, CMP) VALUES (?, ?, ?, ?, ?, ?)",
            {code, "Item " + code, pack, opQty, opUnits, company});
    }
    void addBatch(const QString& code, const QString& batch, int opQty = 0, int opUnits = 0) {
        session().Execute(
            "INSERT INTO BatchExpiry (Code, Batch, ExpDate, OpQty, OpUnits) VALUES (?, ?, ?, ?, ?)",
            {code, batch, QDate(2028, 6, 30), opQty, opUnits});
    }
    // A purchase card (or purchase return card) of one line from supplier `sid`.
    void addPurchase(const QString& code, const QString& batch, int qty, int bonus, bool isReturn = false,
                     int sid = 0) {
        const int card = ++cards_;
        session().Execute(QString("INSERT INTO %1 (%2, RNDT, Dat, SID) VALUES (?, ?, ?, ?)")
                              .arg(isReturn ? "PRetM" : "PurchM", isReturn ? "CRD" : "Crd"),
                          {card, QString("P%1").arg(card), QDate(2026, 12, 1), sid});
        session().Execute(QString("INSERT INTO %1 (%2, SNO, Code, Batch, Qty, Bon) VALUES (?, 1, ?, ?, ?, ?)")
                              .arg(isReturn ? "PReturn" : "Purchase", isReturn ? "CRD" : "Crd"),
                          {card, code, batch, qty, bonus});
    }
    // A sale invoice (or sale return) of one line in packs and loose pieces.
    void addSale(const QString& code, const QString& batch, int qty, int units, bool isReturn = false) {
        const int invoice = ++invoices_;
        session().Execute(
            QString("INSERT INTO %1 (InvNo, RNDT, Dat) VALUES (?, ?, ?)").arg(isReturn ? "InvR" : "InvM"),
            {invoice, QString("S%1").arg(invoice), QDate(2026, 12, 2)});
        session().Execute(
            QString("INSERT INTO %1 (InvNo, SNO, Code, Batch, Qty, Units) VALUES (?, 1, ?, ?, ?, ?)")
                .arg(isReturn ? "InvoiceR" : "Invoice"),
            {invoice, code, batch, qty, units});
    }

private:
    int cards_ = 0;
    int invoices_ = 0;
};

} // namespace medvale::test
