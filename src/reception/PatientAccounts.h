#pragma once

#include "core/Money.h"
#include "core/Outcome.h"
#include "reception/Receipt.h"

#include <QString>
#include <optional>

namespace medvale {
class Session;
}

namespace medvale::reception {

// The patient and visit "Patient Accounts" shows.
struct AccountsPatient {
    // PID + "/ " + PName.
    QString name;
    QString contactNo;
    QString age;
    QString address;
    QString cnic;
    QString mrNumber;
};

// The totals under the accounts grid, summed exactly.
struct AccountsTotals {
    Money amount;
    Money discount;
    Money net;
};

struct AccountsControls {
    bool print = false;
};

// The rules of "Patient Accounts": every account row of one visit with its totals, the visit found
// by MR number or CNIC, and the patient account statement.
class PatientAccounts {
public:
    // The grid of one visit, bound to its MR number: SNO, ACTNo, Dat, DID, Loc, RefNo, PRNO, Details,
    // Amount, Disc, AmountIn, UID, CompN, Code in the order the rows were written.
    static const QString RowsSql;

    explicit PatientAccounts(Session& session);

    // "Print" needs the accounts right S1.RRPt.
    AccountsControls controls() const;
    // The MR number of the newest visit, which the screen shows on opening; empty when there is none.
    QString newestMrNumber();
    // The visit of the typed text (trimmed): the visit with exactly that MR number, else the newest
    // visit whose MR number or patient's CNIC contains the text (starts with it, for 1 or 2
    // characters, as in the patient search). Nothing for an empty text.
    std::optional<AccountsPatient> find(const QString& text);
    // The sums of the visit's Amount, Disc and AmountIn.
    AccountsTotals totals(const QString& mrNumber);
    // "Print": the statement of the visit whose MR number the trimmed text is exactly; nothing for
    // any other text (part of a CNIC or of an MR number).
    Outcome<NoField, std::optional<Receipt>> print(const QString& text);

private:
    // The serial of the newest visit whose MR number or patient's CNIC contains the text.
    std::optional<qint64> newestContaining(const QString& text);

    Session& session_;
};

} // namespace medvale::reception
