#pragma once

#include "core/Money.h"
#include "core/Outcome.h"
#include "reception/ChargeVisit.h"

#include <QDate>
#include <QString>
#include <set>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// A general charge of the catalogue chosen at the desk.
struct GeneralItem {
    qint64 sno = 0;
    QString name;
    Money amount;
};

// The line fields as typed: "Code", "Charges Details", "Rate", "Disc", "Qty".
struct GeneralEntry {
    QString code;
    QString details;
    QString rate;
    QString discount;
    QString quantity;
};

// One general charge line of the visit on this desk.
struct GeneralLine {
    qint64 sno = 0;
    QDate date;
    qint64 code = 0;
    QString title;
    Money rate;
    Money discount;
    qint64 quantity = 1;
    Money net;
    qint64 session = 0;
    QString token;
    int prints = 0;
};

// What the "OPD General Exp." tab may use now.
struct GeneralControls {
    bool add = false;
    bool save = false;
    bool update = false;
    bool remove = false;
    bool rate = false;
    bool discount = false;
};

// The "OPD General Exp." tab of the reception: general items of the catalogue charged to a saved
// visit with a quantity, as account rows of group 17. The lines live in the work table TempOPDExp,
// kept apart by workstation and user in every statement, until "Save" writes them to PAccount in one
// transaction. A save removes only the account rows this desk read and whose lines were deleted here.
class GeneralCharges {
public:
    static constexpr int Group = 17;
    static constexpr int Head = 119;

    // The fields a refusal puts the focus on.
    enum class Field { Code, Discount };

    explicit GeneralCharges(Session& session);

    // Enter in "Code": the items whose number is the text or whose name starts with it, by name.
    std::vector<GeneralItem> find(const QString& text);
    // "Net Amount": (Rate - Disc) x Qty; blank fields count as 0, a blank or 0 quantity as 1.
    static Money NetAmount(const GeneralEntry& entry);
    // A blank or 0 quantity is 1.
    static qint64 QuantityOf(const QString& text);

    // Shows a visit: its lines are read again from its account rows; the lines count as saved.
    void load(const ChargeVisit& visit);
    // The same visit in a new state (saved, read-only), its lines kept.
    void setVisit(const ChargeVisit& visit) { visit_ = visit; }
    // Clear: this desk's lines go.
    void clear();

    const QString& mrNumber() const { return visit_.mrNumber; }
    std::vector<GeneralLine> lines();
    Money total();
    GeneralControls controls();
    // Saved since the last change: only then may the receipt print.
    bool isSaved() const { return saved_; }
    bool updating() const { return !updating_.isEmpty(); }

    // The add button: a new line, or in update mode the line being updated. A code no general item
    // has, or a discount above the rate, is refused; the same item added today asks first, and No
    // changes nothing.
    Outcome<Field> add(const GeneralEntry& entry, const Ask& ask);
    // The update button: the line's fields to edit; the next add changes this line.
    Outcome<NoField, GeneralEntry> update(const GeneralLine& line);
    // The clear-line button: the next add makes a new line.
    void newLine() { updating_.clear(); }
    // The delete button; the remaining lines are numbered 1, 2, ... again.
    Outcome<> remove(const GeneralLine& line, const Ask& ask);
    // "Save", while there are changes: one transaction writing the lines to the visit's account.
    Outcome<> save();

private:
    QVariantList scope() const;
    QString newToken();
    std::set<QString> readLines();
    std::optional<Outcome<>> sessionRefusal(const GeneralLine& line, const QString& action) const;

    Session& session_;
    ChargeVisit visit_;
    bool saved_ = true;
    // The token of the line being updated; empty for a new line.
    QString updating_;
    // The tokens of the account rows this desk read; a save removes those whose line was deleted.
    std::set<QString> read_;
};

} // namespace medvale::reception
