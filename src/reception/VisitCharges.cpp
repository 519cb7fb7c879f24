/*
 * Holds a visit's OPD charges as TempAcc work rows with SecID 4, scoped by workstation and user,
 * and posts them to PAccount rows of LOC 4 keyed by the visit's serial number in RefNo. loadNew
 * fills the work rows from the default charges, and loadExisting copies the visit's account rows.
 * Both set mrNumber_ and currentSession_, which applyFee, editable and setDiscount use, so one of
 * them must run first. post writes the work rows back, while accounts and totals read the
 * patient's whole account apart from the work rows.
 */
#include "reception/VisitCharges.h"

#include "accounts/SubAccountCatalogue.h"
#include "core/QueryHelpers.h"
#include "core/RecordTokens.h"
#include "core/Session.h"
#include "core/Transaction.h"

namespace medvale::reception {

namespace {

const Right DiscountRight = S(2, Flag::rA);
const Right AccountReportsRight = S(2, Flag::RB);
const QString Scope = "CompN = ? AND UID = ? AND SecID = 4";
const QString OpdCode = "OPD";
// A line is identified by head and sub-account, with a missing SNO2 treated as 0.
const QString LineKey = " AND ActNO = ? AND COALESCE(SNO2, 0) = ?";

} // namespace

const QString VisitCharges::FeeTitle = "Doctor Fee";

VisitCharges::VisitCharges(Session& session)
    : session_(session) {}

QVariantList VisitCharges::scope() const {
    return {session_.workstation(), session_.values().currentUserId};
}

void VisitCharges::clear() {
    // Removes every work row of this desk, whatever its SecID.
    session_.Run("DELETE FROM TempAcc WHERE CompN = ? AND UID = ?", scope());
}

void VisitCharges::loadNew(const QString& mrNumber, qint64 currentSession) {
    mrNumber_ = mrNumber;
    currentSession_ = currentSession;
    const std::vector<accounts::SubAccountItem> charges =
        accounts::SubAccountCatalogue(session_).defaultCharges();
    Transaction work(session_);
    work.relaxDurability();
    clear();
    for (const accounts::SubAccountItem& charge : charges) {
        const QVariant price = charge.amount.toSql();
        // ActNO and AccTID take the charge title, AccTitle and Details its name, SnID the current
        // session and SNO2 the charge's sno; Price and Net start equal with no discount.
        session_.Run(
            "INSERT INTO TempAcc (PRNO, ActNO, AccTitle, Details, SecID, Price, Disc, Net, CompN, UID,"
            " AccTID, SnID, SNO2) VALUES (?, ?, ?, ?, 4, ?, 0, ?, ?, ?, ?, ?, ?)",
            QVariantList{mrNumber, charge.title, charge.name, charge.name, price, price} + scope() +
                QVariantList{charge.title, currentSession, charge.sno});
    }
    work.commit();
}

void VisitCharges::loadExisting(const QString& mrNumber, qint64 visitSno, qint64 currentSession) {
    mrNumber_ = mrNumber;
    currentSession_ = currentSession;
    Transaction work(session_);
    work.relaxDurability();
    clear();
    // The visit's rows are matched by RefNo and copied in SNO order. They keep their SnId, so
    // lines of earlier sessions stay uneditable, and AccTitle repeats Details.
    session_.Run(
        "INSERT INTO TempAcc (PRNO, ActNO, AccTitle, Details, SecID, Price, Disc, Net, CompN, UID,"
        " AccTID, SnID, SNO2)"
        " SELECT CAST(? AS TEXT), ActNo, Details, Details, 4, Amount, Disc, Amountin, CAST(? AS TEXT),"
        " CAST(? AS INTEGER), ActNo, SnId, SNO2"
        " FROM PAccount WHERE RefNo = ? AND LOC = 4 ORDER BY SNO",
        QVariantList{mrNumber} + scope() + QVariantList{QString::number(visitSno)});
    work.commit();
}

void VisitCharges::applyFee(Money fee) {
    const QVariantList current = scope() << currentSession_ << FeeHead;
    const QString currentFee = "WHERE " + Scope + " AND SnID = ? AND ActNO = ?";
    Transaction work(session_);
    work.relaxDurability();
    // A fee of zero or less removes only this session's fee line.
    if (fee <= Money()) {
        session_.Run("DELETE FROM TempAcc " + currentFee, current);
        work.commit();
        return;
    }
    // A kept discount above the new fee is cut to the fee, so no line is ever owed below nothing.
    const Rows changed = session_.Run(
        "UPDATE TempAcc SET Price = ?, Disc = CASE WHEN Disc > ? THEN ? ELSE Disc END,"
        " Net = ? - CASE WHEN Disc > ? THEN ? ELSE Disc END " +
            currentFee,
        QVariantList{fee.toSql(), fee.toSql(), fee.toSql(), fee.toSql(), fee.toSql(), fee.toSql()} + current);
    // Without a fee line of this session, one is added unless the visit has one from another session.
    if (changed.numRowsAffected() == 0)
        session_.Run(
            "INSERT INTO TempAcc (PRNO, ActNO, AccTitle, Details, SecID, Price, Disc, Net, CompN, UID,"
            " AccTID, SnID, SNO2) SELECT ?, ?, ?, ?, 4, ?, 0, ?, ?, ?, ?, ?, 0"
            " WHERE NOT EXISTS (SELECT 1 FROM TempAcc WHERE " +
                Scope + " AND ActNO = ?)",
            QVariantList{mrNumber_, FeeHead, FeeTitle, FeeTitle, fee.toSql(), fee.toSql()} + scope() +
                    QVariantList{FeeHead, currentSession_} + scope()
                << FeeHead);
    work.commit();
}

std::vector<ChargeLine> VisitCharges::lines() {
    // The fee line comes first, then the others by sub-account.
    Rows rows = session_.Run("SELECT ActNO, SNO2, Details, Price, Disc, Net, SnID FROM TempAcc WHERE " +
                                 Scope + " ORDER BY CASE WHEN ActNO = ? THEN 0 ELSE 1 END, SNO2",
                             scope() << FeeHead);
    std::vector<ChargeLine> result;
    while (rows.next())
        result.push_back({rows.value(0).toInt(), rows.value(1).toLongLong(), rows.value(2).toString(),
                          Money::fromSql(rows.value(3)), Money::fromSql(rows.value(4)),
                          Money::fromSql(rows.value(5)), rows.value(6).toLongLong()});
    return result;
}

Money VisitCharges::total() {
    return SumOfQueryValue(session_, "SELECT Net FROM TempAcc WHERE " + Scope, scope());
}

bool VisitCharges::editable(const ChargeLine& line) const {
    return line.session == currentSession_ && session_.values().currentRights.has(DiscountRight);
}

Outcome<> VisitCharges::setDiscount(const ChargeLine& line, Money discount) {
    if (!session_.values().currentRights.has(DiscountRight))
        return Outcome<>::NotPermitted();
    if (line.session != currentSession_)
        return Outcome<>::Declined();
    // With a price of 800, a discount of 800 gives net 0, while 801 is refused and the row stays
    // unchanged.
    if (discount < Money() || discount > line.price)
        return Outcome<>::Stop("Extra L Disc", "Extra Large Discount.");
    // The row is found by session, head and sub-account, so an equal line of another session is
    // never touched.
    session_.Run("UPDATE TempAcc SET Disc = ?, Net = Price - ? WHERE " + Scope + " AND SnID = ?" + LineKey,
                 QVariantList{discount.toSql(), discount.toSql()} + scope() +
                     QVariantList{currentSession_, line.head, line.subAccount});
    return {};
}

// The visit's OPD token: the one its account rows carry, a new one for a visit without them.
QString VisitCharges::visitToken(const QString& visitRef) {
    // The earliest account row with a token decides the token, so new rows match the visit's
    // existing ones.
    Rows token = session_.Run("SELECT RNDT FROM PAccount WHERE RefNo = ? AND LOC = 4 AND RNDT IS NOT NULL"
                              " ORDER BY SNO LIMIT 1",
                              {visitRef});
    if (token.next() && !token.value(0).toString().isEmpty())
        return token.value(0).toString();
    return NewRecordToken(session_, 20, "InvM", "PAccount");
}

void VisitCharges::post(qint64 visitSno, const QString& mrNumber, const QDate& date,
                        const QVariant& consultantId, bool savedBefore) {
    const QString visitRef = QString::number(visitSno);
    // A first save takes a new token without looking, since the visit has no account rows yet.
    const QString token =
        savedBefore ? visitToken(visitRef) : NewRecordToken(session_, 20, "InvM", "PAccount");
    mrNumber_ = mrNumber;
    // Every work row takes the MR number passed in, so the lines read and written below carry it.
    session_.Run("UPDATE TempAcc SET PRNO = ? WHERE " + Scope, QVariantList{mrNumber} + scope());
    if (!savedBefore) {
        // A visit saved for the first time has no account rows yet: its lines go over from the work
        // rows as they stand, fee first, in one statement.
        session_.Run(
            "INSERT INTO PAccount (DID, Amount, Disc, Amountin, AmtRec, CompN, UID, SnId, LOC, RefNo,"
            " ActNo, SNO2, Code, Dat, Details, RNDT, PRNo, Qty, Prints)"
            " SELECT ?, Price, Disc, Net, Net, CompN, UID, SnID, 4, ?, ActNO, COALESCE(SNO2, 0), ?, ?,"
            " Details, ?, ?, 1, 0 FROM TempAcc WHERE " +
                Scope + " ORDER BY CASE WHEN ActNO = ? THEN 0 ELSE 1 END, SNO2",
            QVariantList{consultantId, visitRef, OpdCode, date, token, mrNumber} + scope() << FeeHead);
        return;
    }
    const QVariant user = session_.values().currentUserId;
    for (const ChargeLine& line : lines()) {
        const QVariantList key{visitRef, line.head, line.subAccount};
        const QVariantList amounts{consultantId,
                                   line.price.toSql(),
                                   line.discount.toSql(),
                                   line.net.toSql(),
                                   line.net.toSql(),
                                   session_.workstation(),
                                   user,
                                   line.session};
        // The update matches on RefNo, LOC 4, head and sub-account; it resets Code to OPD and
        // gives the row the line's session.
        if (session_
                .Run("UPDATE PAccount SET Code = ?, DID = ?, Amount = ?, Disc = ?, Amountin = ?,"
                     " AmtRec = ?, CompN = ?, UID = ?, SnId = ?, PRNo = ?, Details = ?"
                     " WHERE RefNo = ? AND LOC = 4 AND ActNo = ? AND COALESCE(SNO2, 0) = ?",
                     QVariantList{OpdCode} + amounts + QVariantList{mrNumber, line.details} + key)
                .numRowsAffected() > 0)
            continue;
        // Reached only when no account row matched the line.
        session_.Run(
            "INSERT INTO PAccount (DID, Amount, Disc, Amountin, AmtRec, CompN, UID, SnId, LOC, RefNo,"
            " ActNo, SNO2, Code, Dat, Details, RNDT, PRNo, Qty, Prints)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 4, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0)",
            amounts + key + QVariantList{OpdCode, date, line.details, token, mrNumber});
    }
    // Runs after every update and insert: any visit row without a matching work line goes, so
    // lines no longer in TempAcc leave the account.
    session_.Run("DELETE FROM PAccount WHERE RefNo = ? AND LOC = 4 AND NOT EXISTS (SELECT 1 FROM TempAcc"
                 " WHERE TempAcc.CompN = ? AND TempAcc.UID = ? AND TempAcc.SecID = 4"
                 " AND TempAcc.ActNO = PAccount.ActNo"
                 " AND COALESCE(TempAcc.SNO2, 0) = COALESCE(PAccount.SNO2, 0))",
                 QVariantList{visitRef} + scope());
}

std::vector<AccountEntry> VisitCharges::accounts(const QString& mrNumber) {
    // Covers every visit of the MR number, in SNO order.
    Rows rows = session_.Run("SELECT SNO, Dat, Details, Amount, Disc, Amountin, AmtRec FROM PAccount"
                             " WHERE PRNo = ? ORDER BY SNO",
                             {mrNumber});
    std::vector<AccountEntry> result;
    while (rows.next())
        result.push_back({rows.value(0).toLongLong(), rows.value(1).toDate(), rows.value(2).toString(),
                          Money::fromSql(rows.value(3)), Money::fromSql(rows.value(4)),
                          Money::fromSql(rows.value(5)), Money::fromSql(rows.value(6))});
    return result;
}

// Only net and received are summed; amounts and discounts are left out.
AccountTotals VisitCharges::totals(const std::vector<AccountEntry>& entries) {
    AccountTotals sum;
    for (const AccountEntry& entry : entries) {
        sum.net += entry.net;
        sum.received += entry.received;
    }
    return sum;
}

bool VisitCharges::mayReadAccounts() const {
    return session_.values().currentRights.has(AccountReportsRight);
}

} // namespace medvale::reception
