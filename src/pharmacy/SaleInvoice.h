#pragma once

#include "core/Money.h"
#include "core/Outcome.h"
#include "core/Rights.h"
#include "documents/DocumentLines.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::pharmacy {

// Medicines sold to a patient (an invoice) or taken back from one (a return).
enum class SaleKind { Invoice, Return };

// How the invoice discount is given: "Amount" or "%age".
enum class DiscountKind { Amount, Percentage };

// The buttons and boxes the screen may enable.
struct SaleInvoiceControls {
    bool save = false;
    bool print = false;
    bool edit = false;
    bool restore = true;
    // The discount options and box.
    bool discount = false;
};

// A visit of a patient, as the patient search lists it.
struct PatientVisit {
    qint64 pid = 0;
    QString name;
    QString gender;
    QString age;
    QString opd;
    QString doctor;
    QString prNo;
    QString address;
};

// The patient of the document and the visit its account row belongs to.
struct SalePatient {
    qint64 pid = 0;
    QString name;
    QString address;
    QString prNo;
};

// An item as the item search panel lists it.
struct SaleItem {
    QString code;
    QString name;
    Money retail;
    Money cost;
    Money salesTax;
    // Pieces in stock, and pieces per pack.
    qint64 pieces = 0;
    qint64 pack = 1;
    QString location;
};

// A batch of an item that holds stock, for the lower status bar and the batch list.
struct BatchOnHand {
    QString batch;
    qint64 packs = 0;
    qint64 units = 0;
    QDate expiry;
};

// What the upper status bar shows of an item.
struct ItemFigures {
    Money cost;
    Money tradePrice;
    Money extraDiscount;
    qint64 packs = 0;
    qint64 units = 0;
    qint64 pack = 1;
    // (TP - Cost) x 100 / TP, "0.0"; empty when the item has no trade price.
    QString margin;
};

// The invoice's money: the whole-rupee total of the lines, the discount in money and the net payable.
struct SaleTotals {
    Money total;
    Money discountAmount;
    Money net;
};

// What a roll-paper slip prints: its line query with the bound values, its labels by name, and how
// the print service prints it.
struct SaleSlip {
    QString layout;
    QString sql;
    QVariantList values;
    QMap<QString, QString> labels;
    int copies = 1;
    bool printDirectly = false;
};

// frmInv ("Invoice Section") and frmInvR ("Invoice Return"): medicines sold to a registered patient
// or taken back, typed through the document line engine and autosaved per user and workstation.
// "&Save" writes the whole document in one transaction: header, lines, the recount of every item and
// batch it touches now or touched before, and the patient's account row (LOC 11 sale, LOC 12 return).
// A failure rolls all of it back and keeps the autosave rows.
//
// A sale never sells more than a batch holds: inside the save the batch rows are locked in (Code,
// Batch) order and counted again, so two desks selling the last packs of a batch cannot both succeed.
// A re-saved invoice counts its own stored lines as available.
class SaleInvoice {
public:
    enum class Field { Patient, MRNo, InvNo, Discount, Received, Lines };

    SaleInvoice(Session& session, SaleKind kind);

    SaleKind kind() const { return kind_; }
    documents::DocumentLines& lines() { return lines_; }
    const documents::DocumentLines& lines() const { return lines_; }
    // The number shown: the next free number for a new document, its own once loaded or saved.
    qint64 number() const { return number_; }
    const QString& token() const { return token_; }
    const QDate& date() const { return date_; }
    bool loaded() const { return loaded_; }
    // The status: "Saved" for a new, cleared or saved document, "Not Saved" once lines change.
    bool saved() const { return saved_; }
    const std::optional<SalePatient>& patient() const { return patient_; }
    const QString& remarks() const { return remarks_; }
    DiscountKind discountKind() const { return discountKind_; }
    Money discount() const { return discount_; }
    Money received() const { return received_; }
    // The change to give ("Returned:"); negative when too little was received.
    Money change() const { return change_; }
    // The sale a return was started from by LoadInvForRet; 0 otherwise.
    qint64 saleNumber() const { return saleNumber_; }
    SaleInvoiceControls controls() const;
    SaleTotals totals() const;

    // Opening and "&Clear": a new empty document. A return keeps its discount option.
    void clear();

    // Enter in "Patient": the visits of the patient with that code or whose name starts with the text
    // (taken literally), in visit order.
    std::vector<PatientVisit> findPatients(const QString& text);
    // The patient taken with the number of the latest visit. Refused for an unknown code.
    Outcome<Field> choosePatient(qint64 pid);
    // Enter in "MRNo:": the patient of that visit, with that visit's number.
    Outcome<Field> chooseVisit(const QString& prNo);
    void setRemarks(const QString& remarks) { remarks_ = remarks.trimmed(); }

