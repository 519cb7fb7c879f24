#pragma once

#include "core/Money.h"
#include "core/Outcome.h"
#include "reception/ChargeVisit.h"

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// An X-ray (type 1) or special diagnostic (type 2) job of the catalogue.
struct DiagnosticItem {
    int type = 0;
    QString title;
    qint64 sno = 0;
    QString name;
    Money amount;
};

// One special diagnostics line of the visit on this desk.
struct DiagnosticLine {
    qint64 sno = 0;
    // The account row the line was read from, -1 for a line not yet saved.
    qint64 savedSno = -1;
    int type = 0;
    QString title;
    qint64 item = 0;
    QString details;
    Money price;
    Money discount;
    Money net;
    qint64 session = 0;
    QString token;
    int prints = 0;
};

// What the "Special Diagnosting" tab may use now.
struct DiagnosticControls {
    bool add = false;
    bool remove = false;
    bool save = false;
    bool addDetails = false;
};

// The "Special Diagnosting" tab of the reception: X-ray and special diagnostic jobs charged to a saved
// visit as account rows of group 7. The lines live in the work table TempExtraLabAcc, kept apart by
// workstation and user in every statement, until "Save" writes them to PAccount in one transaction.
// A save removes only the account rows this desk read and whose lines were deleted here, so two desks
// saving the same visit never delete each other's charges.
class SpecialDiagnostics {
public:
    static constexpr int Group = 7;

    explicit SpecialDiagnostics(Session& session);

    // "X-Ray" or "Special Diagnostics".
    static QString TitleOf(int type);
    // The jobs whose name contains `search` (taken literally), by type and name.
    std::vector<DiagnosticItem> catalogue(const QString& search);

    // Shows a visit: its lines are read again from its account rows.
    void load(const ChargeVisit& visit);
    // The same visit in a new state (saved, read-only), its lines kept.
    void setVisit(const ChargeVisit& visit) { visit_ = visit; }
    // Clear: this desk's lines go.
    void clear();
    const QString& mrNumber() const { return visit_.mrNumber; }

    std::vector<DiagnosticLine> lines();
    Money total();
    DiagnosticControls controls();
    // Only the discount of a line of the current session takes typing, with the discount and edit
    // rights.
    bool editable(const DiagnosticLine& line) const;

    // "Add/Update": a new line of the job at its price. A job the visit has already asks first; No
    // changes nothing.
    Outcome<> add(const std::optional<DiagnosticItem>& item, const Ask& ask);
    // A discount typed into a line; one above the price is refused and the line keeps its discount.
    Outcome<> setDiscount(const DiagnosticLine& line, Money discount);
    // The delete button: lines of an earlier accounts session stay.
    Outcome<> remove(const DiagnosticLine& line, const Ask& ask);
    // "Save": one transaction writing the lines to the visit's account, then the lines are read again.
    Outcome<> save();

private:
    QVariantList scope() const;
    QString visitToken();
    std::set<qint64> readLines();

    Session& session_;
    ChargeVisit visit_;
    // The account rows this desk read; a save removes those whose line was deleted.
    std::set<qint64> read_;
};

} // namespace medvale::reception
