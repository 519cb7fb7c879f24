#pragma once

#include "core/Money.h"
#include "core/Outcome.h"
#include "reception/ChargeVisit.h"
#include "reception/LabInvoiceWriter.h"
#include "reception/LabLine.h"

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// A test of the laboratory's catalogue as the search finds it.
struct LabTestChoice {
    qint64 serial = 0;
    QString code;
    QString name;
    Money price;
};

// The test fields as typed: "Code:", "Price:", "Disc:" and the specimen.
struct LabEntry {
    QString code;
    QString price;
    QString discount;
    QString specimen;
};

// What the "Lab Test" tab may use now.
struct LabControls {
    bool add = false;
    bool discount = false;
    bool remove = false;
    bool save = false;
    bool newInvoice = false;
};

// The "Lab Test" tab of the reception: tests of the laboratory's catalogue booked for a saved visit on
// a lab invoice. The booked lines live in the work table TempLabAcc, kept apart by workstation and
// user in every statement, until "Save" writes in one transaction the lab charges (account rows of
// group 3 under the invoice number) and the invoice for the laboratory (LabInvoiceWriter).
//
// The number a new invoice shows is a proposal: its first save draws the real one, so two desks that
// were shown the same number save two invoices. An invoice is saved only under its own visit, and a
// save refuses to overwrite an invoice another desk changed since this desk read it.
class LabInvoice {
public:
    static constexpr int Group = 3;
    static constexpr int Head = 120;
    static const QStringList Specimens;

    // The fields a refusal puts the focus on.
    enum class Field { Code, Discount };

    explicit LabInvoice(Session& session);

    // Enter in "Code:": the tests whose code is the text or whose name starts with it (both taken
    // literally), by name.
    std::vector<LabTestChoice> find(const QString& text);
    // A test with a catalogue price keeps it; one without takes a typed price.
    static bool PriceLocked(const LabTestChoice& test) { return test.price > Money(); }

    // Shows a visit: its latest invoice with its lines, or a new invoice when it has none.
    void load(const ChargeVisit& visit);
    // The same visit in a new state (saved, read-only), its lines kept.
    void setVisit(const ChargeVisit& visit) { visit_ = visit; }
    // Refresh: the lines of the invoice shown are read again from its account rows.
    void reload();
    // A double-click in the invoice list: that invoice of the visit with its lines.
    Outcome<> open(qint64 invoiceNo);
    // The new-invoice button: an empty invoice under a proposed number.
    void newInvoice();

    const QString& mrNumber() const { return visit_.mrNumber; }
    // The invoice number shown, and whether it names a saved invoice of the visit.
    qint64 number() const { return number_; }
    bool exists() const { return exists_; }
    // Saved since the last change: printing needs it.
    bool isSaved() const { return saved_; }
    // The visit's saved invoices, by number.
    std::vector<qint64> invoices();
    std::vector<LabLine> lines();
    Money total();
    LabControls controls();
    // Only the discount of a line of the current session takes typing, with the discount right.
    bool editable(const LabLine& line) const;

    // The add button: a line of the test with its price, discount and specimen. A code the catalogue
    // lacks or a discount above the price is refused; a test already booked asks first, No adds nothing.
    Outcome<Field> add(const LabEntry& entry, const Ask& ask);
    // A discount typed into a line; one above the price is refused and the line keeps its discount.
    Outcome<> setDiscount(const LabLine& line, Money discount);
    // The delete button: lines of an earlier accounts session and tests whose result was entered stay.
    Outcome<> remove(const LabLine& line, const Ask& ask);
    // "Save": one transaction writing the lab charges and the invoice for the laboratory. An invoice
    // emptied of its tests is removed, unless a result of it was entered.
    Outcome<> save();

private:
    // What a save found and did, for the desk to follow once the transaction is over.
    enum class Saved { Written, Removed, ChangedElsewhere, ResultEntered };

    QVariantList scope() const;
    qint64 proposedNumber();
    // This desk's lines become those of the visit's invoice; the tokens of its account rows.
    std::set<QString> readLines(qint64 invoiceNo);
    std::map<QString, qint64> accountSerials(qint64 invoiceNo);
    bool resultEntered(const QString& token);
    QString visitToken();
    void writeAccount(qint64 invoiceNo, const std::vector<LabLine>& current, const std::set<QString>& removed,
                      const QVariant& consultant);
    void removeInvoice(qint64 invoiceNo);
    Saved checkSaved(qint64 invoiceNo, const std::map<QString, qint64>& stored,
                     const std::set<QString>& removed, bool emptied);

    Session& session_;
    LabInvoiceWriter writer_;
    ChargeVisit visit_;
    qint64 number_ = 0;
    bool exists_ = false;
    bool saved_ = false;
    // The line tokens of the invoice's account rows when this desk read them.
    std::set<QString> read_;
};

} // namespace medvale::reception