    // Enter in Code and the item search panel: items whose code is the text or whose name starts with
    // it (taken literally), in name order. A sale recounts the item of that code first.
    std::vector<SaleItem> findItems(const QString& text);
    // The line an item starts: code, name, sales tax, cost, trade price, pieces per pack and the
    // proposed batch with its retail price (a sale: the batch holding the most pieces; a return: the
    // first batch that holds stock). None for an unknown code.
    std::optional<documents::Line> startLine(const QString& code);
    // Enter in Batch: the batch's retail price. A return refuses a batch the item does not have; a
    // sale refuses a batch another line already has.
    Outcome<int, Money> chooseBatch(const documents::Line& typed);
    // The item's batches that hold stock, in entry order (at most `limit`).
    std::vector<BatchOnHand> batchesOnHand(const QString& code, int limit = 7);
    // A return's blank batch: all the item's batches, newest first.
    std::vector<QString> batchesOf(const QString& code);
    std::optional<ItemFigures> itemFigures(const QString& code);
    // Pieces in stock of the item, or of one of its batches, counting a loaded invoice's own lines as
    // available.
    qint64 availablePieces(const QString& code, const QString& batch = {});
    // Enter in Qty and in Units of a sale: the pieces typed must be in stock. Done on a return, whose
    // quantities are not limited.
    documents::LineOutcome checkQuantity(const documents::Line& typed, bool inUnits);
    // Each key in Units: loose pieces must stay below a pack.
    documents::LineOutcome checkUnits(const documents::Line& typed) const;

    // Commits the typed line (Enter in Disc). A sale refuses an unknown item and more pieces than the
    // batch holds; a return refuses a batch the item does not have.
    documents::LineOutcome commit(documents::Line typed, const Ask& ask);
    // Delete on the grid: removes the line after asking.
    Outcome<> removeLine(int serial, const Ask& ask);

    // The discount option and box (the rA right on a sale). Refused when it is not a figure, above the
    // total, or above 100 %.
    Outcome<Field> setDiscount(DiscountKind kind, const QString& typed);
    // "Received:": the change follows while both the received amount and the net are above 0.
    Outcome<Field> setReceived(const QString& typed);

    // "Edit" and Enter in "Inv. No:": loads a saved document (the Edit right).
    Outcome<Field> load(qint64 number);
    // A new return of the lines of saved sale `invoice`, for the sale's patient and visit and with its
    // discount; nothing of the sale is changed.
    Outcome<Field> LoadInvForRet(qint64 invoice);
    // "&Save": asks, then writes the document in one transaction. Done with its number.
    Outcome<Field, qint64> save(const Ask& ask);
    // "&Restore Unsaved": a new document with this user's autosave rows on this workstation.
    Outcome<> restoreUnsaved();

    // "&Print": the saved document's roll-paper slip. Only reads.
    Outcome<NoField, SaleSlip> slip();
    // The profit of today's sales less today's returns.
    Money dayProfit();

private:
    using BatchKey = std::pair<QString, QString>;

    const QString& headerTable() const;
    const QString& lineTable() const;
    bool has(Flag flag) const;
    Flag saveRight() const;
    int loc() const;
    std::optional<SalePatient> patientOf(qint64 pid);
    void setHeaderOfLines();
    void refreshChange();
    std::vector<documents::Line> storedLines(const QString& table, qint64 number);
    qint64 ownPieces(const QString& code, const QString* batch);
    std::optional<Outcome<Field, qint64>> refuseInsideSave();
    std::optional<Outcome<Field, qint64>> refuseOversell();
    qint64 writeHeader(qint64 number, const QString& token);
    std::set<BatchKey> storedBatches(qint64 number);
    void writeLines(qint64 number, const QString& token);
    void writeAccount(qint64 number, const QString& token);

    Session& session_;
    SaleKind kind_;
    documents::DocumentLines lines_;
    qint64 number_ = 0;
    QString token_;
    QDate date_;
    std::optional<SalePatient> patient_;
    QString remarks_;
    DiscountKind discountKind_ = DiscountKind::Amount;
    Money discount_;
    Money received_;
    Money change_;
    qint64 saleNumber_ = 0;
    bool loaded_ = false;
    bool saved_ = true;
    // Written by "&Save" since the last clear or load: "&Save" is disabled.
    bool written_ = false;
};

} // namespace medvale::pharmacy
