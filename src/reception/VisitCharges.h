#pragma once

#include "core/Money.h"
#include "core/Outcome.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// One OPD charge line of the visit on the screen: the consultant's fee or a default charge.
struct ChargeLine {
    int head = 0;          // account head: 113 for the fee, else the sub-account type
    qint64 subAccount = 0; // the charged sub account of a default charge, 0 for the fee
    QString details;
    Money price;
    Money discount;
    Money net;
    qint64 session = 0; // accounts session the line was entered in
};

// One account row of the visit, as the "Patient Accounts" tab lists it.
struct AccountEntry {
    qint64 sno = 0;
    QDate date;
    QString details;
    Money amount;
    Money discount;
    Money net;
    Money received;
};

struct AccountTotals {
    Money net;
    Money received;
};

// The OPD charges of the visit on this workstation's reception screen. The lines live in the work
// table TempAcc, kept apart by workstation and user in every statement, until the visit's save posts
// them to PAccount: each line to its own account row, found again by visit, account head and
// sub account, and the rows of lines no longer on the visit removed, all inside the save's
// transaction. Each action (loading a visit's lines, a fee change) writes its lines in one transaction.
class VisitCharges {
public:
    static constexpr int FeeHead = 113;
    static const QString FeeTitle;

    explicit VisitCharges(Session& session);

    // A new visit: every default charge of the catalogue at its price, without discount.
    void loadNew(const QString& mrNumber, qint64 currentSession);
    // A saved visit: its OPD account rows.
    void loadExisting(const QString& mrNumber, qint64 visitSno, qint64 currentSession);
    // The consultant chosen: keeps one fee line at `fee`, repriced with its discount kept when it
    // belongs to the current session; a fee of 0 or less takes the current session's fee line away.
    void applyFee(Money fee);
    // The lines in the order they were entered, and their total.
    std::vector<ChargeLine> lines();
    Money total();

    // Only lines of the current session can be edited, and only with the discount right.
    bool editable(const ChargeLine& line) const;
    // A discount typed into a line. A discount above the price is refused and the line keeps its
    // discount.
    Outcome<> setDiscount(const ChargeLine& line, Money discount);

    // Inside the visit's save transaction: writes the lines to PAccount under the saved visit;
    // `savedBefore` when the visit was saved before, so its account rows may exist.
    void post(qint64 visitSno, const QString& mrNumber, const QDate& date, const QVariant& consultantId,
              bool savedBefore);
    // Clear and delete: the workstation's lines go.
    void clear();

    // Every account row of the visit with an MR number, every group, and their totals.
    std::vector<AccountEntry> accounts(const QString& mrNumber);
    static AccountTotals totals(const std::vector<AccountEntry>& entries);
    // The "Patient Accounts" grid and its print button are shown only with the account reports right.
    bool mayReadAccounts() const;

private:
    QVariantList scope() const;
    QString visitToken(const QString& visitRef);

    Session& session_;
    qint64 currentSession_ = 0;
    QString mrNumber_;
};

} // namespace medvale::reception
