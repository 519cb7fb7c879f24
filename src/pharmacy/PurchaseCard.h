#pragma once

#include "accounts/SupplierAccounts.h"
#include "accounts/SupplierLedgerEntry.h"
#include "core/Money.h"
#include "core/Outcome.h"
#include "core/Rights.h"
#include "documents/DocumentLines.h"

#include <QDate>
#include <QString>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::pharmacy {

// Stock bought from a supplier (an invoice) or sent back to it (a return).
enum class PurchaseKind { Invoice, Return };

// The buttons the screen may enable.
struct PurchaseCardControls {
    bool save = false;
    bool print = false;
    bool editCard = false;
    // "R" and "A": the supplier's ledger.
    bool ledger = false;
    // "&Restore Unsaved".
    bool restore = false;
};

// What Enter in Batch proposes for the rest of the line.
struct BatchProposal {
    // "MMM-yyyy": the stored batch's expiry, or three years ahead for a new batch.
    QString expiry;
    // "0.00": the stored batch's retail price; none for a new batch.
    std::optional<QString> retail;
};

// An item as the item search panel lists it.
struct PurchaseItem {
    QString code;
    QString name;
    Money retail;
    Money companyDiscount;
    Money tradePrice;
    Money cost;
    Money salesTax;
    // Packs in stock.
    qint64 packs = 0;
};

// What rptPurch shows: its query with the bound values, and its header labels.
struct PurchaseCardReport {
    QString sql;
    QVariantList values;
    QString supplier;
    QString card;
    QString date;
    QString refNo;
    // "0.00": the sum of the lines' net amounts.
    QString total;
};

// frmPurch ("Purchase Section") and frmPurchRet ("Purchase Return"): a card of lines bought from or
// returned to a supplier. The lines are typed through the document line engine and autosaved per
// user and workstation. "&Save" writes the whole card in one transaction: header, lines, (invoices)
// batches, item prices and cost, the recount of every item and batch the card touches now or touched
// before, the supplier's ledger row and its balance. A failure rolls all of it back and keeps the
// autosave rows.
//
// A new card's number is drawn by the save itself, so two workstations saving new cards at once never
// touch each other's lines; only a loaded card's own lines are replaced.
class PurchaseCard {
public:
    // The header field a refusal names; a line refusal names its column instead.
    enum class Field { Supplier, CardNo, Lines };

    PurchaseCard(Session& session, PurchaseKind kind);

    PurchaseKind kind() const { return kind_; }
    documents::DocumentLines& lines() { return lines_; }
    const documents::DocumentLines& lines() const { return lines_; }
    // The number shown: the next free number for a new card, the card's own once loaded or saved.
    qint64 cardNumber() const { return card_; }
    const QString& token() const { return token_; }
    const QDate& date() const { return date_; }
    bool loaded() const { return loaded_; }
    bool saved() const { return saved_; }
    const std::optional<accounts::SupplierRecord>& supplier() const { return supplier_; }
    const QString& refNo() const { return refNo_; }
    // "On Cash" (else "On Credit" on an invoice, "On Debit" on a return).
    bool onCash() const { return onCash_; }
    PurchaseCardControls controls() const;
    Money total() const;

    // Opening and "&Clear": a new empty card.
    void clear();

    // Enter in "Supplier:": suppliers whose name starts with the text (taken literally) or whose code
    // it is.
    std::vector<accounts::SupplierRecord> findSuppliers(const QString& text);
    // The supplier taken; its balance recomputed. Refused for an unknown code.
    Outcome<Field, Money> chooseSupplier(qint64 sid);
    void setRefNo(const QString& refNo) { refNo_ = refNo.trimmed(); }
    // The payment option, remembered as the default of both screens.
    void setOnCash(bool onCash);

    // Enter in Code and the item search panel: items whose code is the text or whose name starts with
    // it (taken literally), in name order. An invoice recounts the item of that code first.
    std::vector<PurchaseItem> findItems(const QString& text);
    // The line an item starts: its code, name and prices. An invoice leaves the batch blank and
    // proposes an expiry three years ahead; a return proposes the item's oldest batch that still holds
    // packs, with its expiry. None for an unknown code.
    std::optional<documents::Line> startLine(const QString& code);
    // Enter in Batch: the expiry and retail price of the item's batch as stored, or a new batch's
    // expiry.
    BatchProposal proposeBatch(const QString& code, const QString& batch);
    // A return's check of Enter in Qty and of every commit: the batch must still hold the packs typed
    // (Qty + Bonus). Always done on an invoice, and while the line is not complete enough to check.
    documents::LineOutcome checkReturnPacks(const documents::Line& typed);

    // Commits the typed line. A return checks first that the batch still holds the packs; an item
    // that is not in the stock card is refused.
    documents::LineOutcome commit(documents::Line typed, const Ask& ask);

    // "Edit Card" and Enter in "Card No:": loads a saved card (the RF right).
    Outcome<Field> load(qint64 card);
    // "&Save": asks, then writes the card in one transaction. Done with the card's number.
    Outcome<Field, qint64> save(const Ask& ask);

    // "&Restore Unsaved": a new card with the lines of this user's autosave rows on this
    // workstation and the supplier they were typed for.
    Outcome<> restoreUnsaved();

    // "&Pint": the saved card's lines.
    Outcome<NoField, PurchaseCardReport> report() const;
    // "R": the chosen supplier's ledger (the RL right).
    Outcome<NoField, accounts::SupplierLedgerReport> ledgerReport();

private:
    using BatchKey = std::pair<QString, QString>;

    const QString& headerTable() const;
    const QString& lineTable() const;
    const QString& cardColumn() const;
    int ledgerLoc() const;
    bool has(Flag flag) const;
    // The supplier and its recomputed balance; false for an unknown code.
    bool takeSupplier(qint64 sid);
    void setHeaderOfLines();
    // The packs of a batch a return may still send back: its stock, plus what this loaded card already
    // returned from it.
    qint64 returnablePacks(const QString& code, const QString& batch);
    std::optional<Outcome<Field, qint64>> refuseInsideSave();
    qint64 writeHeader(qint64 card, const QString& token);
    std::set<BatchKey> storedBatches(qint64 card);
    void writeLines(qint64 card, const QString& token);
    void writeBatchAndPrices(const documents::Line& line);
    void writeCopy(qint64 card, const QString& token);
    void writeLedger(qint64 card, const QString& token, std::set<qint64>& suppliers);

    Session& session_;
    PurchaseKind kind_;
    accounts::SupplierAccounts suppliers_;
    documents::DocumentLines lines_;
    qint64 card_ = 0;
    QString token_;
    QDate date_;
    std::optional<accounts::SupplierRecord> supplier_;
    QString refNo_;
    bool onCash_ = true;
    bool loaded_ = false;
    bool saved_ = false;
};

} // namespace medvale::pharmacy
